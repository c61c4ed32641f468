// Built as the shell and the game are: OpenGL's header must stop the compile
// (test layering_platform_header).
#include <GL/gl.h>
