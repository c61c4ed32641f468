// zentrove-verify: checks a recorded run without a window, OpenGL or OpenAL.
// It is the game with the replay system and the headless devices, nothing
// else: it links no GLFW, libGL or OpenAL, so it builds wherever a C++
// compiler does (the browser's toolchain for Node, other CPUs).
//
//   zentrove-verify run.ztr [DATA_DIR]   # the line and status of `zentrove --replay run.ztr --headless`
//
// The data folder is data/ beside the program unless given (under Node, the
// script's pre-js names the one beside the script: platforms/web/verify_node.js).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "replay/replay_headless.h"
#include "shell/myapp.h"
#include "shell/state_digest.h"

namespace {

// The folder of the program itself (an installed link to it still finds its
// data), or of argv[0] where the system cannot say.
std::string ProgramDataFolder(const char* argv0) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) program = std::filesystem::absolute(argv0, error);
    return (program.parent_path() / "data").string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        fputs("usage: zentrove-verify FILE [DATA_DIR]\n"
              "Plays the recorded run in FILE headless and prints the verdict of\n"
              "`zentrove --replay FILE --headless`; exits 0 (ok), 1 (diverged) or 2 (not playable).\n",
              stderr);
        return 2;
    }
    std::string folder = argc == 3 ? argv[2] : ProgramDataFolder(argv[0]);
    return MainHeadlessReplay(argv[1], folder, StartMyApp, GameReplayProbe());
}
