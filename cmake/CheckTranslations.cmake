# Fails when the English catalogue lags behind the code: a text in the code
# with no finished translation, or a translation of a text no longer there.
# cmake -DLUPDATE=... -DCATALOGUE=... -DWORK_DIR=... -DARGS="a|b|c" -P CheckTranslations.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
set(copy ${WORK_DIR}/catalogue.ts)
configure_file(${CATALOGUE} ${copy} COPYONLY)
string(REPLACE "|" ";" lupdate_args "${ARGS}")
execute_process(COMMAND ${LUPDATE} ${lupdate_args} -ts ${copy}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${errors}")
endif()
file(READ ${copy} text)
set(problems "")
foreach(kind unfinished vanished obsolete)
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n\t]*<translation type=\"${kind}\""
    found "${text}")
  foreach(entry IN LISTS found)
    string(REGEX REPLACE "<source>([^<]*)</source>.*" "\\1" source "${entry}")
    string(APPEND problems "  ${kind}: ${source}\n")
  endforeach()
endforeach()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "The English catalogue ${CATALOGUE} is not complete:\n${problems}"
    "Run `cmake --build <build dir> --target update-translations`, translate the "
    "unfinished entries (Qt Linguist, or by hand) and build again.")
endif()
message(STATUS "The English catalogue is complete")
