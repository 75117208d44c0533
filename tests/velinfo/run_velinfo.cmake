# Runs velinfo once and checks its exit status, standard output and standard error.
#   PROGRAM      the program; EMULATOR runs it when set (list items separated by "|")
#   ARGS         its arguments, separated by "|"
#   EXPECT_FILE  standard output must equal this file byte for byte
#   EXPECT_HEX   standard output must be these bytes (lower-case hex)
#   EXPECT_ERROR standard output must be empty, the status non-zero and standard error
#                must match this regular expression
#   EXPECT_REPORT with EXPECT_FILE or EXPECT_HEX: standard error must match this regular
#                expression (a report of the program's readers) instead of being empty
#   OUT          where to keep the output, for a look after a failure
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${emulator} "${PROGRAM}" ${args}
                OUTPUT_FILE "${OUT}" ERROR_VARIABLE err RESULT_VARIABLE status)
file(READ "${OUT}" out_hex HEX)

if(DEFINED EXPECT_ERROR)
  if(status EQUAL 0)
    message(FATAL_ERROR "status 0, expected a failure; standard error: ${err}")
  endif()
  if(NOT out_hex STREQUAL "")
    message(FATAL_ERROR "standard output not empty: ${out_hex}")
  endif()
  if(NOT err MATCHES "${EXPECT_ERROR}")
    message(FATAL_ERROR "standard error does not match '${EXPECT_ERROR}': ${err}")
  endif()
  return()
endif()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}; standard error: ${err}")
endif()
if(DEFINED EXPECT_REPORT)
  if(NOT err MATCHES "${EXPECT_REPORT}")
    message(FATAL_ERROR "standard error does not match '${EXPECT_REPORT}': ${err}")
  endif()
elseif(NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected reports on standard error: ${err}")
endif()
if(DEFINED EXPECT_FILE)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${EXPECT_FILE}"
                  RESULT_VARIABLE differs)
  if(differs)
    find_program(diff_program diff)
    if(diff_program)
      execute_process(COMMAND "${diff_program}" -u "${EXPECT_FILE}" "${OUT}")
    endif()
    message(FATAL_ERROR "${OUT} differs from ${EXPECT_FILE}")
  endif()
endif()
if(DEFINED EXPECT_HEX AND NOT out_hex STREQUAL EXPECT_HEX)
  message(FATAL_ERROR "output ${out_hex}, expected ${EXPECT_HEX}")
endif()
