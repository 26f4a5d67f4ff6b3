#include "UTDStructure.h"

#include "RunOutput.h"

namespace orvo {

int UTDStructure::SetVerbose(int flag) {
    orvo::SetVerbose(flag);
    return flag;
}

void UTDStructure::SetFieldComponents(const UTDFieldComponents::Words& words) {
    components_.Set(words);
    components_.Print(OutputFile());
}

// The container holds no object (see the header), so the transforms below
// have nothing to copy or move.
void UTDStructure::Scale(double) {}

void UTDStructure::Reflect(int, int, int, int) {}

void UTDStructure::Rotate(int, int) {}

void UTDStructure::MoveAll(const RotationMatrix&, const Vector3&) {}

void UTDStructure::ConnectPlates() {
    std::FILE* out = OutputFile();
    std::fputs("\n", out);
    std::fputs("\t ----------------------------- PLATE CONNECTIONS ------------------------ \n\n",
               out);
    std::fputs("\n", out);
    std::fputs("\t ------------------------------------------------------------------------ \n\n",
               out);
}

bool UTDStructure::IsOnObject(const Vector3&) const { return false; }

void UTDStructure::Print(std::FILE* out) const {
    std::fputs(
        "\n\n\n\n                                    - - - - PLATE DATA - - - -\n\n"
        "                                       COORDINATES IN METERS\n\n",
        out);
    std::fputs(
        "\n\n\n\n                                  - - - - CYLINDER DATA - - - -\n\n"
        "                                       COORDINATES IN METERS\n\n",
        out);
    std::fputs("\n\n\n\n", out);
}

}  // namespace orvo
