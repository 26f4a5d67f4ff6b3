% The assembly editor's message dialogs as a session answers them: OK, and
% each message kept for the checks.
function answer = questdlg (message, title, varargin)
  global shownMessages;
  shownMessages{end + 1} = message;
  answer = 'OK';
end
