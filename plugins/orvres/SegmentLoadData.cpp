/*
 * Fills a load record from one table row per Extract call, in a fixed column order that differs by
 * load kind after the shared tag and segment columns.
 */
#include "SegmentLoadData.h"

namespace orvres {

int RLCLoadData::Extract(File& file) {
    extracted_ = 1;
    String line;
    file.ReadLine(line);
    ScanFields(
        line.Text(), "%i %i %i %f %f %f %s",
        {&tag_, &segment_, &lastSegment_, &resistance_, &inductance_, &capacitance_, &type_});
    // The type field takes one word, so the unit is searched for in the whole line.
    if (line.Contains("PER METER")) type_.Concatenate(" PER METER");
    return 1;
}

int ImpedanceLoadData::Extract(File& file) {
    extracted_ = 1;
    file.Read("%i %i %i %f %f", &tag_, &segment_, &lastSegment_, &real_, &imaginary_);
    return 1;
}

int ConductivityLoadData::Extract(File& file) {
    extracted_ = 1;
    float dropped = 0.0f;
    file.Read("%i %i %i %f %f", &tag_, &segment_, &lastSegment_, &conductivity_, &dropped);
    return 1;
}

}  // namespace orvres
