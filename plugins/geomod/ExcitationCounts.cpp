#include "ExcitationCounts.h"

namespace geomod {

int segmentExcitationCount = 0;
int fieldExcitationCount = 0;

}  // namespace geomod
