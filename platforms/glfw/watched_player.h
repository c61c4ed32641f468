// A playback someone watches in a window (the desktop's --replay FILE, the
// browser's ?replay=URL): the keys, mouse and touches that arrive outside the
// recorded deliveries are the watcher's, not the recording's, and only a key
// that ends the playback means something: the program then ends at once,
// status 0, no verdict.
#pragma once

#include "host/key_space.h"
#include "host/qv.h"
#include "replay/replay_play.h"

class WatchedPlayer : public ReplayPlayer {
public:
    using ReplayPlayer::ReplayPlayer;

    void KeyEvent(int kind, int data) override {
        if (Delivering()) {
            ReplayPlayer::KeyEvent(kind, data);
        } else if (kind == kKeyDownEvent && EndsPlayback(data)) {
            SetQuitObserver(nullptr);
            QuitProcess(0);
        }
    }
    void MouseEvent(int kind, int button, float x, float y) override {
        if (Delivering()) ReplayPlayer::MouseEvent(kind, button, x, y);
    }
    void TouchEvent(int kind, int finger, float x, float y) override {
        if (Delivering()) ReplayPlayer::TouchEvent(kind, finger, x, y);
    }
    void MotionEvent(int kind, int data, float x, float y, float z) override {
        if (Delivering()) ReplayPlayer::MotionEvent(kind, data, x, y, z);
    }

protected:
    // F4 and closing the window.
    virtual bool EndsPlayback(int key) const { return key == VirtualKey::f4 || key == kCloseKey; }
};
