#include "engine/core/platform.h"

Platform Platform::of_build() {
    Platform p;
    // The target is fixed when the program is compiled; no other file needs
    // to know it.
#if defined(__ANDROID__)
    p.os_name = "Android";
    p.platform_key = "android";
    p.mobile = true;
#elif defined(_WIN32)
    p.os_name = "Windows";
    p.platform_key = "windows";
#endif
    return p;
}

Platform Platform::desktop_for_tests() {
    Platform p;
    p.display = true;
    return p;
}

Platform Platform::phone_for_tests() {
    Platform p;
    p.os_name = "Android";
    p.platform_key = "android";
    p.mobile = true;
    p.display = true;
    // A 2400 x 1080 landscape screen whose camera notch takes 96 pixels on the left.
    p.safe_area = Rect2{96.0, 0.0, 2304.0, 1080.0};
    return p;
}
