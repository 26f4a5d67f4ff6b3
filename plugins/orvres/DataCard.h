#pragma once
// An echoed data card of the print-out, decoded:
// "***** DATA CARD NO.%3i   %2s %3i %5i %5i %5i  %11.5E ..." with four
// integers and six reals. From card 100 on the number joins the word NO.
// ("NO.100"), so the number is read whatever its width.

#include "String.h"

namespace orvres {

struct DataCard {
    int number = 0;
    String name;
    int integers[4] = {0, 0, 0, 0};
    float reals[6] = {0, 0, 0, 0, 0, 0};
    // How many of the ten numbers converted, in order.
    int numberCount = 0;

    static DataCard Decode(const String& line);
};

}  // namespace orvres
