## value = printout_value (lines, label, occurrence, word)
## The number that is word (1-based) of the occurrence-th line holding label.
function value = printout_value (lines, label, occurrence, word)
  at = find (! cellfun (@isempty, strfind (lines, label)));
  words = printout_words (lines{at(occurrence)});
  value = str2double (words{word});
endfunction
