% The front end's error dialog: a test that reaches it fails.
function ErrorDlg (message, title)
  error ('%s: %s', title, message);
end
