#pragma once
// The structs that the front end's editors and the assembly m-files hand
// over, read the same way wherever a list of them or a kind of element is
// expected. What cannot be read ends the MATLAB call (HostCallError) with an
// error that names the struct and its field, never a warning after which
// the element is dropped.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MatlabValue.h"

namespace geomod {

// The structs of a list field in reading order, each as a 1 x 1 struct: the
// elements of a struct array, or those of each struct in a cell array; an
// empty value, or an empty cell, holds none. Anything else ends the call,
// naming owner and the element as "kind n" (n from 1).
std::vector<plugin::MatlabValue> StructList(const plugin::MatlabValue& value, const char* kind,
                                            const std::string& owner);

// Calls take on each struct of the list (StructList) in reading order. A
// MATLAB error that take ends with is given again naming the entry:
// "<owner>: <kind> n: <its message>", n from 1.
void ForEachEntry(const plugin::MatlabValue& value, const char* kind, const std::string& owner,
                  const std::function<void(const plugin::MatlabValue&)>& take);

// The elements that make makes of each struct of the list, all made before
// any is used: an entry that cannot be made ends the call, named
// (ForEachEntry), and nothing is used. make gives an owned element.
template <typename Element>
std::vector<std::unique_ptr<Element>> MakeEach(const plugin::MatlabValue& value, const char* kind,
                                               const std::string& owner,
                                               Element* (*make)(const plugin::MatlabValue&)) {
    std::vector<std::unique_ptr<Element>> made;
    ForEachEntry(value, kind, owner, [&made, make](const plugin::MatlabValue& entry) {
        made.emplace_back(make(entry));
    });
    return made;
}

// The index in kinds of the text of the struct's field "type", which must be
// one of them; a struct without it, with one that is no text or names no
// kind, ends the call naming the field and the struct, "the <use> struct".
std::size_t KindOf(const plugin::MatlabValue& structure, const char* use,
                   const std::vector<const char*>& kinds);

}  // namespace geomod
