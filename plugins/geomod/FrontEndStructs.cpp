#include "FrontEndStructs.h"

#include "MatlabArrays.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

std::vector<MatlabValue> StructList(const MatlabValue& value, const char* kind,
                                    const std::string& owner) {
    std::vector<MatlabValue> structs;
    const auto take = [&](const MatlabValue& element) {
        if (element.GetKind() != MatlabValue::Kind::kStruct) {
            throw HostCallError(owner + ": " + kind + " " + std::to_string(structs.size() + 1) +
                                " is not a struct");
        }
        for (std::size_t k = 0; k < element.Count(); ++k)
            structs.push_back(plugin::StructElement(element, k));
    };
    if (value.GetKind() != MatlabValue::Kind::kCell) {
        if (value.Count() > 0) take(value);
        return structs;
    }
    for (std::size_t i = 0; i < value.Count(); ++i) {
        if (value.Cell(i).Count() > 0) take(value.Cell(i));
    }
    return structs;
}

void ForEachEntry(const MatlabValue& value, const char* kind, const std::string& owner,
                  const std::function<void(const MatlabValue&)>& take) {
    std::size_t entry = 0;
    for (const MatlabValue& structure : StructList(value, kind, owner)) {
        ++entry;
        try {
            take(structure);
        } catch (const HostCallError& error) {
            throw HostCallError(owner + ": " + kind + " " + std::to_string(entry) + ": " +
                                error.what());
        }
    }
}

std::size_t KindOf(const MatlabValue& structure, const char* use,
                   const std::vector<const char*>& kinds) {
    // "A, B or C"
    std::string known;
    std::size_t listed = 0;
    for (const char* kind : kinds) {
        if (listed > 0) known += listed + 1 == kinds.size() ? " or " : ", ";
        known += kind;
        ++listed;
    }
    const std::string named = std::string("The ") + use + " struct";
    if (structure.GetKind() != MatlabValue::Kind::kStruct || structure.Count() == 0 ||
        !structure.HasField("type")) {
        throw HostCallError(named + " needs the field 'type': " + known);
    }
    const MatlabValue& type = structure.Field(0, "type");
    if (type.GetKind() != MatlabValue::Kind::kChar)
        throw HostCallError(named + "'s field 'type' is no text: " + known);
    const std::string text = plugin::ExtractString(type);
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        if (text == kinds[kind]) return kind;
    }
    throw HostCallError(named + "'s field 'type' holds '" + text + "', which is none of " + known);
}

}  // namespace geomod
