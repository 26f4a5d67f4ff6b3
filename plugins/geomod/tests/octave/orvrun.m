% The front end's editor launcher as a session answers it: the next struct
% of the session's queue, and the editor's name kept.
function answer = orvrun (editor, varargin)
  global editorAnswers editorsRun;
  editorsRun{end + 1} = editor;
  answer = editorAnswers{1};
  editorAnswers(1) = [];
end
