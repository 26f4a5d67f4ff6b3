% The open dialog as a session answers it: the name the session set.
function [file, folder] = uigetfile (filter, title)
  [file, folder] = uiputfile (filter, title);
end
