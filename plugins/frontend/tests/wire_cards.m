## wires = wire_cards (deck)
## The GW cards of the text of a deck, one row of numbers each.
function wires = wire_cards (deck)
  cards = regexp (deck, '(?<=\n)GW[^\n]*', "match");
  wires = cell2mat (cellfun (@(card) sscanf (card(3:end), "%f")', cards(:), "UniformOutput", false));
endfunction
