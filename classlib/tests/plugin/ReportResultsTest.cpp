#include <gtest/gtest.h>

#include <string>

#include "HostConsoleCapture.h"
#include "ReportError.h"

TEST(ReportResults, ErrorPrintsOneLineOnTheHostConsoleAndReturns) {
    TakeHostOutput();
    ReportError("CardDeck", "Programming error : %s", "no card");
    EXPECT_EQ(TakeHostOutput(), "ERROR CardDeck : Programming error : no card\n");
}

TEST(ReportResults, WarningIsSpelledWithACapitalOnly) {
    TakeHostOutput();
    ReportWarning("File", "Attempting to ReadLine for Write-only file");
    EXPECT_EQ(TakeHostOutput(), "Warning File : Attempting to ReadLine for Write-only file\n");
}

TEST(ReportResults, PercentSignFromAnArgumentIsPrintedUnchanged) {
    TakeHostOutput();
    ReportWarning("Model", "file %s", "100%d.out");
    EXPECT_EQ(TakeHostOutput(), "Warning Model : file 100%d.out\n");
}

// The plug-in's message buffer holds 255 characters and a terminator.
TEST(ReportResults, LongMessageIsCutToTheBuffer) {
    TakeHostOutput();
    ReportError("String", "%s", std::string(1000, 'x').c_str());
    EXPECT_EQ(TakeHostOutput(), "ERROR String : " + std::string(255, 'x') + "\n");
}
