% The open dialog as a session answers it: the file the session chose.
function [file, folder] = uigetfile (varargin)
  global chosenFile;
  [folder, name, extension] = fileparts (chosenFile);
  file = [name extension];
  folder = [folder "/"];
end
