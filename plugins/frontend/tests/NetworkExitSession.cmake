# cmake -DOCTAVE=<octave-cli> -DINSTALL=<installation directory>
#       -DTESTS=<this folder> -DSCRATCH=<folder> -P NetworkExitSession.cmake
# Runs network_exit_session once for each way a network joins a model, each
# in an octave-cli of its own that then exits: every one must end with
# status 0 (the networks' drawings go at exit without calling into the
# closing interpreter), its standard error holding no more "error:" lines
# than a plain Octave session that does nothing prints on this machine.
include(${CMAKE_CURRENT_LIST_DIR}/ExitLines.cmake)

set(failed "")
foreach(way AddNetwork TL NT assembly)
  run_exit_session("network_exit_session('${way}')" status found)
  if(NOT status EQUAL 0 OR found GREATER allowed)
    list(APPEND failed "${way} (status ${status}, ${found} error lines)")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "octave-cli did not exit cleanly: ${failed}; a plain session "
                      "prints ${allowed} error lines")
endif()
