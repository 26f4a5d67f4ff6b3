# What the exit tests (ExitSession.cmake, NetworkExitSession.cmake) share:
# the scratch folder SCRATCH, made anew with a TMPDIR of its own; the
# installation directory INSTALL for the sessions; and in allowed the number
# of "error:" lines that a plain Octave session that does nothing prints on
# this machine (Octave itself may complain at exit, for instance of a
# history file it cannot write), the text of them in plain.
set(temporary ${SCRATCH}/tmp)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${temporary})
set(ENV{TMPDIR} ${temporary})
unset(ENV{TEMP})
set(ENV{VAZEDIRIZ2} ${INSTALL})
set(exit_options --norc --quiet --no-window-system)

# count_error_lines (text result): the number of lines of text that begin
# with "error:", into result.
function(count_error_lines text result)
  string(REGEX MATCHALL "(^|\n)error:" lines "${text}")
  list(LENGTH lines count)
  set(${result} ${count} PARENT_SCOPE)
endfunction()

# run_exit_session (call status found): runs call in an octave-cli of its
# own, with the installation's m-files and TESTS on the path, and lets it
# exit; its exit status into status, its "error:" lines into found. What it
# printed is shown.
function(run_exit_session call status found)
  execute_process(COMMAND ${OCTAVE} ${exit_options}
                          --eval "addpath('${INSTALL}/matlab', '${TESTS}'); ${call}"
                  WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  message("${call}: status ${code}\n${output}${errors}")
  count_error_lines("${errors}" lines)
  set(${status} ${code} PARENT_SCOPE)
  set(${found} ${lines} PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${OCTAVE} ${exit_options} --eval "x = 1;"
                WORKING_DIRECTORY ${SCRATCH} ERROR_VARIABLE plain)
count_error_lines("${plain}" allowed)
