# cmake -P helper of velmor_tolua: runs tolua++ into a temporary file and fails the build when
# the generator reports an error (tolua++ exits with 0 even then).
# Variables: TOLUA, HOOK, NAME, PKG, OUT.
file(REMOVE ${OUT}.tmp)
execute_process(
  COMMAND ${TOLUA} -L ${HOOK} -n ${NAME} -o ${OUT}.tmp ${PKG}
  RESULT_VARIABLE _rc
  OUTPUT_VARIABLE _out
  ERROR_VARIABLE _err)
set(_all "${_out}${_err}")
string(REGEX REPLACE "\\*\\* tolua warning[^\n]*" "" _errors "${_all}")
if(NOT _rc EQUAL 0 OR NOT EXISTS ${OUT}.tmp OR _errors MATCHES "\\*\\* tolua")
  file(REMOVE ${OUT}.tmp)
  message(FATAL_ERROR "tolua++ failed on ${PKG}:\n${_all}")
endif()
if(NOT "${_all}" STREQUAL "")
  message("${_all}")
endif()
file(RENAME ${OUT}.tmp ${OUT})
