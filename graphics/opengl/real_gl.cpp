#include "graphics/opengl/real_gl.h"

#include "graphics/gl_api.h"

namespace glapi {
namespace {

#define ZT_GL_REAL(ret, name, params) &::gl##name,
const Table kRealGL = {ZT_GL_FUNCTIONS(ZT_GL_REAL)};
#undef ZT_GL_REAL

}  // namespace

void UseRealGL() {
    UseRecorder(nullptr);  // no recorder is left listening
    gl = kRealGL;
}

}  // namespace glapi
