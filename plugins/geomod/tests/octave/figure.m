% Stand-in of figure: figure (h) makes an existing figure current.
function h = figure (varargin)
  if (nargin > 0 && isnumeric (varargin{1}))
    h = varargin{1};
    graphics_store ("get", h, "type");
  else
    h = graphics_store ("new", "figure");
  end
end
