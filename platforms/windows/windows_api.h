// <windows.h> for our files, without the macros that would rename names of
// ours (LoadString -> LoadStringA in QvGame's table of virtuals).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef LoadString
