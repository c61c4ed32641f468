// The program's entry: the platform's start-up with the game's own. After
// the host's globals, the framework's modules and the game's globals take
// their start values, then MyApp is made, whose App base registers with the
// host. --record, --replay and --replay --headless take the replays' ways in
// instead; everything else on the command line the platform answers. The
// command line is read once, here.
#include "application/application.h"
#include "host/command_line.h"
#include "platforms/glfw/glfw_replay.h"
#include "platforms/glfw/qvglfwgame.h"
#include "replay/replay_headless.h"
#include "shell/myapp.h"
#include "shell/state_digest.h"

int QvTarvikGame::Main(int argc, char** argv) {
    CommandLine line = ParseCommandLine(argc, argv);
    if (line.action == CommandLine::Action::play) {
        if (!line.replayPath.empty() && line.headless) {
            return MainHeadlessReplay(line.replayPath, ExecutableDataFolder(), StartMyApp, GameReplayProbe());
        }
        if (!line.replayPath.empty()) return MainWindowedReplay(line, line.replayPath, StartMyApp, GameReplayProbe());
        if (!line.recordPath.empty()) return MainRecording(line, line.recordPath, StartMyApp, GameReplayProbe());
    }
    return MainWith(line, StartMyApp);
}

int main(int argc, char** argv) { return QvTarvikGame::Main(argc, argv); }
