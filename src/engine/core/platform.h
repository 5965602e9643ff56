#pragma once

#include <string>
#include <vector>

#include "engine/core/rect2.h"

// What the game may ask about the machine it runs on. `main` fills one record
// at start (the build's own answers, then the window's when there is a
// display) and hands it to the tree; tests build the record they need.
struct Platform {
    // The system's name as players read it: "Linux", "Windows", "Android".
    std::string os_name = "Linux";
    // The key of update packages and of the manifest: "linux", "windows", "android".
    std::string platform_key = "linux";
    bool mobile = false;
    // False for the dedicated server and for tests without a window.
    bool display = false;
    // Never true in this game's own builds; kept because the game's rules ask.
    bool editor = false;
    // The part of the screen, in window pixels, that no notch or rounded
    // corner covers. Empty where the whole screen is usable (every desktop).
    Rect2 safe_area;

    // Set by the game (an installed update) so that `main` starts the program
    // again with `restart_arguments` once the tree has quit.
    bool restart_on_exit = false;
    // The arguments given to the program after its own name, as the game's
    // options read them.
    std::vector<std::string> user_arguments;
    std::vector<std::string> restart_arguments;

    // The build's answers with no display: what the server and headless runs use.
    static Platform of_build();
    // A desktop with a window, for tests of what a player sees.
    static Platform desktop_for_tests();
    // A phone with a notch, for tests of the safe area and the touch layout.
    static Platform phone_for_tests();
};
