// Playing a run back: a host of its own that makes the recorded deliveries
// again and answers the game from the file, then judges the result.
//
//   ReplayPlayer player(bytes.data(), bytes.size(), dataFolder);
//   if (!player.Open()) fputs(player.Verdict().problem.c_str(), stderr);   // exit 2
//   QvGame::_game = &player;  qvInit();  new MyApp();                     // the game as always
//   ReplayVerdict verdict = player.Play(probe);
//   puts(verdict.Line().c_str());            // "replay ok: ..." or "replay diverged at tick N"
//
// The player makes each delivery (start, tick, frame, suspend, resume, input
// event) through the host's own guards, in the recorded order, and answers the
// clock, the window size, joysticks and the key releases of a window reopening
// from the record of the delivery running. The saved state starts as the
// recorded text; saves stay in memory and never reach a file. After every
// 600th tick the game's digest must equal the recorded one; the first that
// does not, or a run that stops following the record (another number of clock
// readings, a question the record cannot answer such as the date, a quit at
// another moment), is the divergence. A quit by the game is caught (the
// process goes on) and compared with the trailer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/qvgame.h"
#include "formats/replay_file.h"
#include "replay/replay_session.h"

struct ReplayVerdict {
    enum class Outcome { ok, diverged, badFile };
    Outcome outcome = Outcome::ok;
    int64_t ticks = 0;
    int32_t score = 0;
    uint64_t digest = 0;
    int64_t divergedTick = 0;
    bool cutShort = false;   // the file ends without its trailer
    std::string problem;     // for badFile: what is wrong with the file

    // The one line a headless playback prints.
    std::string Line() const;
    // 0 ok, 1 diverged, 2 bad file.
    int ExitStatus() const;
};

class ReplayPlayer : public QvGame {
public:
    // bytes must outlive the player. dataFolder is where tarvik://data/ leads.
    ReplayPlayer(const uint8_t* bytes, size_t size, std::string dataFolder);
    ~ReplayPlayer() override;

    // Reads and checks the header: format and game version, and the data
    // fingerprint when expectedFingerprint is not 0. False: Verdict() says why.
    bool Open(uint64_t expectedFingerprint = 0);
    const ReplayHeader& Header() const { return header; }
    // Back to the start of the file, as Open left it, for another playback
    // (the hooks stay). Only after a successful Open.
    void Rewind();

    // Plays to the end or the first divergence.
    ReplayVerdict Play(const ReplayProbe& probe);
    // The same in steps, for a host that may not block (the browser plays a
    // few ticks per animation frame):
    //   player.Begin(probe);  while (player.PlayTick()) { ... }  player.Verdict();
    void Begin(const ReplayProbe& probe);
    // Plays the records up to and including the next tick's delivery; false
    // once the verdict is in.
    bool PlayTick();
    // Runs after each tick's delivery (tests change the game here on purpose).
    std::function<void(int64_t tick)> afterTick;
    // Runs after each frame's delivery (a window's playback swaps and paces here).
    std::function<void()> afterFrame;
    const ReplayVerdict& Verdict() const { return verdict; }
    // Ticks delivered so far, the one running included.
    int64_t Tick() const { return ticks; }
    // True while a recorded delivery is being made (events from anywhere
    // else are not the recording's).
    bool Delivering() const { return delivering; }
    // The saved text as the game last saved it (in memory only).
    const String& SavedText() const { return savedText; }

    // The host the game sees.
    int Millisecs() override;
    int GetDeviceWidth() override { return width; }
    int GetDeviceHeight() override { return height; }
    bool IsWindowFullscreen() override { return fullscreen; }
    bool PollJoystick(int unit, float* joyX, float* joyY, float* joyZ, bool* buttons) override;
    void SetDeviceWindow(int width, int height, int flags) override;
    int SaveState(const String& text) override;
    String LoadState() override { return savedText; }
    String PathToFilePath(const String& path) override;
    void OpenUrl(const String&) override {}
    // A replay holds no date: the answer is all zeros, and a game that asks
    // inside a delivery has left what the record can answer.
    void GetDate(int* date, int length) override;

private:
    // Makes one recorded delivery; false once the game quit inside it.
    bool Deliver(const ReplayRecord& record);
    void DeliverEvent(const ReplayEvent& event);
    void CheckDeliveryUsedAnswers();
    bool Diverged(int64_t tick);
    bool Finish(const ReplayRecord& trailer, bool quit, int status);
    // The verdict of a playback that stopped undecided (the file's end or a fault).
    void Conclude(bool decided);
    void ResetPlayState();
    static void OnQuit(int status);

    const uint8_t* bytes;
    size_t size;
    ReplayReader reader;
    ReplayHeader header;
    std::string dataFolder;
    ReplayRecord* record;       // the delivery being made
    ReplayJoystick* joystick;   // the joystick answers in force
    ReplayVerdict verdict;
    ReplayProbe probe;
    String savedText;
    int32_t width = 0, height = 0;
    bool fullscreen = false;
    int runIndex = 0;
    uint32_t runUsed = 0;
    int32_t lastClock = 0;
    int pollIndex = 0;
    int reopenIndex = 0;
    bool offTrack = false;  // the game stopped asking what the record answers
    bool delivering = false;
    bool concluded = false;
    int64_t ticks = 0;
    int quitStatus = 0;
    uint64_t quitDigest = 0;
    int32_t quitScore = 0;
};
