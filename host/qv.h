// Process-wide services of the framework: start-up globals, logging and the
// ways the program stops.
//
//   qvInit();                       // the app module's globals, before the application exists
//   qvPrint(u"Settings Loaded");    // a UTF-8 line on standard output, flushed
//   qvError(u"Image frame outside surface");  // runtime error: message, exit -1
//   qvError(u"");                   // the normal end: exit 0 at once
//   qvReturnFreedMemory();          // after loading a picture or a sound
//
// Nothing runs after a stop: no destructors, no glfwTerminate, only the one
// quit observer (see QuitProcess). The game saves whenever it is suspended,
// so an abrupt end loses nothing.
#pragma once

#include "host/qvstring.h"

// The program's own exception type; one escaping the host ends the run.
struct ThrowableObject {
    virtual ~ThrowableObject() = default;
};

// Sets the host's module globals (the app module's) to their start values;
// the framework's devices and the game set up their own after it.
void qvInit();
void qvPrint(std::u16string_view text);
// While set, qvPrint prints nothing: a headless playback's verdict line is
// all it says (set by replay/replay_headless.cpp, on every platform alike).
extern bool qvPrintSilenced;
[[noreturn]] void qvError(std::u16string_view message);
// Hands the memory freed so far back to the system. Decoding a picture or a
// sound frees large blocks that the allocator would otherwise keep resident,
// free, in its heap, where they add to the peak that the following loads build
// on (about 3 MiB at the "-hd2" pictures). Called after each such load only:
// while the game plays, the allocator keeps what it reuses every frame.
void qvReturnFreedMemory();

// What every runtime error's line starts with. A plain char array, so that a
// signal handler can write it without building a string.
inline constexpr char kRuntimeErrorPrefix[] = "Tarvik Runtime Error : ";

// Prints kRuntimeErrorPrefix and the message, then an empty line (the
// call-stack text), and exits with status -1.
[[noreturn]] void RuntimeErrorStop(std::u16string_view message);

// Ends the process with status, flushing standard output first. An observer
// set here runs first (a replay recording writes its last record).
[[noreturn]] void QuitProcess(int status);
extern void (*qvQuitObserver)(int status);
// How the platform ends the process once everything is flushed: std::_Exit
// unless the platform's start-up sets its own (a browser tab also stops its
// frame loop and shows the end page). It must not return.
extern void (*qvExitProcess)(int status);
