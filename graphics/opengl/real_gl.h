// The real OpenGL behind graphics/'s function table (graphics/gl_api.h): the
// only code that names OpenGL's functions, so the only part of graphics/ that
// links libGL (zentrove_graphics_opengl).
//
//   glapi::UseRealGL();   // once a context can exist: the GLFW platform's start-up
#pragma once

namespace glapi {

// Points the table at the real OpenGL.
void UseRealGL();

}  // namespace glapi
