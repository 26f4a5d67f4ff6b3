## expect_error (message, varargin)
## orvres (varargin{:}) ends with the error message.
function expect_error (message, varargin)
  try
    orvres (varargin{:});
  catch err
    assert (err.message, ["orvres: " message]);
    return;
  end_try_catch
  error ("orvres (%s) did not fail", varargin{1});
endfunction
