## rows = printout_table (lines, heading, occurrence, min_words)
## The rows of the table after the occurrence-th line that holds heading,
## each split into words: from the first line whose first word is a number
## and that has at least min_words words, up to the first line that is not
## such a row. This reading of the print-out is the test's own.
function rows = printout_table (lines, heading, occurrence, min_words)
  at = find (! cellfun (@isempty, strfind (lines, heading)));
  i = at(occurrence) + 1;
  while i <= numel (lines) && ! is_row (lines{i}, min_words)
    i++;
  endwhile
  rows = {};
  while i <= numel (lines) && is_row (lines{i}, min_words)
    rows{end + 1} = printout_words (lines{i});
    i++;
  endwhile
endfunction

function yes = is_row (line, min_words)
  words = printout_words (line);
  yes = numel (words) >= min_words && ! isnan (str2double (words{1}));
endfunction
