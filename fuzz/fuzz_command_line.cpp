// libFuzzer harness for the command line: the input split at zero bytes into
// at most 16 words after the program's name. Checks, besides memory safety:
// - playing leaves nothing to print and status 0, and its record and replay
//   settings obey the rules (not both, --headless only with --replay, no
//   empty file name);
// - help and the version print exactly their texts with status 0;
// - a usage error is status 2 and exactly two lines on standard error: the
//   problem after "zentrove: ", then the hint, with no control character;
// - parsing the same words again gives the same answer (getopt's state is
//   reset between parses).
//
// fuzz-sources:
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The parser with a version of its own: the build passes the real one.
#define ZT_VERSION "0.0.0"
#include "host/command_line.cpp"

namespace {

void Check(bool condition) {
    if (!condition) abort();
}

bool SameAnswer(const CommandLine& a, const CommandLine& b) {
    return a.action == b.action && a.exitStatus == b.exitStatus && a.output == b.output &&
           a.errorOutput == b.errorOutput && a.fullscreen == b.fullscreen && a.recordPath == b.recordPath &&
           a.replayPath == b.replayPath && a.headless == b.headless;
}

void CheckUsageError(const CommandLine& line) {
    const std::string hint = "\nTry 'zentrove --help'.\n";
    const std::string& text = line.errorOutput;
    Check(line.exitStatus == 2 && line.output.empty());
    Check(text.rfind("zentrove: ", 0) == 0);
    Check(text.size() > hint.size() && text.compare(text.size() - hint.size(), hint.size(), hint) == 0);
    int newlines = 0;
    for (char c : text) {
        if (c == '\n') newlines += 1;
        Check(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f));
    }
    Check(newlines == 2);
}

void CheckAnswer(const CommandLine& line) {
    switch (line.action) {
        case CommandLine::Action::play:
            Check(line.exitStatus == 0 && line.output.empty() && line.errorOutput.empty());
            Check(line.recordPath.empty() || line.replayPath.empty());
            Check(!line.headless || !line.replayPath.empty());
            break;
        case CommandLine::Action::printHelp:
            Check(line.exitStatus == 0 && line.output == UsageText() && line.errorOutput.empty());
            break;
        case CommandLine::Action::printVersion:
            Check(line.exitStatus == 0 && line.output == VersionText() && line.errorOutput.empty());
            break;
        case CommandLine::Action::usageError: CheckUsageError(line); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words = {"zentrove"};
    std::string word;
    for (size_t i = 0; i < size && words.size() < 17; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    if (words.size() < 17 && size > 0) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());
    CommandLine first = ParseCommandLine(argc, argv.data());
    CheckAnswer(first);
    Check(SameAnswer(first, ParseCommandLine(argc, argv.data())));
    return 0;
}
