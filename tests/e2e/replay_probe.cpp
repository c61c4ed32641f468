// The real game, recording its run or playing a replay back headless, for the
// end-to-end replay test. It sits beside the game (build/), so it reads the
// same data folder; the game's own command line is not involved.
//
//   zentrove_replay_probe record FILE     # play in a window; F4 ends and closes FILE
//   zentrove_replay_probe replay FILE     # "replay ok: ..." and 0, 1 or 2
//   zentrove_replay_probe watch FILE      # played back in a window at normal speed
#include <cstring>

#include "host/command_line.h"
#include "platforms/glfw/glfw_replay.h"
#include "replay/replay_headless.h"
#include "shell/myapp.h"
#include "shell/state_digest.h"

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(1, argv);
    if (argc == 3 && strcmp(argv[1], "record") == 0) return MainRecording(line, argv[2], StartMyApp, GameReplayProbe());
    if (argc == 3 && strcmp(argv[1], "replay") == 0) {
        return MainHeadlessReplay(argv[2], ExecutableDataFolder(), StartMyApp, GameReplayProbe());
    }
    if (argc == 3 && strcmp(argv[1], "watch") == 0) return MainWindowedReplay(line, argv[2], StartMyApp, GameReplayProbe());
    return 2;
}
