/*
 * Hands the size and the error context to the NumericArray base.
 */
#include "ArrayDouble.h"

ArrayDouble::ArrayDouble(std::size_t size) : NumericArray<double>(size, "ArrayDouble", true) {}
