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
  target_compile_options(hourbloom_options INTERFACE ${HOURBLOOM_SANITIZER_FLAGS} -O1
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=maybe-uninitialized>)
  target_link_options(hourbloom_options INTERFACE ${HOURBLOOM_SANITIZER_FLAGS})
endif()
