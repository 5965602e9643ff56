#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/talvane_boot.h"
#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/platform.h"
#include "engine/http/http_transport.h"
#include "engine/scene/scene_tree.h"
#include "support/temp_dir.h"

class FakeTransport;

// One start of the game on a temporary device: a base game folder
// ("data/greeting.txt" reads "base"), a per-user data folder, a tree on a
// fake clock, and the boot screen as its first scene. The game scene that it
// hands over to is a plain node counted in `scenes`. Standard output is
// captured from the start to lines().
class BootWorld {
public:
    static constexpr const char* HOST = "maj.talvane.test";
    static constexpr const char* BASE = "0.67.0";
    static constexpr const char* A = "0.68.0";  // the package recorded before the start
    static constexpr const char* B = "0.69.0";  // the package offered

    BootWorld();
    ~BootWorld();

    // Package A replaces the greeting; package B replaces it and adds a file.
    static std::string package_a();
    static std::string package_b();
    static std::string folder_url();  // the trusted folder of the built-in manifest
    static std::string b_url();
    static Value manifest(const std::string& version, const std::string& minimum_base, const std::string& package);

    // Puts package A on the device with its record, made on `base`.
    void record_a(const std::string& base = BASE);
    // Any package and record, as a test wants them.
    void record(const std::string& version, const std::string& bytes, const std::string& base = BASE);
    std::string updates(std::string_view name = {}) const;

    // Starts the boot screen with these user arguments.
    void start(std::vector<std::string> arguments, bool editor = false);
    // Runs frames of 1/60 s for `seconds` of fake time (one frame at least).
    void run(double seconds = 0.0);
    // Frames on the wall clock until the game scene opens (real transfers).
    void run_until_started(double seconds_at_most = 30.0);
    // The transfer under way ends so, then one frame runs.
    void answer(HttpOutcome outcome, long status, const std::string& body);
    void answer(const std::string& body) { answer(HttpOutcome::ok, 200, body); }

    // The "TALVANE_UPDATE " lines printed so far, without the prefix; ends the capture.
    std::vector<std::string> lines();
    // The updates folder's entries, the lock file left out.
    std::vector<std::string> package_files() const;
    std::optional<std::string> record_bytes() const;
    // The greeting as the game data reads it now.
    std::string greeting() const;

    TempDir dir;
    std::string data;
    std::string base;
    FakeClock clock;
    Platform platform = Platform::desktop_for_tests();
    SceneTree tree;
    // The screen's transport; unset, a fake one kept in `fake`.
    std::function<std::unique_ptr<HttpTransport>()> transport;
    FakeTransport* fake = nullptr;  // once the screen made its transport
    // The screen's mount; unset, the real one.
    std::function<std::string(const std::string&)> mount;
    TalvaneBoot* boot = nullptr;    // until the hand-over frees it
    int scenes = 0;

private:
    bool _capturing = false;
    std::vector<std::string> _lines;
};
