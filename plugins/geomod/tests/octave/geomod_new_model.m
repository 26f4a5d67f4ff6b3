## geomod_new_model ()
## An empty model, the one before not saved.
function geomod_new_model ()
  global dialogAnswers;
  dialogAnswers = {"No"};
  geomod ("New");
  dialogAnswers = {};
end
