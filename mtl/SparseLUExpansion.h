#pragma once
// Eigen's SparseLU (3.4) grows its factors' arrays with SparseLUImpl::expand,
// which frees an array's block before it allocates the larger one. Where
// that allocation fails (an address-space limit), the array keeps the freed
// block: Eigen's retry, or the array's destructor, frees it again and the
// process ends. The kit's instantiation takes this expansion instead: the
// same sizes and retries, with the array left empty, never dangling, when no
// block could be had, and a failed expansion ends the factorisation with
// std::bad_alloc. Included by the one file that instantiates SparseLU,
// after Eigen's headers and before the instantiation.

#include <Eigen/SparseLU>
#include <algorithm>
#include <complex>
#include <new>

namespace orvo {

// Gives vector length elements; false, and vector empty, where no block of
// that size could be had.
template <typename Vector>
bool AllocateOrEmpty(Vector& vector, Eigen::Index length) {
    try {
        vector.resize(length);
        return true;
    } catch (const std::bad_alloc&) {
        Vector().swap(vector);
        return false;
    }
}

// SparseLUImpl::expand's sizes: the first allocation (memInit's, before
// any expansion) takes length elements, and -1 where it fails (memInit then
// asks for less); an expansion takes 1.5 times length (length itself where
// keepLength is set), then less, ten times at most, and keeps the first
// count elements. 0 on success, length then the new length. Eigen does not
// check every failed expansion (column_dfs goes on with the array it had),
// so one that fails throws std::bad_alloc, with the array empty.
template <typename Vector>
Eigen::Index ExpandFactorArray(Vector& vector, Eigen::Index& length, Eigen::Index count,
                               Eigen::Index keepLength, Eigen::Index& expansions) {
    if (expansions == 0) return AllocateOrEmpty(vector, length) ? 0 : -1;
    float growth = 1.5f;
    Eigen::Index newLength =
        keepLength != 0 ? length : std::max(length + 1, Eigen::Index(growth * length));
    Vector kept;
    if (count > 0) kept = vector.segment(0, count);
    Vector().swap(vector);
    for (int tries = 0; !AllocateOrEmpty(vector, newLength); ++tries) {
        if (keepLength != 0 || tries == 10) throw std::bad_alloc();
        growth = (growth + 1) / 2;
        newLength = std::max(length + 1, Eigen::Index(growth * length));
    }
    if (count > 0) vector.segment(0, count) = kept;
    length = newLength;
    ++expansions;
    return 0;
}

}  // namespace orvo

namespace Eigen {
namespace internal {

template <>
template <>
inline Index
SparseLUImpl<std::complex<double>, int>::expand<Matrix<std::complex<double>, Dynamic, 1>>(
    Matrix<std::complex<double>, Dynamic, 1>& vec, Index& length, Index nbElts, Index keep_prev,
    Index& num_expansions) {
    return orvo::ExpandFactorArray(vec, length, nbElts, keep_prev, num_expansions);
}

template <>
template <>
inline Index SparseLUImpl<std::complex<double>, int>::expand<Matrix<int, Dynamic, 1>>(
    Matrix<int, Dynamic, 1>& vec, Index& length, Index nbElts, Index keep_prev,
    Index& num_expansions) {
    return orvo::ExpandFactorArray(vec, length, nbElts, keep_prev, num_expansions);
}

}  // namespace internal
}  // namespace Eigen
