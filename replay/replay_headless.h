// A headless playback: the program's way to check a recorded run, which
// tests, the soak test and benchmarks also run in their own process.
// (Recording and watching a run in a window: platforms/glfw/glfw_replay.h.)
//
//   return MainHeadlessReplay("run.ztr", dataFolder, createApp, probe);  // prints one line; 0, 1 or 2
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

#include "replay/replay_play.h"
#include "replay/replay_session.h"

// Reads a whole replay file (at most kReplayMaxFileBytes); false with the problem.
bool ReadReplayFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* problem);

// Makes the App with createApp on player's host, plays, and takes the App and
// its devices down again. The player must be open.
ReplayVerdict PlayReplayHeadless(ReplayPlayer& player, void (*createApp)(), const ReplayProbe& probe);

// The whole headless playback of a process: the game's own output is
// silenced, the verdict line goes to standard output (a bad file's problem to
// standard error); returns the exit status.
int MainHeadlessReplay(const std::string& path, const std::string& dataFolder, void (*createApp)(),
                       const ReplayProbe& probe);

// The verdict line on standard output, or a damaged file's problem on
// standard error; returns the exit status.
int ReportReplayVerdict(const std::string& path, const ReplayVerdict& verdict);

