% The front end's launcher of the assembly dialog as a session answers it:
% the struct the session set, and the struct the dialog was shown kept.
function answer = orvrun (dialog, shown)
  global dialogAnswer shownStruct;
  shownStruct = shown;
  answer = dialogAnswer;
end
