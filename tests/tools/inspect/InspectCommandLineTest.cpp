// spinwright-inspect's own command line, run as a user runs it: --help and --version, help for
// each command (every command the usage lists has one), and one-line refusals with status 2.

#include "tests/support/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace spw::test {
namespace {

// The command names in the usage that --help prints, in its order.
std::vector<std::string> listedCommands(const std::string& usage) {
    std::vector<std::string> names;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "  spinwright-inspect ";
        if (!line.starts_with(prefix))
            continue;
        const std::string name =
            line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
        if (name != "help" && !name.starts_with('-'))
            names.push_back(name);
    }
    return names;
}

TEST(InspectCommandLine, HelpAndVersionAnswerOnStandardOutput) {
    const Streams help = runWithoutDesktop({SPW_INSPECT_TOOL, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("\nusage:\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("  spinwright-inspect help COMMAND\n"), std::string::npos);
    EXPECT_NE(help.out.find("The manual page says more: man spinwright-inspect\n"),
              std::string::npos)
        << help.out;
    EXPECT_EQ(help.err, "");
    for (const char* word : {"-h", "help"})
        EXPECT_EQ(runWithoutDesktop({SPW_INSPECT_TOOL, word}).out, help.out) << word;
    // Without arguments: the same usage, as an error.
    const Streams none = runWithoutDesktop({SPW_INSPECT_TOOL});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, help.out);

    for (const char* word : {"--version", "-v"}) {
        const Streams version = runWithoutDesktop({SPW_INSPECT_TOOL, word});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, "spinwright-inspect " SPW_VERSION "\n");
    }
}

TEST(InspectCommandLine, EveryListedCommandHasItsHelp) {
    const std::string usage = runWithoutDesktop({SPW_INSPECT_TOOL, "--help"}).out;
    const std::vector<std::string> names = listedCommands(usage);
    for (const char* expected : {"find", "read", "step", "pack", "why"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string& name : names) {
        const Streams help = runWithoutDesktop({SPW_INSPECT_TOOL, "help", name});
        EXPECT_EQ(help.status, 0) << name;
        // Its usage line as --help shows it, then a description.
        const std::size_t at = usage.find("  spinwright-inspect " + name + " ");
        ASSERT_NE(at, std::string::npos);
        const std::string usageLine = usage.substr(at + 2, usage.find('\n', at) - at - 2);
        EXPECT_TRUE(help.out.starts_with("usage: " + usageLine + "\n\n")) << help.out;
        EXPECT_GT(help.out.size(), usageLine.size() + 40) << name << " has no description";
        // --help says under each usage line what the command does.
        const std::string description = help.out.substr(usageLine.size() + 9);
        const std::string firstLine = description.substr(0, description.find('\n'));
        EXPECT_EQ(usage.substr(usage.find('\n', at) + 1, firstLine.size() + 7),
                  "      " + firstLine + "\n")
            << name;
        EXPECT_EQ(runWithoutDesktop({SPW_INSPECT_TOOL, name, "--help"}).out, help.out) << name;
    }
}

TEST(InspectCommandLine, ABadCommandLineIsRefusedWithOneLine) {
    struct Case {
        std::vector<std::string> words;
        std::string said;
    };
    const Case cases[] = {
        {{"--frobnicate"},
         "spinwright-inspect: unknown option '--frobnicate' (spinwright-inspect --help lists the "
         "commands)\n"},
        {{"frobnicate"},
         "spinwright-inspect: unknown command 'frobnicate' (spinwright-inspect --help lists "
         "them)\n"},
        {{"help", "frobnicate"},
         "spinwright-inspect: unknown command 'frobnicate' (spinwright-inspect --help lists "
         "them)\n"},
        {{"help", "find", "read"}, "spinwright-inspect help: takes one command name\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {SPW_INSPECT_TOOL};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const Streams s = runWithoutDesktop(words);
        EXPECT_EQ(s.status, 2) << c.said;
        EXPECT_EQ(s.err, c.said);
        EXPECT_EQ(s.out, "");
    }
}

} // namespace
} // namespace spw::test
