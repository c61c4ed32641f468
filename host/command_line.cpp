#include "host/command_line.h"

#include <getopt.h>

#include <cstring>
#include <utility>
#include <vector>

#ifndef ZT_VERSION
#error "ZT_VERSION (the project's version) must be defined by the build"
#endif

namespace {

// Values of the long options; above any character so none is taken for a short option.
enum OptionId { kHelp = 'h', kVersion = 256, kFullscreen, kWindowed, kRecord, kReplay, kHeadless };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"windowed", no_argument, nullptr, kWindowed},
    {"record", required_argument, nullptr, kRecord},
    {"replay", required_argument, nullptr, kReplay},
    {"headless", no_argument, nullptr, kHeadless},
    {nullptr, 0, nullptr, 0},
};

// Leading ':' makes a missing argument come back as ':' rather than '?'.
constexpr char kShortOptions[] = ":h";

CommandLine Finish(CommandLine line, CommandLine::Action action, std::string output) {
    line.action = action;
    line.exitStatus = 0;
    line.output = std::move(output);
    return line;
}

// The problem quotes what was typed; control characters in it would break
// the one line or steer the terminal, so they show as '?'.
CommandLine UsageError(CommandLine line, std::string problem) {
    for (char& c : problem)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    line.action = CommandLine::Action::usageError;
    line.exitStatus = 2;
    line.errorOutput = "zentrove: " + problem + "\nTry 'zentrove --help'.\n";
    return line;
}

const char* LongName(int id) {
    for (const option& entry : kOptions)
        if (entry.name && entry.val == id) return entry.name;
    return "";
}

// "--name" or "--name=value" -> "name".
std::string LongNameTyped(const char* argument) {
    std::string name(argument + 2);
    return name.substr(0, name.find('='));
}

int LongOptionsStartingWith(const std::string& prefix) {
    int count = 0;
    for (const option& entry : kOptions)
        if (entry.name && std::strncmp(entry.name, prefix.c_str(), prefix.size()) == 0) count += 1;
    return count;
}

// What getopt_long refused, worded as the GNU tools word it. getopt reports
// a known option in optopt (a short one as its character) and leaves 0 there
// for a long option it does not know, whose word it has then stepped past.
std::string RefusedOption(int knownId, const char* longWord) {
    if (knownId == 0) {
        std::string typed = LongNameTyped(longWord);
        if (LongOptionsStartingWith(typed) > 1) return "option '--" + typed + "' is ambiguous";
        return "unrecognized option '--" + typed + "'";
    }
    if (knownId == kHelp || knownId >= kVersion)
        return "option '--" + std::string(LongName(knownId)) + "' doesn't allow an argument";
    return std::string("invalid option -- '") + char(knownId) + "'";
}

// Rules between options, checked once all are read.
const char* ConflictIn(const CommandLine& line) {
    if (!line.recordPath.empty() && !line.replayPath.empty())
        return "options '--record' and '--replay' cannot be used together";
    if (line.headless && line.replayPath.empty()) return "option '--headless' requires '--replay'";
    return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
    // getopt_long reorders the array it reads, so it reads a copy.
    std::vector<char*> words(argv, argv + argc);
    words.push_back(nullptr);
    CommandLine line;
    opterr = 0;  // the messages are ours
    optind = 0;  // 0, not 1: glibc then forgets any earlier parse completely
    for (;;) {
        int id = getopt_long(argc, words.data(), kShortOptions, kOptions, nullptr);
        if (id == -1) break;
        switch (id) {
            case kHelp: return Finish(line, CommandLine::Action::printHelp, UsageText());
            case kVersion: return Finish(line, CommandLine::Action::printVersion, VersionText());
            case kFullscreen: line.fullscreen = true; break;
            case kWindowed: line.fullscreen = false; break;
            case kHeadless: line.headless = true; break;
            case kRecord:
            case kReplay:
                if (*optarg == '\0')
                    return UsageError(line, "option '--" + std::string(LongName(id)) + "' requires a file name");
                (id == kRecord ? line.recordPath : line.replayPath) = optarg;
                break;
            case ':':  // only long options take an argument
                return UsageError(line, "option '--" + std::string(LongName(optopt)) + "' requires an argument");
            default: return UsageError(line, RefusedOption(optopt, words[optind - 1]));
        }
    }
    if (optind < argc) return UsageError(line, "unexpected argument '" + std::string(words[optind]) + "'");
    if (const char* conflict = ConflictIn(line)) return UsageError(line, conflict);
    return line;
}

std::string UsageText() {
    return "Usage: zentrove [OPTION]...\n"
           "Play Zentrove, an arcade game in a circular arena.\n"
           "\n"
           "  --fullscreen     open the game full screen at the desktop's size\n"
           "  --windowed       open the game in a 640 x 480 window (the default)\n"
           "  --record FILE    record the game's input into FILE\n"
           "  --replay FILE    play back the input recorded in FILE\n"
           "  --headless       with --replay: run without a window or sound\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "While playing, F11 or the options screen switch between window and full screen.\n"
           "\n"
           "Settings and scores are kept in the file .tarvikstate in the directory the\n"
           "game is started from. The installed 'zentrove' command starts the game in\n"
           "$XDG_STATE_HOME/zentrove, by default ~/.local/state/zentrove.\n";
}

std::string VersionText() { return "zentrove " ZT_VERSION "\n"; }
