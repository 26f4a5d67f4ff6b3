## geomod_expect_error (message, command, arguments...)
## Runs geomod (command, arguments...) and asserts that the call ends with
## an error whose message holds message.
function geomod_expect_error (message, varargin)
  try
    geomod (varargin{:});
  catch failure
    assert (! isempty (strfind (failure.message, message)), failure.message);
    return;
  end_try_catch
  error ("geomod %s did not fail with: %s", varargin{1}, message);
endfunction
