#include "Checker.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "HostCalls.h"
#include "MatlabArrays.h"
#include "RecordFile.h"
#include "RegularFile.h"
#include "ReportError.h"

namespace geomod {

namespace {

// A limit's key in check.cfg and its field in the limits struct, in the
// order of the file.
struct LimitName {
    Checker::Limit limit;
    const char* key;
    const char* field;
};

constexpr LimitName kLimitNames[Checker::kLimitCount] = {
    {Checker::kLenLamW, "Length_To_Lambda_W", "lenLamW"},
    {Checker::kLenLamE, "Length_To_Lambda_E", "lenLamE"},
    {Checker::kLenRadETWKW, "Length_To_Radius_XW", "lenRadETWKW"},
    {Checker::kLenRadETWKE, "Length_To_Radius_XE", "lenRadETWKE"},
    {Checker::kLenRadTWKW, "Length_To_Radius_TW", "lenRadTWKW"},
    {Checker::kLenRadTWKE, "Length_To_Radius_TE", "lenRadTWKE"},
    {Checker::kJunLenRadW, "Length_To_Radius_JW", "junLenRadW"},
    {Checker::kJunLenRadE, "Length_To_Radius_JE", "junLenRadE"},
    {Checker::kLamRadW, "Lambda_To_Radius_W", "lamRadW"},
    {Checker::kLamRadE, "Lambda_To_Radius_E", "lamRadE"},
    {Checker::kJunLenLenW, "Length_To_Length_W", "junLenLenW"},
    {Checker::kJunLenLenE, "Length_To_Length_E", "junLenLenE"},
    {Checker::kJunRadRadW, "Radius_To_Radius_W", "junRadRadW"},
    {Checker::kJunRadRadE, "Radius_To_Radius_E", "junRadRadE"},
};

// The limits in the order of the struct's fields.
constexpr Checker::Limit kStructOrder[Checker::kLimitCount] = {
    Checker::kLenLamW,    Checker::kLenLamE,    Checker::kLamRadW,     Checker::kLamRadE,
    Checker::kLenRadTWKW, Checker::kLenRadTWKE, Checker::kLenRadETWKW, Checker::kLenRadETWKE,
    Checker::kJunLenLenW, Checker::kJunLenLenE, Checker::kJunRadRadW,  Checker::kJunRadRadE,
    Checker::kJunLenRadW, Checker::kJunLenRadE,
};

const char* FieldOf(Checker::Limit limit) {
    for (const LimitName& name : kLimitNames) {
        if (name.limit == limit) return name.field;
    }
    return "";
}

// The limit named key, or kLimitCount for none.
Checker::Limit LimitOfKey(const std::string& key) {
    for (const LimitName& name : kLimitNames) {
        if (key == name.key) return name.limit;
    }
    return Checker::kLimitCount;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

Checker::Checker() {
    const char* root = std::getenv("VAZEDIRIZ2");
    if (root == nullptr || root[0] == '\0') {
        ReportWarning("Checker", "Environment variable VAZEDIRIZ2 not set");
        configPath_ = "c:/orvo/check.cfg";
        return;
    }
    std::string path = root;
    if (path.back() == '/') path.pop_back();
    path += "/config/check.cfg";
    configPath_ = path.c_str();
}

int Checker::ReadLine(std::FILE* file, char* buffer) {
    int length = 0;
    int c = std::fgetc(file);
    while (c != EOF && c != '\n') {
        buffer[length++] = static_cast<char>(c);
        if (length == kPieceLength) break;
        c = std::fgetc(file);
    }
    buffer[length] = '\0';
    return c;
}

int Checker::Read() {
    std::FILE* file = plugin::OpenRegularFile(configPath_.Text());
    if (file == nullptr) {
        ReportWarning("Checker", "Cannot open checker configuration file <%s>", configPath_.Text());
        return 0;
    }
    // Taken over only when the whole file was read.
    float limits[kLimitCount];
    std::copy(std::begin(limits_), std::end(limits_), limits);
    char piece[kPieceLength + 1];
    for (int last = ReadLine(file, piece); last != EOF; last = ReadLine(file, piece)) {
        if (piece[0] == '%') continue;
        // A word and a number; a line whose word is no key, or whose number
        // does not convert, sets nothing.
        std::size_t start = 0;
        while (IsBlank(piece[start])) ++start;
        std::size_t end = start;
        while (piece[end] != '\0' && !IsBlank(piece[end])) ++end;
        const Limit limit = LimitOfKey(std::string(piece + start, end - start));
        char* numberEnd = nullptr;
        const float value = std::strtof(piece + end, &numberEnd);
        if (limit != kLimitCount && numberEnd != piece + end) limits[limit] = value;
    }
    // A file that fails while it is read is no limits file.
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        ReportWarning("Checker", "Cannot read checker configuration file <%s>", configPath_.Text());
        return 0;
    }
    std::copy(std::begin(limits), std::end(limits), limits_);
    return 1;
}

int Checker::Write() const {
    std::FILE* file = std::fopen(configPath_.Text(), "w");
    if (file == nullptr) {
        ReportWarning("Checker", "Cannot open checker configuration file <%s>", configPath_.Text());
        return 0;
    }
    for (const LimitName& name : kLimitNames)
        std::fprintf(file, "%s %s \n", name.key, RecordFloat(limits_[name.limit]).c_str());
    const bool written = std::ferror(file) == 0;
    if (std::fclose(file) != 0 || !written) {
        ReportWarning("Checker", "Cannot write checker configuration file <%s>",
                      configPath_.Text());
        return 0;
    }
    return 1;
}

float Checker::ExtractFloat(const plugin::MatlabValue& value) const {
    const std::vector<double> values = plugin::ExtractArray(value);
    if (values.size() != 1) {
        ReportWarning("Checker", "Incorrect number of values in ExtractFloat");
        return 0.0f;
    }
    return static_cast<float>(values[0]);
}

void Checker::SetFromMatlab(const plugin::MatlabValue& limits) {
    if (limits.GetKind() != plugin::MatlabValue::Kind::kStruct || limits.Count() == 0) return;
    for (const LimitName& name : kLimitNames) {
        if (limits.HasField(name.field))
            limits_[name.limit] = ExtractFloat(limits.Field(0, name.field));
    }
}

plugin::MatlabValue Checker::GetMatlabValues(int modelError) const {
    std::vector<std::string> fields;
    for (const Limit limit : kStructOrder) fields.push_back(FieldOf(limit));
    fields.push_back("modelError");
    plugin::MatlabValue limits = plugin::MatlabValue::Structs({1, 1}, fields);
    for (const Limit limit : kStructOrder)
        limits.Field(0, FieldOf(limit)) = plugin::CreateMatlabScalar(limits_[limit]);
    limits.Field(0, "modelError") = plugin::CreateMatlabScalar(modelError);
    return limits;
}

int Checker::SetCheckerLimits() {
    Read();
    const plugin::MatlabValue answer = plugin::CallHostForOutputs(
        "orvrun", {plugin::CreateMatlabString("orvcheck"), GetMatlabValues(0)}, 1)[0];
    if (answer.Count() == 0) return 0;
    SetFromMatlab(answer);
    return Write();
}

}  // namespace geomod
