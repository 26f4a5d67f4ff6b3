#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Console.h"
#include "ProgressLine.h"
#include "ReportError.h"

TEST(ReportError, PrintsContextAndMessageThenThrows) {
    testing::internal::CaptureStderr();
    try {
        ReportError("PVector", "Operator[] - index less than zero");
        ADD_FAILURE() << "ReportError returned";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Context(), "PVector");
        EXPECT_EQ(error.Message(), "Operator[] - index less than zero");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR PVector : Operator[] - index less than zero\n");
}

TEST(ReportError, WarningPrintsOneLineAndReturns) {
    testing::internal::CaptureStdout();
    ReportWarning("File", "Attempting to ReadLine for Write-only file");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING File : Attempting to ReadLine for Write-only file\n");
}

TEST(ReportError, PercentSignFromAnArgumentIsPrintedUnchanged) {
    testing::internal::CaptureStdout();
    ReportWarning("File", "cannot open %s", "100%d.nec");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING File : cannot open 100%d.nec\n");
}

TEST(ReportError, LongMessageIsNotCut) {
    const std::string word(10000, 'x');
    testing::internal::CaptureStderr();
    EXPECT_THROW(ReportError("String", "%s", word.c_str()), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR String : " + word + "\n");
}

// A fill prints a mark per source segment; an error in the middle of it once
// stuck to the marks (".ERROR Propagator : ..."). An ended line of marks
// gets no second line end.
TEST(ReportError, MessagesStartOnAFreshLineAfterProgressMarks) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    PrintProgressMark('.');
    PrintProgressMark('.');
    EXPECT_THROW(ReportError("Propagator", "singular"), FatalError);
    PrintProgressMark('*');
    EndProgressLine();
    ReportWarning("FieldStore", "pool grew");
    EndProgressLine();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR Propagator : singular\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "..\n*\nWARNING FieldStore : pool grew\n\n");
}

// The engine names the deck card it is at in every fatal error that does not
// name a card itself; warnings and errors outside a deck stay as they are.
TEST(ReportError, ErrorNamesTheDeckCard) {
    SetErrorCard("NO. 3 GW");
    testing::internal::CaptureStderr();
    const char* const messages[] = {"WIRE RADIUS ZERO EXPECTED A GC CARD",
                                    "Expected DL after PL and got CR on card NO. 2 PL",
                                    "Excitation on segment (1, 6) is zero \n"};
    std::string reported[3];
    for (int i = 0; i < 3; ++i) {
        try {
            ReportError("Interface", "%s", messages[i]);
        } catch (const FatalError& error) {
            reported[i] = error.Message();
        }
    }
    SetErrorCard(std::string());
    EXPECT_EQ(reported[0], "WIRE RADIUS ZERO EXPECTED A GC CARD on card NO. 3 GW");
    EXPECT_EQ(reported[1], "Expected DL after PL and got CR on card NO. 2 PL");
    // The card goes before the line end that the message ends with.
    EXPECT_EQ(reported[2], "Excitation on segment (1, 6) is zero on card NO. 3 GW \n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR Interface : WIRE RADIUS ZERO EXPECTED A GC CARD on card NO. 3 GW\n"
              "ERROR Interface : Expected DL after PL and got CR on card NO. 2 PL\n"
              "ERROR Interface : Excitation on segment (1, 6) is zero on card NO. 3 GW \n\n");
    testing::internal::CaptureStderr();
    EXPECT_THROW(ReportError("Main", "no deck"), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR Main : no deck\n");
}

// A console redirected to a file held each line in its buffer for seconds:
// every console print is in the file at once, warnings and marks included.
TEST(Console, EveryPrintReachesItsStreamAtOnce) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    SetConsole(file);
    ConsolePrint("Filling the matrix \n");
    PrintProgressMark('.');
    ReportWarning("FieldStore", "pool grew");
    SetConsole(nullptr);
    // A second stream on the same file sees only what reached the file.
    std::FILE* reader = std::fopen(("/proc/self/fd/" + std::to_string(fileno(file))).c_str(), "r");
    ASSERT_NE(reader, nullptr);
    std::string text;
    for (int c; (c = std::fgetc(reader)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(reader);
    std::fclose(file);
    EXPECT_EQ(text, "Filling the matrix \n.\nWARNING FieldStore : pool grew\n");
    EXPECT_EQ(Console(), stdout);
}
