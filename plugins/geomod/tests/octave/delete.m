% Stand-in of delete for graphics handles.
function delete (handles)
  for h = handles(:)'
    graphics_store ("delete", h);
  end
end
