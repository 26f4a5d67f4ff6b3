## fig = geomod_hand_over (varargin)
## A new editor figure (geomod_editor_figure), with the figure properties
## given as name/value pairs, whose controls geomod takes.
function fig = geomod_hand_over (varargin)
  [fig, handles, tags] = geomod_editor_figure ();
  if (! isempty (varargin))
    set (fig, varargin{:});
  end
  geomod ("SetControlHandles", fig, handles, tags);
end
