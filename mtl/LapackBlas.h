#pragma once
// Declarations of the Fortran BLAS and LAPACK routines the engine calls.
// Every argument passes by pointer; character arguments carry their hidden
// length argument at the end, as gfortran passes it. The z routines take
// complex values as pairs of doubles laid out like Complex, the c routines as
// pairs of floats laid out like std::complex<float>.

#include <cstddef>

using FortranInt = int;
using FortranStringLength = std::size_t;

extern "C" {

// LU factorisation of a general complex matrix (column-major).
void zgetrf_(const FortranInt* m, const FortranInt* n, void* a, const FortranInt* lda,
             FortranInt* ipiv, FortranInt* info);

// Solution with the factors of zgetrf_.
void zgetrs_(const char* trans, const FortranInt* n, const FortranInt* nrhs, const void* a,
             const FortranInt* lda, const FortranInt* ipiv, void* b, const FortranInt* ldb,
             FortranInt* info, FortranStringLength transLength);

// LU factorisation of a general single-precision complex matrix
// (column-major).
void cgetrf_(const FortranInt* m, const FortranInt* n, void* a, const FortranInt* lda,
             FortranInt* ipiv, FortranInt* info);

// Solution with the factors of cgetrf_.
void cgetrs_(const char* trans, const FortranInt* n, const FortranInt* nrhs, const void* a,
             const FortranInt* lda, const FortranInt* ipiv, void* b, const FortranInt* ldb,
             FortranInt* info, FortranStringLength transLength);

// y = alpha op(A) x + beta y.
void zgemv_(const char* trans, const FortranInt* m, const FortranInt* n, const void* alpha,
            const void* a, const FortranInt* lda, const void* x, const FortranInt* incx,
            const void* beta, void* y, const FortranInt* incy, FortranStringLength transLength);

// y = x.
void zcopy_(const FortranInt* n, const void* x, const FortranInt* incx, void* y,
            const FortranInt* incy);

// y = alpha x + y.
void zaxpy_(const FortranInt* n, const void* alpha, const void* x, const FortranInt* incx, void* y,
            const FortranInt* incy);

// OpenBLAS's own (C functions): the threads it runs a call on now, and holds
// a buffer for each of; setting them also sets OpenMP's thread count.
int openblas_get_num_threads(void);
void openblas_set_num_threads(int threads);
}
