% The editor's dialogs as a session answers them: the next answer the
% session queued, else OK; each message kept.
function answer = questdlg (message, title, varargin)
  global shownMessages dialogAnswers;
  shownMessages{end + 1} = [title ": " message];
  answer = "OK";
  if (! isempty (dialogAnswers))
    answer = dialogAnswers{1};
    dialogAnswers(1) = [];
  end
end
