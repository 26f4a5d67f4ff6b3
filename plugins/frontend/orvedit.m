## answer = orvedit (title, value)
##
## Edits the struct value as the element editors do: with the next queued
## answer (orvanswers) when one is queued, else through Octave's input
## dialog where Octave has dialogs, else on the console. A person edits the
## fields that hold a number or a text; lists and nested structs (loads,
## sources, patterns, caps) come from a script's answer. The answer is the
## edited struct, or [] when the edit was cancelled.
function answer = orvedit (title, value)
  [queued, given] = orvanswers ();
  if (given)
    answer = take_queued (title, value, queued);
    return;
  endif
  names = fieldnames (value);
  names = names(cellfun (@(name) is_editable (value.(name)), names));
  shown = cellfun (@(name) show (value.(name)), names, "UniformOutput", false);
  if (isguirunning ())
    replies = inputdlg (names, title, 1, shown);
  else
    replies = ask_on_console (title, names, shown);
  endif
  answer = [];
  if (iscell (replies) && ! isempty (replies))
    answer = value;
    for k = 1:numel (names)
      answer.(names{k}) = parse (names{k}, replies{k}, value.(names{k}));
    endfor
  endif
endfunction

function answer = take_queued (title, value, queued)
  if (isempty (queued))
    answer = [];
  elseif (isstruct (queued))
    answer = value;
    if (! isstruct (answer))
      answer = struct ();
    endif
    for name = fieldnames (queued)'
      answer.(name{1}) = queued.(name{1});
    endfor
  else
    error ("orvedit: the next queued answer for the %s editor is a %s, not a struct (or [] to cancel)",
           title, class (queued));
  endif
endfunction

function editable = is_editable (field)
  editable = ischar (field) || ((isnumeric (field) || islogical (field)) && ! isempty (field));
endfunction

function text = show (field)
  if (ischar (field))
    text = field;
  else
    text = mat2str (double (field), 9);
  endif
endfunction

## The console asks field by field: an empty line keeps the value shown,
## "cancel" cancels the edit.
function replies = ask_on_console (title, names, shown)
  printf ("%s (an empty line keeps the value shown, cancel cancels)\n", title);
  replies = shown;
  for k = 1:numel (names)
    reply = strtrim (input (sprintf ("  %s [%s]: ", names{k}, shown{k}), "s"));
    if (strcmpi (reply, "cancel"))
      replies = {};
      return;
    elseif (! isempty (reply))
      replies{k} = reply;
    endif
  endfor
endfunction

function field = parse (name, reply, old)
  if (ischar (old))
    field = reply;
    return;
  endif
  [field, ok] = str2num (reply);
  if (! ok || isempty (field))
    error ("orvedit: %s takes a number or a matrix, not '%s'", name, reply);
  endif
endfunction
