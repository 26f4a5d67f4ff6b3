## geomod_assert_drawn (fig, deck, where)
## Asserts that the figure fig holds the drawing of the editor's model and
## that no figure holds more: the model's deck is written to the file deck;
## each of its wires (GW) is a line tagged Segment from its first end to its
## second, each plate (PL) a patch and a line per corner (CR), each cylinder
## (CY) a patch. where names the step in a failure.
function geomod_assert_drawn (fig, deck, where)
  geomod ("WriteNECFile", deck);
  cards = strsplit (fileread (deck), "\n");
  count = @(name) sum (strncmp (cards, name, 2));
  wires = cell2mat (cellfun (@(card) sscanf (card(3:end), "%f")', cards(strncmp (cards, "GW", 2))(:),
                             "UniformOutput", false));
  lines = findall (0, "type", "line");
  patches = findall (0, "type", "patch");
  expect_count (numel (lines), count ("GW") + count ("CR"), "lines", where);
  expect_count (numel (patches), count ("PL") + count ("CY"), "patches", where);
  elsewhere = arrayfun (@(h) ancestor (h, "figure") != fig, [lines; patches]);
  assert (! any (elsewhere), "%s: %d lines or patches in another figure", where, sum (elsewhere));
  segments = lines(strcmp (get (lines, "Tag"), "Segment"));
  expect_count (numel (segments), count ("GW"), "wires", where);
  drawn = zeros (numel (segments), 6);
  for k = 1:numel (segments)
    ends = [get(segments(k), "XData"); get(segments(k), "YData"); get(segments(k), "ZData")];
    drawn(k, :) = ends(:)';
  end
  ## The deck prints six decimals below 10 m and five up to 100 m: half a
  ## unit of the last is at most 5e-6.
  tolerance = 1e-5;
  unmatched = true (rows (drawn), 1);
  for k = 1:rows (wires)
    found = find (unmatched & all (abs (drawn - wires(k, 3:8)) <= tolerance, 2), 1);
    assert (! isempty (found), "%s: wire %d of the deck is not drawn", where, k);
    unmatched(found) = false;
  end
end

function expect_count (found, expected, what, where)
  assert (found == expected, "%s: %d %s drawn for %d", where, found, what, expected);
end
