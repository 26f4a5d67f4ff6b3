## answer = orvrun (editor)
## answer = orvrun (editor, value)
##
## Runs the element editor named editor (an m-file such as orvseg) on the
## element's struct value, or on its defaults for a new element; the
## answer is the edited struct, or [] when the user cancelled.
function answer = orvrun (editor, varargin)
  answer = feval (editor, varargin{:});
endfunction
