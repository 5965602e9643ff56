/*
 * Starts the real game scene headless inside a SimWorld and undoes every process-wide change when
 * it goes. The constructor makes a private data folder and points the environment at it, writes
 * the optional first save, redirects the log and only then adds the scene, because the scene's
 * start-up runs against all of these. The save readers look at the file on disk, not at the game's
 * memory.
 */
#include "sim_game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "client/prototype_game.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "professions/prototype_progress.h"
#include "sim_world.h"
#include "support/fake_hud.h"
#include "support/fake_session.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_world_context.h"

namespace {
constexpr const char* DATA_DIR_VARIABLE = "TALVANE_DATA_DIR";
// A save is small; anything past this is not one the game wrote.
constexpr std::uintmax_t SAVE_READ_CAP = 4u << 20;
}  // namespace

SimGame::SimGame(SimWorld& sim, std::vector<std::string> arguments, const std::string& first_save)
    : _sim(sim) {
    // Without a folder of its own the game is not started: it would reach
    // the user's own saves.
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    // The check comes before the folder is made, so a refused start leaves nothing to undo;
    // `_data_dir` stays empty and the destructor takes that as its sign.
    if (ec || !_sim.empty()) return;
    std::string pattern = (temp / "talvane-sim-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    _data_dir = pattern;
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    if (const char* previous = std::getenv(DATA_DIR_VARIABLE)) _previous_data_dir = previous;
    ::setenv(DATA_DIR_VARIABLE, _data_dir.c_str(), 1);
    if (!first_save.empty()) {
        // The temporary stream closes at the end of the statement, so the save is complete on disk
        // before the game is built.
        std::ofstream(PrototypeProgress::SAVE_PATH(), std::ios::binary) << first_save;
    }

    logging::set_sink([this](logging::Level level, std::string_view line) {
        if (level != logging::Level::info) log.emplace_back(line);
    });
    TalvaneWorldContext::current().reset();
    _platform.user_arguments = std::move(arguments);
    _sim.tree.services().platform = &_platform;

    PrototypeGame::Parts parts;
    parts.make_hud = [this](PrototypeGame& owner) {
        hud = owner.emplace_child<FakeHud>();
        return hud;
    };
    parts.make_session = [this](PrototypeGame& owner) {
        session = owner.emplace_child<FakeSession>();
        return session;
    };
    game = _sim.tree.root()->add_child(std::make_unique<PrototypeGame>(std::move(parts)));
    _sim.adopt_game(*game->controls, *game->world, game->player);
}

SimGame::~SimGame() {
    if (_data_dir.empty()) return;
    // Before the sim's physics space and input map go.
    if (game != nullptr) _sim.tree.root()->remove_child(game);
    // The service points at a member of this object and must not outlive it.
    _sim.tree.services().platform = nullptr;
    logging::set_sink({});
    TalvaneDayCycle::reset_shared();
    TalvaneWorldContext::current().reset();
    if (_previous_data_dir) {
        ::setenv(DATA_DIR_VARIABLE, _previous_data_dir->c_str(), 1);
    } else {
        ::unsetenv(DATA_DIR_VARIABLE);
    }
    std::error_code ec;
    std::filesystem::remove_all(_data_dir, ec);
}

void SimGame::close_character_screen() {
    hud->character_solo_requested.emit();
    // The flag changes before the signal, so a listener that reads it already sees the view
    // closed.
    hud->modal = false;
    hud->modal_changed.emit(false);
}

bool SimGame::save_exists() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(game->save_path(), ec);
}

std::optional<Value> SimGame::saved() const {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(game->save_path(), ec);
    // A missing file sets `ec` and ends here; a file of exactly 4 MiB (4 << 20 = 4194304 bytes) is
    // still read.
    if (ec || size > SAVE_READ_CAP) return std::nullopt;
    std::ifstream in(game->save_path(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return parse_json(text.str());
}
