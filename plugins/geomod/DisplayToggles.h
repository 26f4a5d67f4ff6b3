#pragma once
// The editor's view switches, which exist only while an editor figure has
// handed over its controls, and two text routines for directory names.

#include "String.h"

namespace geomod {

struct DisplayToggles {
    int showSegmentEnds = 0;
    int showLoads = 1;
    int showSources = 1;
    int showGround = 1;
};

// The one record, null while no editor figure is up.
extern DisplayToggles* displayToggles;

// Makes the record with its defaults unless it exists (an existing record
// keeps the user's switches).
void CreateDisplayToggles();
// Frees the record.
void DeleteDisplayToggles();

// Each flips its switch of the existing record (nothing without one).
void ToggleSegmentEnds();
void ToggleLoads();
void ToggleSources();
void ToggleGround();

// Removes every double quote from text, in place.
void StripQuotes(String& text);

}  // namespace geomod
