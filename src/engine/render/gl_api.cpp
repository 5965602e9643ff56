/*
 * Fetches the GL functions through SDL, which needs a current context, and supplies the header for
 * shader sources; load() sets the flag that shader_prefix() reads.
 */
#include "engine/render/gl_api.h"

#include <SDL2/SDL_video.h>

std::string GlApi::load(bool gles_context) {
    gles = gles_context;
    // Loading goes on past a gap, so the message lists every missing name.
    std::string missing;
#define TALVANE_GL_LOAD(type, name)                                               \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));             \
    if (!name) missing += (missing.empty() ? "" : ", ") + std::string("gl" #name);
    TALVANE_GL_FUNCTIONS(TALVANE_GL_LOAD)
#undef TALVANE_GL_LOAD
    if (missing.empty()) return {};
    return "GL functions missing: " + missing;
}

const char* GlApi::shader_prefix() const {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}
