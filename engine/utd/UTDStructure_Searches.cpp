#include "UTDStructure.h"

// The ray searches, the shadow test and the sums over the ray paths.

namespace orvo {}  // namespace orvo
