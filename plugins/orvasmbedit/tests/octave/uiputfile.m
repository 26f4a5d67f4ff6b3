% The save dialog as a session answers it: the name the session set.
function [file, folder] = uiputfile (filter, title)
  global chosenFile;
  [folder, name, extension] = fileparts (chosenFile);
  file = [name extension];
  folder = [folder '/'];
end
