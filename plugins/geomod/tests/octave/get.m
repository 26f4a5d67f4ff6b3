% Stand-in of get: one property of one handle.
function value = get (handle, name)
  value = graphics_store ("get", handle, name);
end
