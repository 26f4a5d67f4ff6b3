% Stand-in of set: property pairs on every handle.
function set (handles, varargin)
  for h = handles(:)'
    for k = 1:2:numel (varargin) - 1
      graphics_store ("set", h, varargin{k}, varargin{k + 1});
    end
  end
end
