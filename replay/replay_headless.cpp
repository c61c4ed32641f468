#include "replay/replay_headless.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/silent_audio.h"
#include "graphics/gl_api.h"
#include "graphics/headless_graphics.h"
#include "application/application.h"
#include "formats/file_read.h"
#include "system/system_files.h"
#include "host/qv.h"

namespace {

void ReleaseApp() {
    GameDelegate* delegate = app::_delegate;
    delete app::_app;
    ReleaseDelegate(delegate);
}

}  // namespace

// The verdict line on standard output, or a damaged file's problem on
// standard error; returns the exit status.
int ReportReplayVerdict(const std::string& path, const ReplayVerdict& verdict) {
    if (verdict.outcome == ReplayVerdict::Outcome::badFile) {
        fprintf(stderr, "zentrove: %s: %s\n", path.c_str(), verdict.problem.c_str());
    } else {
        printf("%s\n", verdict.Line().c_str());
    }
    if (verdict.cutShort) fprintf(stderr, "zentrove: %s: ends without its trailer; played what was whole\n", path.c_str());
    fflush(stdout);
    return verdict.ExitStatus();
}

bool ReadReplayFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* problem) {
    FILE* file = sysfiles::Open(path, "rb");
    if (!file) {
        *problem = std::string("cannot open: ") + strerror(errno);
        return false;
    }
    const FileRead read = ReadWholeFile(file, bytes, kReplayMaxFileBytes);
    fclose(file);
    if (read == FileRead::tooLarge) *problem = "too large to be a replay";
    if (read == FileRead::failed) *problem = "cannot be read";
    return read == FileRead::whole;
}

namespace {

// One playback on a headless game. A verdict other than a clean "ok" also
// says whether a picture taken on its header's word turns out damaged.
ReplayVerdict PlayHeadlessOnce(ReplayPlayer& player, void (*createApp)(), const ReplayProbe& probe,
                               HeadlessGraphics::Pictures pictures, bool* misledByPicture) {
    QvGame* previous = QvGame::_game;
    QvGame::_game = &player;
    glapi::UseRecorder(nullptr);
    qvInit();
    createApp();
    auto* graphics = new HeadlessGraphics(pictures);
    app::_delegate->graphics = graphics;
    app::_delegate->audio = new SilentAudio();
    ReplayVerdict verdict = player.Play(probe);
    const bool clean = verdict.outcome == ReplayVerdict::Outcome::ok && !verdict.cutShort;
    *misledByPicture = !clean && !graphics->TrustedPicturesDecode();
    ReleaseApp();
    QvGame::_game = previous;
    qvInit();
    return verdict;
}

}  // namespace

// Sizes from the pictures' headers spare decoding them, and give the game
// exactly the state a decode would, but for a picture whose compressed pixels
// are damaged: a real run leaves its bank empty. That can only show as a
// verdict other than "ok" (the digests cover which banks are loaded), so then
// the pictures are checked, and when one is damaged the run is played again
// with every picture decoded.
ReplayVerdict PlayReplayHeadless(ReplayPlayer& player, void (*createApp)(), const ReplayProbe& probe) {
    bool misled = false;
    ReplayVerdict verdict =
        PlayHeadlessOnce(player, createApp, probe, HeadlessGraphics::Pictures::fromHeader, &misled);
    if (!misled) return verdict;
    player.Rewind();
    return PlayHeadlessOnce(player, createApp, probe, HeadlessGraphics::Pictures::decoded, &misled);
}

int MainHeadlessReplay(const std::string& path, const std::string& folder, void (*createApp)(),
                       const ReplayProbe& probe) {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!ReadReplayFile(path, &bytes, &problem)) {
        fprintf(stderr, "zentrove: %s: %s\n", path.c_str(), problem.c_str());
        return 2;
    }
    ReplayPlayer player(bytes.data(), bytes.size(), folder);
    if (!player.Open(DataFingerprint(folder))) {
        fprintf(stderr, "zentrove: %s: %s\n", path.c_str(), player.Verdict().problem.c_str());
        return 2;
    }
    // The game's log lines would bury the verdict; they go nowhere. (Not by
    // pointing standard output elsewhere: Node's file system cannot put it back.)
    qvPrintSilenced = true;
    ReplayVerdict verdict = PlayReplayHeadless(player, createApp, probe);
    qvPrintSilenced = false;
    return ReportReplayVerdict(path, verdict);
}

