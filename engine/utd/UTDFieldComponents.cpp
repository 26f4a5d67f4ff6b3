/*
 * Holds the component switches, works out from them which orders of multiple plate reflection are
 * wanted, and prints the block that lists what is on. The constructor gives the defaults and Set
 * replaces them all at once. Words count from 1 but are stored from index 0, hence the k - 1
 * throughout. Printing is driven by the tables: one holds the line of each word, the others the
 * words of each group in order.
 */
#include "UTDFieldComponents.h"

namespace orvo {

namespace {

// The print line of each word (index k - 1); word 20 has none.
const char* const kWordLines[UTDFieldComponents::kWordCount] = {
    "\t\t\tDirect field\n",
    "\t\t\tGround reflection\n",
    "\t\t\tCorner diffraction\n",
    "\t\t\tSlope diffraction\n",
    "\t\t\tSingle reflection\n",
    "\t\t\tSingle diffraction\n",
    "\t\t\tDouble reflection\n",
    "\t\t\tReflection - diffraction\n",
    "\t\t\tDiffraction - reflection\n",
    "\t\t\tDouble diffraction\n",
    "\t\t\tDiffraction\n",
    "\t\t\tReflection\n",
    "\t\t\tDouble diffraction\n",
    "\t\t\tSingle reflection\n",
    "\t\t\tSingle diffraction\n",
    "\t\t\tDouble reflection\n",
    "\t\t\tReflection - diffraction\n",
    "\t\t\tDiffraction - reflection\n",
    "\t\t\tDouble diffraction\n",
    nullptr,
    "\t\t\tReflection - reflection - reflection\n",
    "\t\t\tReflection - reflection - diffraction\n",
    "\t\t\t Reflection - diffraction - reflection\n",
    "\t\t\t Reflection - diffraction - diffraction\n",
    "\t\t\t Diffraction - reflection - reflection\n",
    "\t\t\t Diffraction - reflection - diffraction\n",
    "\t\t\t Diffraction - diffraction - reflection\n",
    "\t\t\t Diffraction - diffraction - diffraction\n",
    "\t\t\tPlate reflection - cylinder reflection\n",
    "\t\t\tCylinder reflection - plate reflection\n",
    "\t\t\tCylinder reflection - plate diffraction\n",
    "\t\t\tPlate diffraction - cylinder reflection\n",
    "\t\t\tCylinder diffraction - plate reflection\n",
    "\t\t\tPlate reflection - cylinder diffraction\n",
    "\t\t\tCylinder diffraction - plate diffraction\n",
    "\t\t\tPlate diffraction - cylinder diffraction\n",
};

// The words of each group in print order (slope diffraction before corner
// diffraction in the plate group).
const int kGeneralWords[] = {1, 2};
// Entries of these lists must lie in 1..36, since PrintGroup uses them as indices without a check.
const int kPlateWords[] = {4, 3, 5, 6, 7, 8, 9, 10};
const int kTriplePlateWords[] = {21, 22, 23, 24, 25, 26, 27, 28};
const int kEndCapWords[] = {11, 12, 13};
const int kCylinderWords[] = {14, 15, 16, 17, 18, 19, 20};
const int kCylinderPlateWords[] = {29, 30, 31, 32, 33, 34, 35, 36};

// The cylinder-rim word, which no card sets.
constexpr int kCylinderRimWord = 20;

// Takes the length from the array's type, so a count follows its list when words are added. A
// plain pointer does not compile here.
template <std::size_t N>
constexpr int CountOf(const int (&)[N]) {
    return static_cast<int>(N);
}

}  // namespace

// Word 21 is among those cleared, so by default reflections go up to order 2: ReflectsUpTo(2) is
// true and ReflectsUpTo(3) false.
UTDFieldComponents::UTDFieldComponents() {
    words_.fill(1);
    words_[kCylinderRimWord - 1] = 0;
    for (int k = 21; k <= 28; ++k) words_[static_cast<std::size_t>(k - 1)] = 0;
}

void UTDFieldComponents::Set(const Words& words) {
    words_ = words;
    fromCards_ = true;
    // Must follow the copy, which would otherwise bring in whatever the caller had in this place.
    words_[kCylinderRimWord - 1] = 0;
}

// Word 21 at 5 gives 3..5, at 1 gives 3..3 and at -4 gives 4..4. The highest order is not enforced
// here: a larger word is passed on as it stands.
UTDFieldComponents::ReflectionOrders UTDFieldComponents::HigherReflectionOrders() const {
    const int n = Word(kReflectionOrderWord);
    if (n >= 3) return {3, n};
    if (n == 1) return {3, 3};
    if (n <= -3) return {-n, -n};
    // The empty range: a loop from first to last makes no pass, and ReflectsUpTo finds last below
    // any order from 3 up.
    return {3, 2};
}

bool UTDFieldComponents::ReflectsUpTo(int order) const {
    if (order <= 1) return true;
    if (!IsOn(kDoubleReflection)) return false;
    const ReflectionOrders higher = HigherReflectionOrders();
    // Requiring first to be 3 rules out a single higher order: -4 gives 4..4, which skips order 3,
    // so the answer for 4 is false. -3 gives 3..3 and passes for order 3. With word 21 at 5, order
    // 4 passes and order 6 fails.
    return order == 2 || (higher.first == 3 && higher.last >= order);
}

void UTDFieldComponents::PrintGroup(std::FILE* out, const char* heading, const int* words,
                                    int count) const {
    std::fputs(heading, out);
    bool anyOn = false;
    for (int i = 0; i < count; ++i) {
        const int k = words[i];
        if (Word(k) == 0) continue;
        // Set before the line is looked up, so a word that is on but has no line still keeps the
        // group from printing None.
        anyOn = true;
        if (kWordLines[k - 1] != nullptr) std::fputs(kWordLines[k - 1], out);
    }
    std::fputs(anyOn ? "\n" : "\t\t\tNone\n\n", out);
}

// Each group prints its heading even when all its words are off. The groups between them list
// every word once, so a new word needs an entry in one of the lists as well as its print line.
void UTDFieldComponents::Print(std::FILE* out) const {
    std::fputs("\n\n\n", out);
    std::fputs("\t ----------------------- UTD FIELD COMPONENTS ------------------------ \n\n",
               out);
    PrintGroup(out, "\t\tGeneral :\n", kGeneralWords, CountOf(kGeneralWords));
    PrintGroup(out, "\t\tPlate Field Components :\n", kPlateWords, CountOf(kPlateWords));
    PrintGroup(out, "\t\tTriple Plate Field Components :\n", kTriplePlateWords,
               CountOf(kTriplePlateWords));
    PrintGroup(out, "\t\tCylinder End Cap Field Components :\n", kEndCapWords,
               CountOf(kEndCapWords));
    PrintGroup(out, "\t\tCylinder Field Components :\n", kCylinderWords, CountOf(kCylinderWords));
    PrintGroup(out, "\t\tCylinder - Plate Field Components :\n", kCylinderPlateWords,
               CountOf(kCylinderPlateWords));
    std::fputs("\t ------------------------------------------------------------------------ \n\n",
               out);
}

}  // namespace orvo
