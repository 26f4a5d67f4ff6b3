# cmake -DOCTAVE=<octave-cli> -DINSTALL=<installation directory>
#       -DTESTS=<this folder> -DSCRATCH=<folder> -P NetworkExitSession.cmake
# Runs network_exit_session once for each way a network joins a model, each
# in an octave-cli of its own that then exits: every one must end with
# status 0 (the networks' drawings go at exit without calling into the
# closing interpreter).
set(temporary ${SCRATCH}/tmp)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${temporary})
set(ENV{TMPDIR} ${temporary})
unset(ENV{TEMP})
set(ENV{VAZEDIRIZ2} ${INSTALL})

set(failed "")
foreach(way AddNetwork TL NT assembly)
  execute_process(COMMAND ${OCTAVE} --norc --quiet --no-window-system
                          --eval "addpath('${INSTALL}/matlab', '${TESTS}'); network_exit_session('${way}')"
                  WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  message("${way}: status ${status}\n${output}${errors}")
  if(NOT status EQUAL 0)
    list(APPEND failed "${way} (${status})")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "octave-cli did not exit with 0: ${failed}")
endif()
