## [obj, okay] = orvasmbdlg (obj)
##
## The parameter dialog of the assembly m-files that orvasmbedit writes:
## the common parameters that obj.commonStruc describes (location,
## segLength, orientation, freqScale) and the assembly's own that
## obj.dlgStruc describes, each named as the field of obj that holds it.
## They are edited as the element editors edit (orvedit says how): a
## queued struct's fields, named after the parameters, replace their
## values; a list parameter is shown and given as the text of its option.
## A value of another size than the parameter takes, outside its range, or
## not a whole number where one is asked for is refused. obj comes back
## with the new values in both its structs and its fields; okay is 0 when
## the edit was cancelled, obj then as given.
function [obj, okay] = orvasmbdlg (obj)
  parameters = describe (obj);
  shown = struct ();
  for p = parameters
    shown.(p.name) = p.value;
    if (strcmp (p.type, "list"))
      shown.(p.name) = option_text (p, p.value);
    endif
  endfor
  edited = orvedit (sprintf ("%s parameters", obj.type), shown,
                    @(name, value) problem (parameters, name, value));
  okay = isstruct (edited);
  if (okay)
    obj = take (obj, parameters, edited);
  endif
endfunction

## One record per parameter: its name, the struct and the element that
## describe it, its type, its range and the rows and columns it takes (0
## for any number). The assembly's own parameters follow the common ones
## among obj's fields, in the order of obj.dlgStruc.
function parameters = describe (obj)
  common = {"location", "segLength", "orientation", "freqScale"};
  own = setdiff (fieldnames (obj), [common, {"type", "commonStruc", "dlgStruc"}], "stable");
  parameters = struct ("name", {}, "struc", {}, "index", {}, "type", {}, "range", {},
                       "rows", {}, "cols", {}, "value", {});
  for k = 1:numel (common)
    c = obj.commonStruc(k);
    parameters(end + 1) = struct ("name", common{k}, "struc", "commonStruc", "index", k,
                                  "type", c.type, "range", {c.range}, "rows", 1,
                                  "cols", c.length, "value", {c.value});
  endfor
  for k = 1:min (numel (own), numel (obj.dlgStruc))
    d = obj.dlgStruc(k);
    parameters(end + 1) = struct ("name", own{k}, "struc", "dlgStruc", "index", k,
                                  "type", d.type, "range", {d.range},
                                  "rows", dimension (d.noOfRows), "cols", dimension (d.noOfCols),
                                  "value", {d.value});
  endfor
endfunction

## A dimension of the dialog struct: [] or 1000 stand for any number.
function n = dimension (given)
  n = 0;
  if (! isempty (given) && given != 1000)
    n = given;
  endif
endfunction

function text = option_text (p, index)
  text = "";
  if (isnumeric (index) && isscalar (index) && any (index == 1:numel (p.range)))
    text = p.range{index};
  endif
endfunction

## What is wrong with value as parameter name ("" when nothing is).
function text = problem (parameters, name, value)
  p = parameters(strcmp ({parameters.name}, name));
  if (isempty (p))
    text = sprintf ("there is no parameter %s (the parameters: %s)", name,
                    strjoin ({parameters.name}, ", "));
    return;
  endif
  switch (p.type)
    case "string"
      takes = refused (! ischar (value), "a text");
    case "list"
      takes = refused (isempty (option_index (p, value)), ["one of: " strjoin(p.range, ", ")]);
    case "boolean"
      takes = refused (! (isscalar (value) && (isnumeric (value) || islogical (value))
                          && (value == 0 || value == 1)), "0 or 1");
    otherwise
      takes = numbers_refused (p, value);
  endswitch
  text = "";
  if (! isempty (takes))
    text = sprintf ("%s takes %s", name, takes);
  endif
endfunction

## What a parameter takes when wrong holds, else "".
function takes = refused (wrong, what)
  takes = "";
  if (wrong)
    takes = what;
  endif
endfunction

## What a parameter of numbers takes when value is not that, else "".
function takes = numbers_refused (p, value)
  if (! isnumeric (value) || isempty (value))
    takes = "numbers";
  elseif ((p.rows && rows (value) != p.rows) || (p.cols && columns (value) != p.cols))
    takes = sprintf ("%s x %s numbers", count_text (p.rows), count_text (p.cols));
  elseif (! strcmp (p.type, "complex") && ! isreal (value))
    takes = "real numbers";
  else
    in_range = numel (p.range) != 2 || all (value(:) >= p.range(1) & value(:) <= p.range(2));
    takes = refused (strcmp (p.type, "integer") && any (value(:) != fix (value(:))), "whole numbers");
    if (isempty (takes) && ! strcmp (p.type, "complex") && ! in_range)
      takes = sprintf ("values from %g to %g", p.range(1), p.range(2));
    endif
  endif
endfunction

function text = count_text (n)
  text = "any";
  if (n)
    text = num2str (n);
  endif
endfunction

## The number of the option that value names (its text, or its number).
function index = option_index (p, value)
  if (ischar (value))
    index = find (strcmp (p.range, value), 1);
  else
    index = [];
    if (! isempty (option_text (p, value)))
      index = value;
    endif
  endif
endfunction

function obj = take (obj, parameters, edited)
  for p = parameters
    value = edited.(p.name);
    if (strcmp (p.type, "list"))
      value = option_index (p, value);
    endif
    obj.(p.struc)(p.index).value = value;
    obj.(p.name) = value;
  endfor
endfunction
