#pragma once
// The names of the two files that WriteNECFile writes under a file name:
// the deck under that very name, and the structure file beside it, the name
// without its extension and ".str". A name without an extension, or with
// the structure file's ".str", names the model's files: the deck takes
// ".nec". An extension is what follows the last dot of the name's last
// part (after its last '/' or '\'), where that dot does not start the
// part: "d.e/f" has none, nor has ".hidden".

#include <string>

namespace geomod {

struct DeckName {
    // The name without its extension: the name of the model's files.
    std::string stem;
    // The deck's extension with its dot.
    std::string extension;
};

// The names of the files of fileName into deck; false, deck unchanged, for
// a name of no file: one that ends in a separator, or whose last part is
// empty, "." or "..".
bool SplitDeckName(const std::string& fileName, DeckName& deck);

}  // namespace geomod
