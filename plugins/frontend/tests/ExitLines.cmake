# count_error_lines (text result): the number of lines of text that begin
# with "error:", into result.
function(count_error_lines text result)
  string(REGEX MATCHALL "(^|\n)error:" lines "${text}")
  list(LENGTH lines count)
  set(${result} ${count} PARENT_SCOPE)
endfunction()
