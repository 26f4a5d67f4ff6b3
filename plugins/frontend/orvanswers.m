## orvanswers (answers)
## orvanswers ()
## [answer, given] = orvanswers ()
##
## The answers a script gives the editors in place of a person, oldest
## first. orvanswers (answers) queues the elements of the cell array
## answers: for an element editor a struct, whose fields replace those of
## the element (the others keep their values), or [] to cancel the edit; for
## a question or a file chooser in octave-cli a text (the button, or the
## file's name). orvanswers () with no output empties the queue; with
## outputs it takes the next answer (given is false, answer [], when none is
## queued).
function [answer, given] = orvanswers (answers)
  persistent queue = {};
  if (nargin == 1)
    if (! iscell (answers))
      error ("orvanswers: the answers are a cell array, such as {struct('radius', 0.001)}");
    endif
    queue = [queue, answers(:)'];
  elseif (nargout == 0)
    queue = {};
  else
    given = ! isempty (queue);
    answer = [];
    if (given)
      answer = queue{1};
      queue(1) = [];
    endif
  endif
endfunction
