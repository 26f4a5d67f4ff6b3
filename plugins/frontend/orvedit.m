## answer = orvedit (title, value)
## answer = orvedit (title, value, check)
##
## Edits the struct value as the element editors do: with the next queued
## answer (orvanswers) when one is queued, else through Octave's input
## dialog where Octave has dialogs, else on the console. A person edits the
## fields that hold a number or a text; lists and nested structs (loads,
## sources, patterns, caps) come from a script's answer. A typed number is
## read as a number, never run as code: a scalar, a complex value such as
## 50 - 25i, or a matrix such as [0 0 1; 1 0 0]. The function check, when
## given, answers for a field's name and new value what is wrong with it, or
## "" when nothing is. A typed value that is not a number, or that check
## refuses, is asked for again; a queued one ends the call with an error.
## The answer is the edited struct, or [] when the edit was cancelled.
function answer = orvedit (title, value, check = @(name, field) "")
  [queued, given] = orvanswers ();
  if (given)
    answer = take_queued (title, value, queued, check);
    return;
  endif
  names = fieldnames (value);
  names = names(cellfun (@(name) is_editable (value.(name)), names));
  if (isguirunning ())
    answer = ask_in_dialog (title, value, names, check);
  else
    answer = ask_on_console (title, value, names, check);
  endif
endfunction

function answer = take_queued (title, value, queued, check)
  if (isempty (queued))
    answer = [];
  elseif (isstruct (queued))
    answer = value;
    if (! isstruct (answer))
      answer = struct ();
    endif
    for name = fieldnames (queued)'
      answer.(name{1}) = queued.(name{1});
      problem = check (name{1}, queued.(name{1}));
      if (! isempty (problem))
        error ("orvedit: the queued answer for the %s editor: %s", title, problem);
      endif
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

## Octave's input dialog shows every field at once; while a reply is
## refused, the problems are shown and the dialog comes again with the
## replies given.
function answer = ask_in_dialog (title, value, names, check)
  replies = cellfun (@(name) show (value.(name)), names, "UniformOutput", false);
  answer = [];
  do
    replies = inputdlg (names, title, 1, replies);
    if (! iscell (replies) || isempty (replies))
      return;
    endif
    edited = value;
    problems = {};
    for k = 1:numel (names)
      [edited.(names{k}), problem] = parse (names{k}, replies{k}, value.(names{k}), check);
      if (! isempty (problem))
        problems{end + 1} = problem;
      endif
    endfor
    if (! isempty (problems))
      uiwait (errordlg (problems, title));
    endif
  until (isempty (problems))
  answer = edited;
endfunction

## The console asks field by field: an empty line keeps the value shown,
## "cancel" cancels the edit, a reply that is refused is asked for again.
function answer = ask_on_console (title, value, names, check)
  printf ("%s (an empty line keeps the value shown, cancel cancels)\n", title);
  answer = value;
  for k = 1:numel (names)
    shown = show (value.(names{k}));
    do
      reply = strtrim (input (sprintf ("  %s [%s]: ", names{k}, shown), "s"));
      if (strcmpi (reply, "cancel"))
        answer = [];
        return;
      endif
      problem = "";
      if (! isempty (reply))
        [field, problem] = parse (names{k}, reply, value.(names{k}), check);
        if (isempty (problem))
          answer.(names{k}) = field;
        else
          printf ("  %s\n", problem);
        endif
      endif
    until (isempty (problem))
  endfor
endfunction

## The reply as the field's new value (a text for a text field, else the
## numbers typed) and what is wrong with it ("" when nothing is).
function [field, problem] = parse (name, reply, old, check)
  if (ischar (old))
    field = reply;
  else
    [field, read] = read_numbers (reply);
    if (! read)
      problem = sprintf ("%s takes a number or a matrix of numbers, not '%s'", name, reply);
      return;
    endif
  endif
  problem = check (name, field);
endfunction

## Rows are separated by semicolons, the numbers of a row by commas or
## blanks; a sign with blanks on both sides joins the numbers beside it
## (1 + 2i is one complex number, 1 +2i two numbers), as in Octave's own
## matrices.
function [value, read] = read_numbers (text)
  text = strtrim (text);
  if (numel (text) >= 2 && text(1) == "[" && text(end) == "]")
    text = text(2:end - 1);
  endif
  value = [];
  read = false;
  lines = strsplit (text, ";");
  lines = lines(! cellfun (@(line) all (isspace (line)), lines));
  if (isempty (lines))
    return;
  endif
  for line = lines
    words = row_numbers (line{1});
    numbers = str2double (words);
    if (isempty (words) || any (isnan (numbers) & cellfun (@isempty, regexpi (words, '^[+-]?nan$')))
        || (! isempty (value) && numel (numbers) != columns (value)))
      return;
    endif
    value = [value; numbers];
  endfor
  if (all (imag (value(:)) == 0))
    value = real (value);
  endif
  read = true;
endfunction

function numbers = row_numbers (row)
  numbers = {};
  for word = regexp (row, '[^\s,]+', "match")
    if (! isempty (numbers) && (any (numbers{end}(end) == "+-") || any (strcmp (word{1}, {"+", "-"}))))
      numbers{end} = [numbers{end} word{1}];
    else
      numbers{end + 1} = word{1};
    endif
  endfor
endfunction
