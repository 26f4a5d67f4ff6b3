// Print-out numbers stay in their columns: a value too large for its
// fixed-point field prints in the exponent form within the field, so that
// the print-out can be read back by its columns; ordinary values print as
// printf prints them. Before, FR 1e38 gave segment centres of 1e34
// wavelengths that ran 30 characters into the next columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ColumnPrint.h"
#include "DriverTestSupport.h"
#include "PrintCapture.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace {

using test::Captured;
using test::Numbers;
using test::SolvedDeck;
using test::SolveDeck;
using test::SplitLines;

struct ColumnCase {
    double value;
    int width;
    int precision;
    bool keepBlank;
    const char* text;
};

TEST(ColumnText, FixedFormWhereItFitsElseTheExponentFormInTheWidth) {
    const ColumnCase cases[] = {
        {0.25, 9, 4, true, "   0.2500"},
        // Filling the width exactly is the fixed form's own layout.
        {-100.0, 9, 4, true, "-100.0000"},
        {-1000.0, 9, 4, true, " -1.0E+03"},
        {-7.942e34, 9, 4, true, " -7.9E+34"},
        {7.942e33, 9, 5, true, " 7.94E+33"},
        {2.5e6, 11, 5, true, " 2.5000E+06"},
        // After a blank or a sign of its own the whole width serves.
        {5.8e7, 8, 4, false, "5.80E+07"},
        {1e38, 9, 3, false, "1.000E+38"},
        {-1e300, 10, 4, true, " -1.0E+300"},
        // No width, no column.
        {1e20, 0, 2, true, "100000000000000000000.00"},
    };
    for (const ColumnCase& c : cases) {
        EXPECT_EQ(ColumnText(c.value, c.width, c.precision, c.keepBlank), c.text) << c.value;
    }
}

// A fixed-point field is printf's to the byte for any value that fits:
// values of every magnitude and sign, halfway cases of the decimals
// (0.125 to two places), negative zero and values that round to it, in
// fields narrower and wider than the text.
TEST(ColumnText, FixedFieldIsWhatPrintfWrites) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-12.0, 14.0);
    std::vector<double> values = {0.0,       -0.0,      0.125,  -0.125, 2.5,    0.5,
                                  1.5,       -1e-20,    1e-300, 0.045,  1.0005, 123456789.987654321,
                                  9.9999995, -9.9999995};
    for (int k = 0; k < 20000; ++k) {
        const double value = std::pow(10.0, exponent(random));
        values.push_back(k % 2 == 0 ? value : -value);
    }
    for (const double value : values) {
        for (int precision = 0; precision <= 7; ++precision) {
            char expected[400];
            std::snprintf(expected, sizeof expected, "%40.*f", precision, value);
            ASSERT_EQ(ColumnText(value, 40, precision, false), expected)
                << value << " to " << precision << " places";
            std::snprintf(expected, sizeof expected, "%.*f", precision, value);
            ASSERT_EQ(ColumnText(value, 0, precision, false), expected) << value;
        }
    }
}

// The print-out's own formats, with ordinary values: byte for byte what
// fprintf writes.
TEST(PrintInColumns, PrintsOrdinaryValuesAsFprintfDoes) {
    const char* const row =
        "%5i%11.5f%11.5f%11.5f %11.5f%11.5f%11.5f%11.5f  %5i    %5i %5i   %5i \n";
    const char* const current = "%5d%5d%9.4f%9.4f%9.4f%9.5f %12.3E%12.3E%12.3E %9.3f \n";
    const char* const pattern =
        "%7.2f%9.2f   %8.2f%8.2f%8.2f%11.5f%9.2f  %6s%15.4E%9.2f%15.4E%9.2f %% %lld %c\n";
    // Fields longer than the usual ones: a comment card's text, a huge value.
    const std::string comment(150, 'c');
    const char* const wide = "%s|%-80s|%70.3f|%e\n";
    const std::string ours = Captured([&](std::FILE* f) {
        PrintInColumns(f, wide, comment.c_str(), "tag", 1e60, -1e300);
        PrintInColumns(f, row, 1, 0.0, -0.25, 12.5, -99.5, 0.001, 3.14159, 0.001, 21, 1, 21, 1);
        PrintInColumns(f, current, 11, 1, -0.0, 0.0, 0.23810, 0.02381, 1.2e-3, -4.5e-4, 1.28e-3,
                       -20.5);
        PrintInColumns(f, pattern, 90.0, 180.0, 2.15, -999.99, 2.15, 0.0, -45.0, "LINEAR", 1.234e-1,
                       -179.99, 0.0, 0.0, 123456789012LL, 'x');
    });
    const std::string theirs = Captured([&](std::FILE* f) {
        std::fprintf(f, wide, comment.c_str(), "tag", 1e60, -1e300);
        std::fprintf(f, row, 1, 0.0, -0.25, 12.5, -99.5, 0.001, 3.14159, 0.001, 21, 1, 21, 1);
        std::fprintf(f, current, 11, 1, -0.0, 0.0, 0.23810, 0.02381, 1.2e-3, -4.5e-4, 1.28e-3,
                     -20.5);
        std::fprintf(f, pattern, 90.0, 180.0, 2.15, -999.99, 2.15, 0.0, -45.0, "LINEAR", 1.234e-1,
                     -179.99, 0.0, 0.0, 123456789012LL, 'x');
    });
    EXPECT_EQ(ours, theirs);
}

