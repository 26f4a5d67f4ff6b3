## asmb = orvofile (modelFreq)
## asmb = orvofile (modelFreq, properties, editParms)
## The assembly m-file of a NEC deck, which the model editor reads as an
## assembly of the model (orvfileasmb says how it asks). The model
## frequency does not change a deck.
function asmb = orvofile (modelFreq, varargin)
  asmb = orvfileasmb ("orvofile", "*.nec", varargin{:});
endfunction
