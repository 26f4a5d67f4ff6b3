## answer = questdlg (message, title, button1, ..., default)
##
## Octave's question dialog as the console asks it, where Octave has no
## dialogs (octave-cli): a message with the one button OK is printed and
## answered at once; a question takes the next queued text (orvanswers),
## else it is asked on the console, an empty line giving the default
## button; a reply that names no button is asked again. With the message
## and title alone the buttons are Yes, No and Cancel.
function answer = questdlg (message, title = "Question dialog", varargin)
  buttons = {"Yes", "No", "Cancel"};
  default = "Yes";
  if (numel (varargin) == 1)
    default = varargin{1};
  elseif (numel (varargin) > 1)
    buttons = varargin(1:end - 1);
    default = varargin{end};
  endif
  printf ("%s: %s\n", title, message);
  if (numel (buttons) == 1)
    answer = buttons{1};
    return;
  endif
  [queued, given] = orvanswers ();
  if (given && ischar (queued))
    answer = queued;
  elseif (given)
    error ("questdlg: the next queued answer is a %s, not the text of a button", class (queued));
  else
    answer = "";
    while (! any (strcmp (answer, buttons)))
      reply = strtrim (input (sprintf ("  %s [%s]: ", strjoin (buttons, "/"), default), "s"));
      answer = default;
      if (! isempty (reply))
        chosen = find (strncmpi (buttons, reply, numel (reply)), 1);
        answer = [buttons(chosen){:}];
      endif
    endwhile
  endif
endfunction
