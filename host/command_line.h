// The program's command line, read before anything else starts: no window,
// no sound device and no state file are touched until it says to play.
//
//   CommandLine line = ParseCommandLine(argc, argv);
//   if (line.action != CommandLine::Action::play) {
//       fputs(line.output.c_str(), stdout);        // --help, --version
//       fputs(line.errorOutput.c_str(), stderr);   // a usage error and the hint
//       return line.exitStatus;
//   }
//   host->SetCommandLine(line);  // kept by the host: line.fullscreen chooses the first window
//
// Parsing is pure: it prints nothing and never exits, so the caller decides
// and tests can run it over a table of command lines.
#pragma once

#include <string>

struct CommandLine {
    enum class Action { play, printHelp, printVersion, usageError };

    Action action = Action::play;
    int exitStatus = 0;       // for every action but play: 0, or 2 after a usage error
    std::string output;       // text for standard output (help, version)
    std::string errorOutput;  // text for standard error (the problem, then the hint)

    bool fullscreen = false;  // the first window opens full screen
    std::string recordPath;   // --record FILE: write the run's input to FILE
    std::string replayPath;   // --replay FILE: play back the input in FILE
    bool headless = false;    // --headless: replay without a window or sound
};

CommandLine ParseCommandLine(int argc, char** argv);

// The --help text and the --version line, each ending in a newline.
std::string UsageText();
std::string VersionText();
