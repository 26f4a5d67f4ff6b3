## asmb = orvsigfile (modelFreq)
## asmb = orvsigfile (modelFreq, properties, editParms)
## The assembly m-file of a SIG deck: the model editor reads the NEC deck
## that orvsig wrote beside it, under its name with the extension nec, as
## an assembly of the model (orvfileasmb says how it asks). The model
## frequency does not change a deck.
function asmb = orvsigfile (modelFreq, varargin)
  asmb = orvfileasmb ("orvsigfile", "*.sig", varargin{:});
endfunction
