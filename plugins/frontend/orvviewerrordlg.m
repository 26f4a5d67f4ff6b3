## orvviewerrordlg ()
## Opens the viewer of the segmentation check, which orvviewerrorcb fills:
## here the console.
function orvviewerrordlg ()
endfunction
