/*
 * Supplies what the dense storages share: the expected density, the storage report, the start of a
 * MATLAB file, and fallbacks for operations a storage need not support. Each fallback reports an
 * error and, where it has a result, returns null or 0, so a derived class has to override it
 * before a caller relies on it.
 */
#include "Matrix.h"

#include <cstring>

#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

// The density is computed from the product n x n in floating point: in int
// the product overflows from n = 46341 on.
Matrix::Matrix(int dimension, std::int64_t nonZeros, int tag)
    : dimension_(dimension), tag_(tag), density_(0.0) {
    const double elements = static_cast<double>(dimension) * static_cast<double>(dimension);
    // An empty matrix gets density 0 instead of a division by zero; 50 expected elements in a 10 x
    // 10 matrix give 50 percent, and larger estimates than n x n are capped.
    const double percent = elements > 0.0 ? static_cast<double>(nonZeros) / elements * 100.0 : 0.0;
    density_ = percent > 100.0 ? 100.0 : percent;
}

ArrayInt* Matrix::RowNumbers() {
    ReportError("Matrix", "This matrix cannot return row numbers");
    return nullptr;
}

void Matrix::MultiplyInto(const ArrayComplex&, ArrayComplex&) {
    ReportError("Matrix", "Multiply method not implemented !");
}

void Matrix::Inverse() { ReportError("Matrix", "Method inverse not implemented"); }

int Matrix::ReduceColumns(int, ArrayComplex&) {
    ReportError("Matrix", "Method ReduceColumns not implemented");
    return 0;
}

void WriteMatlabHeader(std::FILE* stream, const char* name, int n) {
    // MOPT type word: 1000 M + 10 P with M = 0 little-endian, 1 big-endian
    // and P = 1 single precision; O = 0 and T = 0 (full numeric).
    const std::uint16_t probe = 1;
    unsigned char firstByte = 0;
    std::memcpy(&firstByte, &probe, 1);
    const std::int32_t type = firstByte == 1 ? 10 : 1010;
    constexpr std::int32_t kNameFieldLength = 20;
    // The fourth word announces an imaginary part, so the caller has to write n x n real floats
    // and then as many imaginary ones.
    const std::int32_t header[5] = {type, n, n, 1, kNameFieldLength};
    std::fwrite(header, sizeof(std::int32_t), 5, stream);
    char nameField[kNameFieldLength] = {};
    // At most 19 characters are copied into the zeroed field, so the name keeps its terminating
    // zero and the data starts at byte 40 whatever the name's length.
    std::memcpy(nameField, name, strnlen(name, kNameFieldLength - 1));
    std::fwrite(nameField, 1, kNameFieldLength, stream);
}

void Matrix::PrintDenseStorage(const char* title) {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t-------------------------- Storage -----------------------------\n");
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t\t%s \n", title);
    std::fprintf(out, "\t\tDimension             = %i x %i \n", dimension_, dimension_);
    std::fprintf(out, "\t\tDensity               = %f %% \n", Density());
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    std::fprintf(out, "\t\n");
}

}  // namespace orvo
