// Recording a run: a stand-in host placed between the game and the real host
// that writes down everything the host hands the game, in the order handed.
//
//   ReplayRecorder recorder;
//   recorder.Start(host, "run.ztr", probe, dataFolder);  // before qvInit and the App
//   qvInit();  new MyApp();  host->Run();                // play as always
//   recorder.Finish(false, 0);                            // or at a quit, by itself
//
// Start makes the recorder QvGame::_game, so the game and the devices ask it
// for the clock, the window size, joysticks and the saved state; it asks the
// real host and notes the answers. The App's delegate is wrapped the same
// way, so every delivery the real host makes after its guards (start, tick,
// frame, suspend, resume, each input event) is noted with the answers given
// while it ran. Every 600 ticks the game's digest is noted as a checkpoint; a
// quit of the process ends the file with its trailer.
//
// The recorder's buffers are made by Start; it allocates nothing per tick and
// writes each delivery's record with one write(2) as it ends.
#pragma once

#include <string>

#include "host/forwarding_host.h"
#include "formats/replay_file.h"
#include "replay/replay_session.h"

class ReplayRecorder : public ForwardingHost {
public:
    ReplayRecorder();
    ~ReplayRecorder() override;

    // Begins recording host's run into path (false: cannot create the file,
    // and nothing changes). The state text the game will load is read now.
    bool Start(QvGame* host, const std::string& path, const ReplayProbe& probe, const std::string& dataFolder);
    // The same with the data fingerprint given: a platform that holds only
    // part of the data folder (the browser's) is told the whole folder's.
    bool Start(QvGame* host, const std::string& path, const ReplayProbe& probe, uint64_t fingerprint);
    // The same into memory (Bytes()), for tests.
    void StartInMemory(QvGame* host, const ReplayProbe& probe, uint64_t fingerprint);
    // Writes the trailer and stops; quit: the game ended the process inside
    // the delivery now running.
    void Finish(bool quit, int exitStatus);
    const std::string& Bytes() const { return writer.Memory(); }
    int64_t Ticks() const { return ticks; }
    bool Recording() const { return writer.IsOpen(); }

    // The stand-in host: these answers are noted; every other call passes
    // through to the real host (ForwardingHost).
    void SetDelegate(QvGameDelegate* delegate) override;
    QvGameDelegate* Delegate() override;
    int Millisecs() override;
    String LoadState() override;
    bool PollJoystick(int unit, float* joyX, float* joyY, float* joyZ, bool* buttons) override;
    int GetDeviceWidth() override;
    int GetDeviceHeight() override;
    bool IsWindowFullscreen() override;
    void SetDeviceWindow(int width, int height, int flags) override;

    // Deliveries, from the wrapped delegate: notes the record around call.
    template <typename Call>
    void Deliver(ReplayKind kind, const ReplayEvent* event, Call call) {
        if (!Enter(kind, event)) {
            call();
            return;
        }
        call();
        Leave();
    }

private:
    class DeliveryTap;

    void Install(QvGame* host, const ReplayProbe& newProbe);
    // False for a delivery nested in another (noted inside it, or not at all).
    bool Enter(ReplayKind kind, const ReplayEvent* event);
    void Leave();
    static void OnQuit(int status);

    DeliveryTap* wrapper;
    ReplayWriter writer;
    ReplayProbe probe;
    ReplayRecord* current = nullptr;  // the delivery running, null between deliveries
    bool inReopen = false;
    int32_t width = 0, height = 0;     // sampled as each delivery starts
    bool fullscreen = false;           // the same, and after each reopening
    int64_t ticks = 0;
    String initialState;
    bool initialStateGiven = false;
};
