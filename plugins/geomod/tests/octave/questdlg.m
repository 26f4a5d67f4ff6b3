% The editor's dialogs as a session answers them: OK, each message kept.
function answer = questdlg (message, title, varargin)
  global shownMessages;
  shownMessages{end + 1} = [title ": " message];
  answer = "OK";
end
