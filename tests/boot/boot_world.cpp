/*
 * Sets up a temporary game folder and user folder for boot tests, then runs TalvaneBoot in a scene
 * tree with a fake clock. A test first prepares what is on disk with record, then calls start, and
 * moves on with run, answer or run_until_started. Standard output is captured from start until
 * lines() is called, which turns it into the boot's messages. GameData and the content version are
 * shared by the whole process, so they are reset at both ends.
 */
#include "boot/boot_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>

#include "client/talvane_version.h"
#include "engine/core/crypto.h"
#include "engine/core/files.h"
#include "engine/http/fake_transport.h"
#include "engine/vfs/game_data.h"
#include "engine/vfs/zip_writer.h"

namespace {

void write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

BootWorld::BootWorld() : data(dir.file("user")), base(dir.file("game")) {
    write(base + "/data/greeting.txt", "base");
    write(base + "/data/other.txt", "other");
    GameData::shutdown();
    EXPECT_EQ(GameData::mount_base(base), "");
    TalvaneVersion::set_content_version("");
    tree.set_clock(&clock);
    tree.services().platform = &platform;
}

BootWorld::~BootWorld() {
    // The capture must be ended here if the test never read it, because gtest allows only one
    // stdout capture at a time.
    if (_capturing) lines();
    // The setup callbacks refer to this object, so the scene is dropped while the members are
    // still alive.
    tree.set_current_scene(nullptr);
    GameData::shutdown();
    TalvaneVersion::set_content_version("");
}

std::string BootWorld::package_a() { return make_stored_zip({{"data/greeting.txt", "A"}}); }

// Replaces the greeting and adds a file, so a test can tell both effects of mounting it.
std::string BootWorld::package_b() {
    return make_stored_zip({{"data/greeting.txt", "B"}, {"data/added.txt", "added by B"}});
}

std::string BootWorld::folder_url() { return TalvaneBoot::trusted_prefix(HOST); }

std::string BootWorld::b_url() { return folder_url() + "talvane-0.69.0-linux.zip"; }

// The hash and the size are computed from the given package, so the manifest fits those bytes
// only. Serving other bytes is how a mismatch is produced.
Value BootWorld::manifest(const std::string& version, const std::string& minimum_base, const std::string& package) {
    return Value{{"version", version},
                 {"minimum_base", minimum_base},
                 {"files",
                  {{"linux",
                    {{"url", folder_url() + "talvane-" + version + "-linux.zip"},
                     {"sha256", crypto::sha256_hex(package)},
                     {"bytes", package.size()}}}}}};
}

std::string BootWorld::updates(std::string_view name) const {
    return files::join(files::join(data, "updates"), name);
}

// Leaves the disk as if this version had been installed: the package itself and a matching
// installed.json. The stored path is relative to the user folder, and made_on is the base version
// the package is recorded against.
void BootWorld::record(const std::string& version, const std::string& bytes, const std::string& made_on) {
    const std::string name = TalvaneBoot::package_name(version, "linux");
    write(updates(name), bytes);
    TalvaneBoot::Record record;
    record.version = version;
    record.file = "updates/" + name;
    record.sha256 = crypto::sha256_hex(bytes);
    record.bytes = static_cast<int64_t>(bytes.size());
    record.base = made_on;
    ASSERT_EQ(TalvaneBoot::write_record(updates("installed.json"), record), 0);
}

void BootWorld::record_a(const std::string& made_on) { record(A, package_a(), made_on); }

void BootWorld::start(std::vector<std::string> arguments, bool editor) {
    platform.user_arguments = std::move(arguments);
    platform.editor = editor;
    TalvaneBoot::Setup setup;
    setup.make_game_scene = [this] {
        ++scenes;
        return std::make_unique<Node>("Jeu");
    };
    if (transport) {
        setup.make_transport = transport;
    } else {
        setup.make_transport = [this] {
            auto made = std::make_unique<FakeTransport>();
            // The boot owns the transport; this borrowed pointer lets answer() finish its
            // requests. It is set only when the test supplies no transport of its own.
            fake = made.get();
            return made;
        };
    }
    setup.mount_package = mount;
    setup.host = HOST;
    setup.base_version = BASE;
    setup.data_dir = data;
    // Capture starts before the scene is set, so that lines printed on entering the tree are kept.
    testing::internal::CaptureStdout();
    _capturing = true;
    boot = static_cast<TalvaneBoot*>(tree.set_current_scene(std::make_unique<TalvaneBoot>(std::move(setup))));
}

void BootWorld::run(double seconds) {
    const double step = 1.0 / 60.0;
    double left = seconds;
    // Runs at least one frame, even for zero seconds. The tolerance of 1e-9 absorbs rounding, so
    // one second gives 60 frames and not a 61st.
    do {
        clock.advance(step);
        tree.process_frame(step);
        left -= step;
    } while (left > 1e-9);
    // Once the game scene has been made, the boot scene gives way to it, so the borrowed pointer
    // is cleared.
    if (scenes > 0) boot = nullptr;
}

// Waits in real time, for work that does not follow the fake clock, while still stepping frames.
// It returns quietly at the time limit, so the caller has to check scenes.
void BootWorld::run_until_started(double seconds_at_most) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds_at_most);
    while (scenes == 0 && std::chrono::steady_clock::now() < until) {
        run();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run();
}

// Needs the built-in fake transport and a request in flight. The run afterwards lets the boot
// react to the answer.
void BootWorld::answer(HttpOutcome outcome, long status, const std::string& body) {
    ASSERT_NE(fake, nullptr);
    ASSERT_TRUE(fake->in_flight());
    fake->finish(outcome, status, body);
    run();
}

// The captured text can be taken only once, so the parsed lines are kept and later calls return
// the same list. Output before the first prefixed line is dropped.
std::vector<std::string> BootWorld::lines() {
    if (_capturing) {
        _capturing = false;
        std::istringstream out(testing::internal::GetCapturedStdout());
        const std::string prefix = TalvaneBoot::LINE_PREFIX;
        std::string line;
        std::string* open = nullptr;
        while (std::getline(out, line)) {
            if (line.starts_with(prefix)) {
                _lines.push_back(line.substr(prefix.size()));
                // Renewed after each push_back, because growing the vector may move its strings.
                open = &_lines.back();
            } else if (open != nullptr) {
                // The two-line status is one line of the screen, printed as it reads.
                *open += "\n" + line;
            }
        }
    }
    return _lines;
}

std::vector<std::string> BootWorld::package_files() const {
    std::vector<std::string> names = files::list_dir(updates()).value_or(std::vector<std::string>{});
    std::erase(names, "update.lock");
    return names;
}

// Returns the raw bytes, so a test can tell whether the record was rewritten at all.
std::optional<std::string> BootWorld::record_bytes() const {
    return files::read_file(updates("installed.json"), 1 << 20);
}

std::string BootWorld::greeting() const { return GameData::read("data/greeting.txt").value_or("<none>"); }
