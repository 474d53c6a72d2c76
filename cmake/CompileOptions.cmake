# One place for warnings and Qt strictness; every target links hourbloom_options.
add_library(hourbloom_options INTERFACE)
target_compile_options(hourbloom_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Woverloaded-virtual>)
option(HOURBLOOM_WERROR "Treat warnings as errors" OFF)
if(HOURBLOOM_WERROR OR DEFINED ENV{CI})
  target_compile_options(hourbloom_options INTERFACE -Werror)
endif()
target_compile_definitions(hourbloom_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  QT_NO_KEYWORDS
  QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_UP_TO=0x060400)

# gold links the many test programs several times faster than the default
# linker, and the sanitizer build's debug information many times more so.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold HOURBLOOM_LINKER_GOLD)
if(HOURBLOOM_LINKER_GOLD)
  target_link_options(hourbloom_options INTERFACE -fuse-ld=gold)
endif()

# `make check`: AddressSanitizer and UndefinedBehaviorSanitizer on everything
# we build (a float cast out of range too, which GCC leaves out of "undefined");
# any report fails the run.
option(HOURBLOOM_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(HOURBLOOM_SANITIZE)
  set(HOURBLOOM_SANITIZER_FLAGS
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  # GCC's uninitialised-use analysis misreads the sanitizers' instrumented
  # code (std::optional moves in particular); keep the warning, not the error.
  # Line tables are all a report's stack needs; full debug information would
  # double the build.
  target_compile_options(hourbloom_options INTERFACE ${HOURBLOOM_SANITIZER_FLAGS} -O1 -g1
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=maybe-uninitialized>)
  target_link_options(hourbloom_options INTERFACE ${HOURBLOOM_SANITIZER_FLAGS})
endif()
