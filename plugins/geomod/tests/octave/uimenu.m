% Stand-in of uimenu: a menu under parent with its property pairs.
function h = uimenu (parent, varargin)
  h = graphics_store ("new", "uimenu");
  graphics_store ("set", h, "parent", parent);
  set (h, varargin{:});
end
