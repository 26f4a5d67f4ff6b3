#include <gtest/gtest.h>

#include "ProgressLine.h"
#include "ReportError.h"

TEST(ReportError, PrintsContextAndMessageThenThrows) {
    testing::internal::CaptureStdout();
    try {
        ReportError("PVector", "Operator[] - index less than zero");
        ADD_FAILURE() << "ReportError returned";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Context(), "PVector");
        EXPECT_EQ(error.Message(), "Operator[] - index less than zero");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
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
    testing::internal::CaptureStdout();
    EXPECT_THROW(ReportError("String", "%s", word.c_str()), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR String : " + word + "\n");
}

// A fill prints a mark per source segment; an error in the middle of it once
// stuck to the marks (".ERROR Propagator : ..."). An ended line of marks
// gets no second line end.
TEST(ReportError, MessagesStartOnAFreshLineAfterProgressMarks) {
    testing::internal::CaptureStdout();
    PrintProgressMark('.');
    PrintProgressMark('.');
    EXPECT_THROW(ReportError("Propagator", "singular"), FatalError);
    PrintProgressMark('*');
    EndProgressLine();
    ReportWarning("FieldStore", "pool grew");
    EndProgressLine();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "..\nERROR Propagator : singular\n*\nWARNING FieldStore : pool grew\n\n");
}
