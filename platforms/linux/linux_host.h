// The Linux desktop's platform: what the GLFW host leaves to the system it
// runs on. Linked beside platforms/glfw into the desktop program, it defines
// QvTarvikGame's start-up (MainWith) and its OpenUrl.
//
//   int main(int argc, char** argv) { return QvTarvikGame::MainWith(argc, argv, StartMyApp); }
//
// Start-up: the command line answered, the fatal-signal handlers, GLFW's
// joysticks as the pads, then the shared GLFW start-up (glfw_start.h).
#pragma once

#include "platforms/glfw/joystick.h"

// Handler for SIGSEGV, SIGILL and SIGFPE: async-signal-safe report, exit -1.
extern "C" void sighandler(int signal);
void InstallSignalHandlers();

