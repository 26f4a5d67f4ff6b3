% The parameter dialog of an assembly as a test answers it: the parameters
% unchanged and accepted; what the assembly showed is kept for the checks.
function [obj, okay] = orvasmbdlg (obj)
  global shownParameters;
  shownParameters = obj;
  okay = 1;
end
