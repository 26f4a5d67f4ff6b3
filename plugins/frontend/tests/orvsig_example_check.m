## orvsig_example_check (checkout)
## Grids examples/box.sig of the checkout with orvsig in the current
## folder, as the README shows it, and checks the NEC deck written beside
## it against the grid worked out by hand: three rings of 8 wires, 16 wires
## up the sides and 4 across the top, every wire half a wavelength (0.5 m)
## long.
function orvsig_example_check (checkout)
  copyfile (fullfile (checkout, "examples", "box.sig"), "box.sig");
  orvsig ("box.sig");
  deck = fileread ("box.nec");
  cards = regexp (deck, '(?<=\n)GW[^\n]*', "match");
  wires = cell2mat (cellfun (@(card) sscanf (card(3:end), "%f")', cards(:),
                             "UniformOutput", false));
  assert (rows (wires), 44);
  assert (sqrt (sum ((wires(:, 3:5) - wires(:, 6:8)) .^ 2, 2)), 0.5 * ones (44, 1), 2e-6);
endfunction
