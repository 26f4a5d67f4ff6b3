# cmake -DOCTAVE=<octave-cli> -DINSTALL=<installation directory>
#       -DTESTS=<this folder> -DSIG=<a SIG deck> -DSCRATCH=<folder> -P ExitSession.cmake
# Runs exit_test_session in octave-cli and lets Octave exit: the session
# must end with status 0 and its standard error may hold no more "error:"
# lines than a plain Octave session that does nothing prints on this
# machine. The undo files in TMPDIR must be gone afterwards.
include(${CMAKE_CURRENT_LIST_DIR}/ExitLines.cmake)

run_exit_session("exit_test_session('${SIG}')" status found)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the session ended with ${status}")
endif()
if(found GREATER allowed)
  message(FATAL_ERROR "${found} error lines where plain Octave prints ${allowed}:\n${plain}")
endif()
file(GLOB left ${temporary}/geomod-undo-*)
if(left)
  message(FATAL_ERROR "the undo files outlived Octave: ${left}")
endif()
