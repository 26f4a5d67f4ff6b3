/*
 * Multiplies an array's dimensions into its element count; a zero dimension gives 0.
 */
#include "HostArray.h"

#include <functional>
#include <numeric>

std::size_t mxArray_tag::Count() const {
    return std::accumulate(dimensions.begin(), dimensions.end(), std::size_t{1},
                           std::multiplies<std::size_t>());
}
