#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExpectFatalError.h"
#include "ProgramArguments.h"

namespace {

// Parses "orvo" followed by arguments against the switch letters.
ProgramArguments* Parse(const std::vector<const char*>& arguments, const char* letters = "c1") {
    std::vector<const char*> argv = {"orvo"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return new ProgramArguments(static_cast<int>(argv.size()), argv.data(), letters);
}

TEST(ProgramArguments, EngineCommandLines) {
    const struct {
        std::vector<const char*> arguments;
        const char* configuration;
        std::vector<const char*> positional;
        int valid;
        const char* rejected;
    } cases[] = {
        {{"-cmy.cfg", "in.nec", "out.nec"}, "my.cfg", {"in.nec", "out.nec"}, 1, ""},
        {{"-c", "my.cfg", "in.nec"}, "my.cfg", {"in.nec"}, 1, ""},
        {{"in.nec", "-c"}, "set", {"in.nec"}, 1, ""},
        {{"-x", "in.nec"}, "", {"in.nec"}, 0, "-x"},
        {{"-", "in.nec"}, "", {"in.nec"}, 0, "-"},
        // The first of several rejected arguments is kept.
        {{"in.nec", "--bogus", "-y"}, "", {"in.nec"}, 0, "--bogus"},
        // An absolute path is a positional argument, not a switch.
        {{"/cmy.cfg", "/home/x/in.nec"}, "", {"/cmy.cfg", "/home/x/in.nec"}, 1, ""},
        // The same switch twice keeps the last value.
        {{"-ca.cfg", "in.nec", "-cb.cfg"}, "b.cfg", {"in.nec"}, 1, ""},
        // The next argument is the parameter even when it looks like a switch.
        {{"-c", "-x", "in.nec"}, "-x", {"in.nec"}, 1, ""},
        {{}, "", {}, 1, ""},
        {{"a", "b", "c", "d", "e", "f", "g", "h"},
         "",
         {"a", "b", "c", "d", "e", "f", "g", "h"},
         1,
         ""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ProgramArguments> parsed(Parse(c.arguments));
        const std::string line = c.arguments.empty() ? "" : c.arguments.front();
        EXPECT_EQ(std::string(parsed->GetSwitch('c').Text()), c.configuration) << line;
        EXPECT_EQ(parsed->IsValid(), c.valid) << line;
        EXPECT_EQ(std::string(parsed->RejectedArgument().Text()), c.rejected) << line;
        ASSERT_EQ(parsed->ArgumentCount(), static_cast<int>(c.positional.size())) << line;
        for (std::size_t i = 0; i < c.positional.size(); ++i) {
            EXPECT_EQ(std::string(parsed->GetArgument(static_cast<int>(i) + 1).Text()),
                      c.positional[i]);
        }
        EXPECT_EQ(parsed->GetArgument(static_cast<int>(c.positional.size()) + 1).Length(), 0);
        EXPECT_EQ(parsed->GetArgument(0).Length(), 0);
    }
}

TEST(ProgramArguments, SeveralSwitchLetters) {
    std::unique_ptr<ProgramArguments> parsed(
        Parse({"-vextra", "-o", "out", "in", "-q"}, "v0, o1 c1,q"));
    EXPECT_EQ(parsed->FindSwitch('v'), 0);
    EXPECT_EQ(parsed->FindSwitch('o'), 1);
    EXPECT_EQ(parsed->FindSwitch('c'), 1);
    // A letter at the very end has no follower and takes no parameter.
    EXPECT_EQ(parsed->FindSwitch('q'), 0);
    EXPECT_EQ(parsed->FindSwitch('z'), -1);
    // A switch without parameter ignores the rest of its argument.
    EXPECT_EQ(std::string(parsed->GetSwitch('v').Text()), "set");
    EXPECT_EQ(std::string(parsed->GetSwitch('o').Text()), "out");
    EXPECT_EQ(std::string(parsed->GetSwitch('q').Text()), "set");
    EXPECT_EQ(parsed->GetSwitch('c').Length(), 0);
    EXPECT_EQ(parsed->GetSwitch('z').Length(), 0);
    EXPECT_EQ(parsed->ArgumentCount(), 1);
    EXPECT_EQ(parsed->IsValid(), 1);
}

TEST(ProgramArguments, SetSwitchAndAddArgument) {
    std::unique_ptr<ProgramArguments> parsed(Parse({}));
    EXPECT_EQ(parsed->SetSwitch('x', "value"), 0);
    EXPECT_EQ(parsed->SetSwitch('c', "a.cfg"), 1);
    EXPECT_EQ(std::string(parsed->GetSwitch('c').Text()), "a.cfg");
    EXPECT_EQ(parsed->SetSwitch('c'), 1);
    EXPECT_EQ(std::string(parsed->GetSwitch('c').Text()), "set");
    EXPECT_EQ(parsed->AddArgument("deck.nec"), 1);
    EXPECT_EQ(parsed->ArgumentCount(), 1);
    EXPECT_EQ(std::string(parsed->GetArgument(1).Text()), "deck.nec");
}

TEST(ProgramArguments, SwitchLetterWithoutParameterFlagIsFatal) {
    ExpectFatalError([] { delete Parse({}, "cx"); }, "ProgramArguments",
                     "Must set whether or not switch takes parameter");
}

}  // namespace
