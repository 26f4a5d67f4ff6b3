# cmake -DOCTAVE=<octave-cli> -DINSTALL=<installation directory>
#       -DTESTS=<this folder> -DSCRATCH=<folder> -P NetworkExitSession.cmake
# Runs network_exit_session once for each way a network joins a model, each
# in an octave-cli of its own that then exits: every one must end with
# status 0 (the networks' drawings go at exit without calling into the
# closing interpreter), its standard error holding no more "error:" lines
# than a plain Octave session that does nothing prints on this machine.
set(temporary ${SCRATCH}/tmp)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${temporary})
set(ENV{TMPDIR} ${temporary})
unset(ENV{TEMP})
set(ENV{VAZEDIRIZ2} ${INSTALL})
include(${CMAKE_CURRENT_LIST_DIR}/ExitLines.cmake)

execute_process(COMMAND ${OCTAVE} --norc --quiet --no-window-system --eval "x = 1;"
                WORKING_DIRECTORY ${SCRATCH} ERROR_VARIABLE plain)
count_error_lines("${plain}" allowed)

set(failed "")
foreach(way AddNetwork TL NT assembly)
  execute_process(COMMAND ${OCTAVE} --norc --quiet --no-window-system
                          --eval "addpath('${INSTALL}/matlab', '${TESTS}'); network_exit_session('${way}')"
                  WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  message("${way}: status ${status}\n${output}${errors}")
  count_error_lines("${errors}" found)
  if(NOT status EQUAL 0 OR found GREATER allowed)
    list(APPEND failed "${way} (status ${status}, ${found} error lines)")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "octave-cli did not exit cleanly: ${failed}; a plain session "
                      "prints ${allowed} error lines")
endif()
