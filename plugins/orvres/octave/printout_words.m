## words = printout_words (line)
## The blank-separated words of a print-out line.
function words = printout_words (line)
  words = regexp (strtrim (line), '\s+', 'split');
endfunction
