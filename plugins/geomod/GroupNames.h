#pragma once
// The group names of an element: level 1 is the element alone ("NULL"), each
// higher level names an enclosing assembly, from the innermost outwards.
// The current level says which group a click selects.

#include <cstdio>

#include "PVector.h"
#include "String.h"

namespace geomod {

class GroupNames {
public:
    // "NULL" at level 1, the current level.
    GroupNames();
    GroupNames(const GroupNames&) = delete;
    GroupNames& operator=(const GroupNames&) = delete;

    // Inserts name directly above the current level and makes it current;
    // the names above move one level up.
    void Add(const String& name);
    // The name at the current level (the top name when the level is above
    // the count); a level of 0 or below is an error and gives level 1.
    String* Current();
    // Moves the current level to level, clamped to 1..count (below 1 is an
    // error); its name.
    String* SetLevel(int level);
    // The name one level up, "NULL" at the top; the level stays.
    String* Next();
    // The name one level down, "NULL" at level 2 or below; the level stays.
    String* Previous();
    // The current level becomes the top level.
    void ResetLevel() { level_ = count_; }
    // The first level (1-based) holding name; 0 when none does.
    int Find(const String& name) const;
    // The current level becomes level + step, or level when that leaves
    // 1..count.
    void MoveTo(int level, int step);

    int Level() const { return level_; }
    void SetLevelUnchecked(int level) { level_ = level; }
    int Count() const { return count_; }

    // The count line and one name a line; the reader takes each name as one
    // word and reports a record it cannot read.
    void Write(std::FILE* file) const;
    bool Read(std::FILE* file);

private:
    String* At(int level);

    PVector<String> names_;
    int level_ = 1;
    int count_ = 1;
};

}  // namespace geomod
