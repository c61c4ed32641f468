// The command line: what each option, combination and mistake asks the program to do.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/command_line.h"

namespace {

using Action = CommandLine::Action;

// Builds a null-terminated argv with "zentrove" as argv[0]. Every word goes into the vector before
// any data() pointer is taken, because growing the vector afterwards could move the strings and
// leave argv dangling.
CommandLine Parse(std::initializer_list<const char*> arguments) {
    std::vector<std::string> words = {"zentrove"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(words.size()), argv.data());
}

// Every usage error is one line naming the program and the problem, followed by a hint line.
std::string Refusal(const std::string& problem) { return "zentrove: " + problem + "\nTry 'zentrove --help'.\n"; }

// record and replay are "" when the option is not given.
struct PlayCase {
    std::initializer_list<const char*> arguments;
    bool fullscreen;
    const char* record;
    const char* replay;
    bool headless;
};

// Options are read left to right, so the last of --fullscreen and --windowed wins, and so does the
// last --record. "--full" stands for the one option it begins. An option that needs an argument
// takes the next word even when it looks like an option, and "--" alone ends the options.
TEST(CommandLine, OptionsThatPlaySayHow) {
    const PlayCase cases[] = {
        {{}, false, "", "", false},
        {{"--fullscreen"}, true, "", "", false},
        {{"--windowed"}, false, "", "", false},
        {{"--fullscreen", "--windowed"}, false, "", "", false},  // the last one counts
        {{"--windowed", "--fullscreen"}, true, "", "", false},
        {{"--full"}, true, "", "", false},  // an unambiguous abbreviation
        {{"--record", "run.rec"}, false, "run.rec", "", false},
        {{"--record=run.rec", "--fullscreen"}, true, "run.rec", "", false},
        {{"--replay", "run.rec"}, false, "", "run.rec", false},
        {{"--replay", "run.rec", "--headless"}, false, "", "run.rec", true},
        {{"--headless", "--replay=a b.rec"}, false, "", "a b.rec", true},
        {{"--record", "--fullscreen"}, false, "--fullscreen", "", false},  // a required argument is taken as is
        {{"--record", "one", "--record", "two"}, false, "two", "", false},
        {{"--"}, false, "", "", false},
    };
    for (const PlayCase& c : cases) {
        CommandLine line = Parse(c.arguments);
        std::string name = ::testing::PrintToString(std::vector<std::string>(c.arguments.begin(), c.arguments.end()));
        // errorOutput is shown with the failure to tell why the line did not play.
        EXPECT_EQ(line.action, Action::play) << name << line.errorOutput;
        EXPECT_EQ(line.exitStatus, 0) << name;
        EXPECT_EQ(line.output, "") << name;
        EXPECT_EQ(line.errorOutput, "") << name;
        EXPECT_EQ(line.fullscreen, c.fullscreen) << name;
        EXPECT_EQ(line.recordPath, c.record) << name;
        EXPECT_EQ(line.replayPath, c.replay) << name;
        EXPECT_EQ(line.headless, c.headless) << name;
    }
}

struct StopCase {
    std::initializer_list<const char*> arguments;
    Action action;
    std::string errorOutput;  // for help and version: empty
};

// The first word that decides the action wins. "-hx" gives help because h comes before x in the
// cluster, while "-xh" is an error. Control characters in a reported word become '?', keeping the
// message on one line. Words after "--" are arguments, so a later "--help" is unexpected.
TEST(CommandLine, HelpVersionAndMistakesStopBeforeAnythingStarts) {
    const StopCase cases[] = {
        {{"--help"}, Action::printHelp, ""},
        {{"-h"}, Action::printHelp, ""},
        {{"--fullscreen", "--help"}, Action::printHelp, ""},
        {{"--help", "--bogus"}, Action::printHelp, ""},  // read in order: help comes first
        {{"--version"}, Action::printVersion, ""},
        {{"--vers"}, Action::printVersion, ""},
        {{"--version", "--help"}, Action::printVersion, ""},
        {{"--bogus"}, Action::usageError, Refusal("unrecognized option '--bogus'")},
        {{"--bogus=1"}, Action::usageError, Refusal("unrecognized option '--bogus'")},
        {{"--bogus", "--help"}, Action::usageError, Refusal("unrecognized option '--bogus'")},
        {{"level", "--bogus"}, Action::usageError, Refusal("unrecognized option '--bogus'")},
        {{"-x"}, Action::usageError, Refusal("invalid option -- 'x'")},
        {{"-hx"}, Action::printHelp, ""},
        {{"-xh"}, Action::usageError, Refusal("invalid option -- 'x'")},
        {{"--he"}, Action::usageError, Refusal("option '--he' is ambiguous")},  // --help or --headless
        {{"--help=yes"}, Action::usageError, Refusal("option '--help' doesn't allow an argument")},
        {{"--fullscreen=1"}, Action::usageError, Refusal("option '--fullscreen' doesn't allow an argument")},
        {{"--record"}, Action::usageError, Refusal("option '--record' requires an argument")},
        {{"--replay"}, Action::usageError, Refusal("option '--replay' requires an argument")},
        {{"--fullscreen", "--replay"}, Action::usageError, Refusal("option '--replay' requires an argument")},
        {{"--record="}, Action::usageError, Refusal("option '--record' requires a file name")},
        {{"--replay", ""}, Action::usageError, Refusal("option '--replay' requires a file name")},
        {{"level2"}, Action::usageError, Refusal("unexpected argument 'level2'")},
        {{"--bad\nname"}, Action::usageError, Refusal("unrecognized option '--bad?name'")},  // one line
        {{"\x1b]0;title\a"}, Action::usageError, Refusal("unexpected argument '?]0;title?'")},
        {{"-\x01"}, Action::usageError, Refusal("invalid option -- '?'")},
        {{"--", "--help"}, Action::usageError, Refusal("unexpected argument '--help'")},
        {{"--record", "a", "--replay", "b"}, Action::usageError,
         Refusal("options '--record' and '--replay' cannot be used together")},
        {{"--headless"}, Action::usageError, Refusal("option '--headless' requires '--replay'")},
        {{"--headless", "--record", "a"}, Action::usageError, Refusal("option '--headless' requires '--replay'")},
    };
    for (const StopCase& c : cases) {
        CommandLine line = Parse(c.arguments);
        std::string name = ::testing::PrintToString(std::vector<std::string>(c.arguments.begin(), c.arguments.end()));
        EXPECT_EQ(line.action, c.action) << name;
        EXPECT_EQ(line.errorOutput, c.errorOutput) << name;
        switch (c.action) {
            case Action::printHelp: EXPECT_EQ(line.output, UsageText()) << name; break;
            case Action::printVersion: EXPECT_EQ(line.output, VersionText()) << name; break;
            default: EXPECT_EQ(line.output, "") << name; break;
        }
        // Usage errors exit with 2; help and version exit with 0.
        EXPECT_EQ(line.exitStatus, c.action == Action::usageError ? 2 : 0) << name;
    }
}

TEST(CommandLine, ParsingTwiceGivesTheSameAnswer) {
    // getopt keeps state between calls; a parse must not inherit the last one's.
    EXPECT_EQ(Parse({"--record"}).action, Action::usageError);
    EXPECT_EQ(Parse({"--fullscreen"}).fullscreen, true);
    EXPECT_EQ(Parse({"-xh"}).action, Action::usageError);
    EXPECT_EQ(Parse({"-h"}).action, Action::printHelp);
}

// A non-option word placed before an option is where a permuting getopt would reorder argv. The
// checks compare pointers, so the caller's array must be left exactly as it was.
TEST(CommandLine, LeavesTheCallersArgumentsInOrder) {
    std::string words[] = {"zentrove", "stray", "--fullscreen"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
    ParseCommandLine(3, argv);
    EXPECT_EQ(argv[1], words[1].data());
    EXPECT_EQ(argv[2], words[2].data());
}

TEST(CommandLine, VersionIsTheProjectsVersion) {
    // Reads CMakeLists.txt under ZT_SOURCE_DIR and captures the digits and dots after
    // "project(zentrove VERSION ". The version text must be "zentrove", that number and a newline.
    std::ifstream file(std::string(ZT_SOURCE_DIR) + "/CMakeLists.txt");
    std::stringstream text;
    text << file.rdbuf();
    std::smatch match;
    std::string cmake = text.str();
    ASSERT_TRUE(std::regex_search(cmake, match, std::regex(R"(project\(zentrove VERSION ([0-9.]+))")));
    EXPECT_EQ(VersionText(), "zentrove " + match[1].str() + "\n");
}

TEST(CommandLine, HelpNamesEveryOptionAndWhereScoresAreKept) {
    std::string help = UsageText();
    for (const char* option : {"--fullscreen", "--windowed", "--record FILE", "--replay FILE", "--headless", "--help",
                               "--version", ".tarvikstate", "~/.local/state/zentrove"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // rfind from position 0 can match only at the start, so this checks that the help begins with
    // the usage line.
    EXPECT_EQ(help.rfind("Usage: zentrove", 0), 0u);
}

}  // namespace
