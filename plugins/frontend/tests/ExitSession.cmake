# cmake -DOCTAVE=<octave-cli> -DINSTALL=<installation directory>
#       -DTESTS=<this folder> -DSIG=<a SIG deck> -DSCRATCH=<folder> -P ExitSession.cmake
# Runs exit_test_session in octave-cli and lets Octave exit: the session
# must end with status 0 and its standard error may hold no more "error:"
# lines than a plain Octave session that does nothing prints on this
# machine (Octave itself may complain at exit, for instance of a history
# file it cannot write). The undo files in TMPDIR must be gone afterwards.
set(options --norc --quiet --no-window-system)
set(temporary ${SCRATCH}/tmp)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${temporary})
set(ENV{TMPDIR} ${temporary})
unset(ENV{TEMP})
set(ENV{VAZEDIRIZ2} ${INSTALL})

include(${CMAKE_CURRENT_LIST_DIR}/ExitLines.cmake)

execute_process(COMMAND ${OCTAVE} ${options} --eval "x = 1;"
                WORKING_DIRECTORY ${SCRATCH} ERROR_VARIABLE plain)
count_error_lines("${plain}" allowed)

execute_process(COMMAND ${OCTAVE} ${options}
                        --eval "addpath('${INSTALL}/matlab', '${TESTS}'); exit_test_session('${SIG}')"
                WORKING_DIRECTORY ${SCRATCH}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the session ended with ${status}")
endif()
count_error_lines("${errors}" found)
if(found GREATER allowed)
  message(FATAL_ERROR "${found} error lines where plain Octave prints ${allowed}:\n${plain}")
endif()
file(GLOB left ${temporary}/geomod-undo-*)
if(left)
  message(FATAL_ERROR "the undo files outlived Octave: ${left}")
endif()
