#pragma once

#include "engine/core/platform.h"

class Window;

// The platform record of a program with a window: the build's answers, then
// what SDL says about the system and the screen. The desktop has no safe
// area of its own (SDL 2 tells none), so it stays empty there.
class SdlPlatform {
public:
    static Platform read(const Window& window);
};
