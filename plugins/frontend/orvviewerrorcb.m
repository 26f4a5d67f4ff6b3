## orvviewerrorcb ("SetFields", result)
## result = orvviewerrorcb ("GetFields")
##
## The viewer of the segmentation check: "SetFields" prints the error codes
## that the check's result (its field modelError) holds and keeps the
## result; "GetFields" answers the result kept ([] before any check).
## geomod ("DisplayError", code) selects the segments that carry a code.
function result = orvviewerrorcb (command, result)
  persistent kept = [];
  switch (command)
    case "SetFields"
      kept = result;
      codes = find (bitget (uint32 (result.modelError), 1:32)) - 1;
      if (isempty (codes))
        printf ("Segmentation check: no segment carries an error code\n");
      else
        printf ("Segmentation check: error codes %s (geomod ('DisplayError', code) selects them)\n",
                num2str (codes));
      endif
    case "GetFields"
      result = kept;
    otherwise
      error ("orvviewerrorcb: unknown command '%s'", command);
  endswitch
endfunction
