% Stand-in of patch: one patch object of the faces, with its colour.
function h = patch (x, y, z, colour)
  h = graphics_store ("new", "patch");
  graphics_store ("set", h, "xdata", x);
  graphics_store ("set", h, "facecolor", colour);
end
