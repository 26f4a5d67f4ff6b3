/*
 * Decodes an echoed card line in two passes: the first reads four words to see how the card number
 * is written, the second rescans the whole line with the matching format.
 */
#include "DataCard.h"

#include <cstdlib>
#include <cstring>

namespace orvres {

DataCard DataCard::Decode(const String& line) {
    DataCard card;
    String stars;
    String data;
    String word;
    String numberWord;
    const int words = ScanFields(line.Text(), "%s %s %s %s", {&stars, &data, &word, &numberWord});
    // Too few words leave the card at its defaults.
    if (words < 4) return card;
    int converted = 0;
    // The number is a field of its own here, as in "NO. 12"; the other branch takes it from the
    // fourth word, so "NO.123" gives 123.
    if (numberWord == "NO.") {
        converted = ScanFields(line.Text(), "%s %s %s %s %i %s %i %i %i %i %f %f %f %f %f %f",
                               {&stars, &data, &word, &numberWord, &card.number, &card.name,
                                &card.integers[0], &card.integers[1], &card.integers[2],
                                &card.integers[3], &card.reals[0], &card.reals[1], &card.reals[2],
                                &card.reals[3], &card.reals[4], &card.reals[5]}) -
                    6;
    } else {
        card.number =
            std::atoi(numberWord.Text() + (std::strncmp(numberWord.Text(), "NO.", 3) == 0 ? 3 : 0));
        converted = ScanFields(line.Text(), "%s %s %s %s %s %i %i %i %i %f %f %f %f %f %f",
                               {&stars, &data, &word, &numberWord, &card.name, &card.integers[0],
                                &card.integers[1], &card.integers[2], &card.integers[3],
                                &card.reals[0], &card.reals[1], &card.reals[2], &card.reals[3],
                                &card.reals[4], &card.reals[5]}) -
                    5;
    }
    // A line that ends before the name gives a negative difference, such as 4 - 5, which counts as
    // 0.
    card.numberCount = converted > 0 ? converted : 0;
    return card;
}

}  // namespace orvres
