#include <gtest/gtest.h>

#include <string>

#include "ArrayInt.h"
#include "HostConsoleCapture.h"
#include "ReportError.h"

namespace {

// The message of the error that the statement raised, or "" without one.
template <typename Statement>
std::string ErrorOf(Statement statement) {
    try {
        statement();
    } catch (const HostCallError& error) {
        return error.what();
    }
    return "";
}

}  // namespace

// The gridding plug-in's error ends the host's call with the message alone.
TEST(ReportGridding, ErrorEndsTheCallWithTheMessageOnly) {
    TakeHostOutput();
    EXPECT_EQ(ErrorOf([] { ReportError("CardReader", "Unknown card label - %s", "QQ"); }),
              "Unknown card label - QQ");
    EXPECT_EQ(ErrorOf([] { ReportError("Interface", "File name %s does not exist", "100%d.sig"); }),
              "File name 100%d.sig does not exist");
    EXPECT_EQ(TakeHostOutput(), "");
}

// The message buffer holds 8191 characters and a terminator.
TEST(ReportGridding, LongMessageIsCutToTheBuffer) {
    EXPECT_EQ(ErrorOf([] { ReportError("String", "%s", std::string(9000, 'x').c_str()); }),
              std::string(8191, 'x'));
}

TEST(ReportGridding, WarningOfTheLibraryGoesToTheHostConsole) {
    TakeHostOutput();
    ReportWarning("File", "Attempting to ReadLine for Write-only file");
    EXPECT_EQ(TakeHostOutput(), "WARNING File : Attempting to ReadLine for Write-only file\n");
}

// Contains searches every element, unused zeros included; 0 itself marks
// the unused ones and is an error to search for.
TEST(ArrayIntContains, FindsListedValuesAndRefusesZero) {
    ArrayInt curves(10);
    curves[1] = 3;
    curves[2] = -4;
    EXPECT_EQ(curves.Contains(3), 1);
    EXPECT_EQ(curves.Contains(-4), 1);
    EXPECT_EQ(curves.Contains(5), 0);
    EXPECT_EQ(ErrorOf([&] { curves.Contains(0); }), "Searching for an illegal element");
}
