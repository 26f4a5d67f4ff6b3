## orvres_test_many_cards (printouts)
## The requests of a deck of more than a hundred cards are echoed as NO.104
## and later: their grids are read all the same.
function orvres_test_many_cards (printouts)
  path = fullfile (printouts, "many_cards.out");
  lines = printout_lines (path);
  assert (any (! cellfun (@isempty, strfind (lines, "DATA CARD NO.104   RP"))));
  s = orvres ("extract", path);
  ## The printed reals of the NE card, as single-precision values.
  assert (single (s.model.neare), single ([1 0 0.2 0 1 0 0 1 -0.2 0.2 3]));
  near = orvres ("nearEField", 1);
  table = printout_table (lines, "NEAR ELECTRIC FIELDS", 1, 9);
  for c = 1:3
    expect_printed (near.z(c), table{c}{3}, "z");
  endfor
  gains = orvres ("rpGains", 1);
  assert (gains.theta, [30; 60; 90]);
  assert (gains.phi, [0; 90]);
endfunction
