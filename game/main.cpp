// The program's entry: the GLFW host's start-up with the game's own. After
// the host's globals, the framework's modules and the game's globals take
// their start values, then MyApp is made, whose App base registers with the
// host. --record, --replay and --replay --headless take the replays' ways in
// instead; everything else on the command line the host answers.
#include "host/application.h"
#include "host/command_line.h"
#include "host/qvglfwgame.h"
#include "host/replay_main.h"
#include "shell/myapp.h"
#include "shell/state_digest.h"

int QvTarvikGame::Main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__  // a page has no command line to record or replay from
    CommandLine line = ParseCommandLine(argc, argv);
    if (line.action == CommandLine::Action::play) {
        if (!line.replayPath.empty() && line.headless) {
            return MainHeadlessReplay(line.replayPath, StartMyApp, GameReplayProbe());
        }
        if (!line.replayPath.empty()) return MainWindowedReplay(argc, argv, line.replayPath, StartMyApp, GameReplayProbe());
        if (!line.recordPath.empty()) return MainRecording(argc, argv, line.recordPath, StartMyApp, GameReplayProbe());
    }
#endif
    return MainWith(argc, argv, StartMyApp);
}

int main(int argc, char** argv) { return QvTarvikGame::Main(argc, argv); }
