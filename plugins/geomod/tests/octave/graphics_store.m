% The graphics of the smoke session: this Octave has no graphics toolkit,
% so the figure, menus, lines and patches are records kept here, which the
% stand-ins figure, uimenu, line, patch, set, get and delete act on as
% MATLAB's graphics functions do (handle 0 is the root).
function varargout = graphics_store (action, varargin)
  persistent objects next;
  if (isempty (next))
    objects = struct ("handle", {0}, "type", {"root"}, "props", {struct()});
    next = 1;
  end
  switch (action)
    case "new"
      objects(end + 1) = struct ("handle", next, "type", varargin{1}, "props", struct ());
      varargout{1} = next;
      next = next + 1;
    case "set"
      k = find_object (objects, varargin{1});
      objects(k).props.(lower (varargin{2})) = varargin{3};
    case "get"
      k = find_object (objects, varargin{1});
      name = lower (varargin{2});
      if (isfield (objects(k).props, name))
        varargout{1} = objects(k).props.(name);
      else
        varargout{1} = "";
      end
    case "delete"
      if (varargin{1} == 0)
        error ("delete: the root object cannot be deleted");
      end
      objects(find_object (objects, varargin{1})) = [];
    case "live"
      varargout{1} = [objects(strcmp ({objects.type}, varargin{1})).handle];
  end
end

function k = find_object (objects, handle)
  k = find ([objects.handle] == handle, 1);
  if (isempty (k))
    error ("invalid or deleted graphics object %g", handle);
  end
end
