// The start-up every GLFW platform shares; each platform's MainWith (in its
// own folder) does what is its own and then hands over here:
//
//   int QvTarvikGame::MainWith(const CommandLine& line, void (*createApp)()) {
//       AnswerCommandLine(line);                    // help, version, mistakes: the process ends
//       ...                                         // the platform's own: fatal-error handlers, pads
//       return RunGlfwProgram([] () -> QvGlfwGame* { return new QvTarvikGame(); }, line, createApp);
//   }
#pragma once

#include "host/command_line.h"
#include "platforms/glfw/qvglfwgame.h"

// Help, the version and usage mistakes are answered (and the process ends)
// before GLFW, the sound device or the state file are touched.
void AnswerCommandLine(const CommandLine& line);

// GLFW with its error callback, the one host (made by makeHost once GLFW is
// up), locale, qvInit; then createApp and Run. A ThrowableObject escaping the
// game ends the run through the host's Die.
int RunGlfwProgram(QvGlfwGame* (*makeHost)(), const CommandLine& line, void (*createApp)());
