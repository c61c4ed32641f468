// The program's ways into recording and playing back, and a headless playback
// that tests, the soak test and benchmarks run in their own process.
//
//   return MainRecording(argc, argv, "run.ztr", createApp, probe);   // play and record
//   return MainHeadlessReplay("run.ztr", createApp, probe);          // prints one line; 0, 1 or 2
//   return MainWindowedReplay(argc, argv, "run.ztr", createApp, probe);  // watch it at normal speed
//   return MainWindowedReplay(argc, argv, "run.ztr", createApp, probe, {.normalSpeed = false});  // flat out
//
//   std::vector<uint8_t> bytes;  std::string problem;
//   if (ReadReplayFile(path, &bytes, &problem)) {
//       ReplayPlayer player(bytes.data(), bytes.size(), dataFolder);
//       if (player.Open()) verdict = PlayReplayHeadless(player, createApp, probe);
//   }
//
// A headless playback needs no window system and no sound device: OpenGL
// calls go nowhere, the audio device is silent, pictures and effects are
// still decoded (their sizes and presence are part of the game's state).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/replay_play.h"
#include "host/replay_session.h"

// Reads a whole replay file (at most kReplayMaxFileBytes); false with the problem.
bool ReadReplayFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* problem);

// Makes the App with createApp on player's host, plays, and takes the App and
// its devices down again. The player must be open.
ReplayVerdict PlayReplayHeadless(ReplayPlayer& player, void (*createApp)(), const ReplayProbe& probe);

// The data folder beside the executable.
std::string ExecutableDataFolder();

// The whole headless playback of a process: the game's own output is
// silenced, the verdict line goes to standard output (a bad file's problem to
// standard error); returns the exit status.
int MainHeadlessReplay(const std::string& path, void (*createApp)(), const ReplayProbe& probe);

// How a playback in a window runs: at normal speed for a watcher, or as fast
// as frames can be drawn for the frame-rate benchmark, which also hears of
// every frame shown and of the end (before the verdict line).
struct WindowedReplayOptions {
    bool normalSpeed = true;
    void (*afterSwap)() = nullptr;
    void (*atEnd)(const ReplayVerdict& verdict) = nullptr;
};

// Plays path back in a window through the GLFW host, with sound; the
// player's input is ignored but F4 and closing the window, which end it (exit
// status 0, no verdict). At the end of the file the verdict line is printed
// and the process ends with its exit status.
int MainWindowedReplay(int argc, char** argv, const std::string& path, void (*createApp)(), const ReplayProbe& probe,
                       const WindowedReplayOptions& options = {});

// The normal start-up with the run recorded into path; a file that cannot be
// created ends the program with status 2 before any window opens.
int MainRecording(int argc, char** argv, const std::string& path, void (*createApp)(), const ReplayProbe& probe);