// An exponent beyond 99 has three digits: printf widens the field by one,
// which ate the blank between the columns of the input parameters (currents
// of 1e270 A) and moved every later column. The exponent takes the place of
// a decimal instead where the field has no room for it; where it has, and
// with two digits, the field is printf's.
TEST(PrintInColumns, ThreeDigitExponentsKeepTheWidthOfTwoDigitOnes) {
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"%5d%12.4E", -1.23456e-270, "    7 -1.235E-270"},
        {"%5d%12.4E", 1.23456e270, "    7 1.2346E+270"},
        {"%5d%12.4E", -1e-99, "    7 -1.0000E-99"},
        {"%5d%15.4E", 1.23456e270, "    7    1.2346E+270"},
        // The blank flag's sign column stays printf's.
        {"%5d% 11.4E", -2.5e300, "    7-2.500E+300"},
        {"%5d = %11.4E", -5e269, "    7 = -5.000E+269"},
        {"%5d     %10.4E", 1.5e200, "    7     1.500E+200"},
        // Too narrow for any value: as wide as with two digits.
        {"%5d %6.4E", 7.3e-300, "    7 7.300E-300"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Captured([&](std::FILE* f) { PrintInColumns(f, c.format, 7, c.value); }), c.text)
            << c.format << " " << c.value;
    }
}

// The first rows of the table under title: the lines after it that hold at
// least fields numbers, up to the first line with none.
std::vector<std::string> TableRows(const std::string& output, const std::string& title,
                                   std::size_t fields) {
    const std::vector<std::string> lines = SplitLines(output);
    std::vector<std::string> rows;
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find(title) == std::string::npos) ++i;
    for (++i; i < lines.size(); ++i) {
        const bool numbers = Numbers(lines[i]).size() >= fields;
        if (numbers) rows.push_back(lines[i]);
        if (!numbers && !rows.empty()) break;
    }
    return rows;
}

// Where each blank-separated field of line ends.
std::vector<std::size_t> FieldEnds(const std::string& line) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ')) ends.push_back(i + 1);
    }
    return ends;
}

// A five-segment dipole fed with its impedance table, over two frequencies.
std::string Dipole(const std::string& halfLength, const std::string& frequencies) {
    return "CM dipole\nCE\nGW 1 5 0 0 -" + halfLength + " 0 0 " + halfLength +
           " .001\nGE\nFR 0 2 0 0 " + frequencies + "\nEX 0 1 3 1 1\nXQ\nEN\n";
}

// Coordinates of millions of metres, and of 1e34 wavelengths at 1e38 MHz:
// every row of the wire, segmentation, current and impedance tables has its
// fields where the half-wave dipole's rows have theirs, and each field is
// still one number.
TEST(PrintInColumns, HugeValuesStayInTheColumnsOfTheTables) {
    const SolvedDeck ordinary = SolveDeck(Dipole(".25", "299.7925 10"));
    const SolvedDeck metres = SolveDeck(Dipole("2.5e6", "2.997925e-5 1e-6"));
    const SolvedDeck wavelengths = SolveDeck(Dipole(".25", "1e38 1e37"));
    const struct {
        const char* title;
        std::size_t fields;
    } tables[] = {{" NO.        X1", 12},
                  {"SEG.   COORDINATES OF SEG. CENTER", 12},
                  {"- - - CURRENT (AMPS) - - -", 10},
                  {"MHZ           OHMS", 9}};
    for (const SolvedDeck* run : {&ordinary, &metres, &wavelengths}) {
        ASSERT_EQ(run->exitCode, 0) << run->console;
    }
    for (const auto& table : tables) {
        const std::vector<std::string> reference =
            TableRows(ordinary.output, table.title, table.fields);
        ASSERT_FALSE(reference.empty()) << table.title;
        for (const SolvedDeck* run : {&metres, &wavelengths}) {
            const std::vector<std::string> rows = TableRows(run->output, table.title, table.fields);
            ASSERT_EQ(rows.size(), reference.size()) << table.title << run->output;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                EXPECT_EQ(FieldEnds(rows[r]), FieldEnds(reference[r])) << rows[r];
                EXPECT_EQ(Numbers(rows[r]).size(), Numbers(reference[r]).size()) << rows[r];
            }
        }
    }
    // The values themselves are still there, to the digits the field holds.
    EXPECT_NE(metres.output.find(" 2.5000E+06"), std::string::npos);
    EXPECT_NE(wavelengths.output.find("  1.000E+38 "), std::string::npos);
}

}  // namespace
}  // namespace orvo
