#include "RecordFile.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace geomod {

float SinglePrecision(double value) { return static_cast<float>(value); }

Complex SinglePrecision(const Complex& value) {
    return Complex(SinglePrecision(value.Real()), SinglePrecision(value.Imag()));
}

std::string RecordFloat(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    if (std::strtof(text, nullptr) != value)
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

bool ReadRecordInt(std::FILE* file, int& value) {
    int read = 0;
    if (std::fscanf(file, "%d", &read) != 1) return false;
    value = read;
    return true;
}

bool ReadRecordFloat(std::FILE* file, float& value) {
    float read = 0.0f;
    if (std::fscanf(file, "%f", &read) != 1) return false;
    value = read;
    return true;
}

void WriteRecordInts(std::FILE* file, const int* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) std::fprintf(file, "%i ", values[i]);
    std::fputs("\n", file);
}

void WriteRecordFloats(std::FILE* file, const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        std::fprintf(file, "%s ", RecordFloat(values[i]).c_str());
    std::fputs("\n", file);
}

bool ReadRecordInts(std::FILE* file, int* values, std::size_t count) {
    std::vector<int> read(count);
    for (int& value : read) {
        if (!ReadRecordInt(file, value)) return false;
    }
    std::copy(read.begin(), read.end(), values);
    return true;
}

bool ReadRecordFloats(std::FILE* file, float* values, std::size_t count) {
    std::vector<float> read(count);
    for (float& value : read) {
        if (!ReadRecordFloat(file, value)) return false;
    }
    std::copy(read.begin(), read.end(), values);
    return true;
}

bool SkipRecordLine(std::FILE* file) {
    int c = std::fgetc(file);
    while (c != EOF && c != '\n') c = std::fgetc(file);
    return c == '\n';
}

bool ReadRecordLine(std::FILE* file, String& line, std::size_t maxLength) {
    std::string text;
    int c = std::fgetc(file);
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (text.size() == maxLength) return false;
        text.push_back(static_cast<char>(c));
    }
    if (c == EOF) return false;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    line = text.c_str();
    return true;
}

bool ReadRecordCharacters(std::FILE* file, std::size_t length, String& text) {
    std::string read;
    read.reserve(length);
    while (read.size() < length) {
        const int c = std::fgetc(file);
        if (c == EOF) return false;
        read.push_back(static_cast<char>(c));
    }
    text = read.c_str();
    return true;
}

}  // namespace geomod
