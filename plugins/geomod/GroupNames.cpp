/*
 * Keeps a list of names counted from 1, its count, and a current level that Add, SetLevel and
 * MoveTo shift through the list. The constructor fills level 1, and a successful Read brings at
 * least one name, so the fallback to level 1 finds a name. The current level may lie above the
 * count, since Read leaves it alone and SetLevelUnchecked takes any number; Current allows for
 * that.
 */
#include "GroupNames.h"

#include <vector>

#include "RecordFile.h"
#include "ReportError.h"

namespace geomod {

namespace {

// More levels than any tree has: a larger count is a damaged record.
constexpr int kMostLevels = 100000;

}  // namespace

GroupNames::GroupNames() : names_(6) { names_[1] = new String("NULL"); }

void GroupNames::Add(const String& name) {
    // Both numbers rise first, so level_ is already the slot to fill: from level 1 of 3 the name
    // goes in at 2, and the old 2 and 3 become 3 and 4.
    ++level_;
    ++count_;
    names_.Insert(new String(name), level_);
}

String* GroupNames::At(int level) { return names_[level]; }

String* GroupNames::Current() {
    if (level_ <= 0) {
        ReportError("Primitive", "Getting invalid group name");
        return At(1);
    }
    return At(level_ > count_ ? count_ : level_);
}

String* GroupNames::SetLevel(int level) {
    if (level < 1) {
        ReportError("Primitive", "Getting invalid group name");
        level = 1;
    }
    if (level > count_) level = count_;
    level_ = level;
    return At(level_);
}

String* GroupNames::Next() { return count_ > level_ ? At(level_ + 1) : At(1); }

String* GroupNames::Previous() { return level_ > 2 ? At(level_ - 1) : At(1); }

int GroupNames::Find(const String& name) const {
    for (int level = 1; level <= count_; ++level) {
        if (*names_[level] == name) return level;
    }
    return 0;
}

void GroupNames::MoveTo(int level, int step) {
    level_ = level + step;
    // With four names, level 3 and step 1 give 4; level 4 and step 1 give 5, which falls back to
    // 4.
    if (level_ <= 0 || level_ > count_) level_ = level;
}

void GroupNames::Write(std::FILE* file) const {
    std::fprintf(file, "%i\n", count_);
    for (int level = 1; level <= count_; ++level)
        std::fprintf(file, "%s\n", RecordWord(*names_[level]).c_str());
}

bool GroupNames::Read(std::FILE* file) {
    int count = 0;
    if (std::fscanf(file, "%i", &count) != 1 || count < 1 || count > kMostLevels) return false;
    // The names change only when the whole list was read.
    std::vector<String> names(static_cast<std::size_t>(count));
    for (String& name : names) {
        if (!ReadRecordWord(file, name, kLongestRecordWord)) return false;
    }
    names_.DeleteAll();
    for (int level = 1; level <= count; ++level)
        names_[level] = new String(names[static_cast<std::size_t>(level - 1)]);
    count_ = count;
    return true;
}

}  // namespace geomod
