% Stand-in of line: one line object through the points.
function h = line (x, y, z)
  h = graphics_store ("new", "line");
  graphics_store ("set", h, "xdata", x);
end
