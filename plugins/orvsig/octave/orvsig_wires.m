## wires = orvsig_wires (deck)
## The GW cards of a written wire-grid deck, one row each: tag, the two ends
## and the radius (the fixed columns of the deck).
function wires = orvsig_wires (deck)
  text = fileread (deck);
  lines = strsplit (text, "\n");
  wires = zeros (0, 8);
  for k = 1:numel (lines)
    line = lines{k};
    if (strncmp (line, "GW", 2))
      values = sscanf (line(11:end), "%f")';
      wires(end+1, :) = [str2double(line(3:5)), values];
    endif
  endfor
endfunction
