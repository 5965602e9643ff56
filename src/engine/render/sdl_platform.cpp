/*
 * Starts from the build's platform record, marks it as having a display, and overrides the
 * system's name and key when SDL reports Android or Windows.
 */
#include "engine/render/sdl_platform.h"

#include <SDL2/SDL.h>

#include <string_view>

#include "engine/render/window.h"

Platform SdlPlatform::read(const Window& /*window*/) {
    Platform p = Platform::of_build();
    p.display = true;
    const std::string_view name = SDL_GetPlatform();
    if (name == "Android") {
        p.os_name = "Android";
        p.platform_key = "android";
        p.mobile = true;
    } else if (name == "Windows") {
        p.os_name = "Windows";
        p.platform_key = "windows";
    }
    return p;
}
