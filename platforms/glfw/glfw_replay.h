// Recording and watching a run through the GLFW host.
//
//   return MainRecording(line, "run.ztr", createApp, probe);   // play and record
//   return MainWindowedReplay(line, "run.ztr", createApp, probe);  // watch it at normal speed
//   return MainWindowedReplay(line, "run.ztr", createApp, probe, {.normalSpeed = false});  // flat out
#pragma once

#include <string>

#include "host/command_line.h"
#include "platforms/glfw/qvglfwgame.h"
#include "replay/replay_headless.h"

// The data folder beside the executable.
std::string ExecutableDataFolder();

// How a playback in a window runs: at normal speed for a watcher, or as fast
// as frames can be drawn for the frame-rate benchmark, which also hears of
// every frame shown and of the end (before the verdict line).
struct WindowedReplayOptions {
    bool normalSpeed = true;
    void (*afterSwap)() = nullptr;
    void (*atEnd)(const ReplayVerdict& verdict) = nullptr;
};

// What the platform's start-up makes in place of the App: createApp's App on a
// playback of path in the window (nullptr, with the problem on standard error,
// for a file that cannot be played), or on a recorder of the run into path.
using AppFactory = void (*)();
AppFactory WindowedReplayApp(const std::string& path, AppFactory createApp, const ReplayProbe& probe,
                             const WindowedReplayOptions& options = {});
AppFactory RecordingApp(const std::string& path, AppFactory createApp, const ReplayProbe& probe);

// Plays path back in a window through the GLFW host, with sound; the
// player's input is ignored but F4 and closing the window, which end it (exit
// status 0, no verdict). At the end of the file the verdict line is printed
// and the process ends with its exit status; a file that cannot be played
// ends it with status 2 before anything opens.
inline int MainWindowedReplay(const CommandLine& line, const std::string& path, AppFactory createApp,
                              const ReplayProbe& probe, const WindowedReplayOptions& options = {}) {
    AppFactory app = WindowedReplayApp(path, createApp, probe, options);
    return app ? QvTarvikGame::MainWith(line, app) : 2;
}

// The normal start-up with the run recorded into path; a file that cannot be
// created ends the program with status 2 before any window opens.
inline int MainRecording(const CommandLine& line, const std::string& path, AppFactory createApp,
                         const ReplayProbe& probe) {
    return QvTarvikGame::MainWith(line, RecordingApp(path, createApp, probe));
}
