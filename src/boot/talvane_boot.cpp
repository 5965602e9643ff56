#include "boot/talvane_boot.h"

#include <cstdio>

#include "engine/core/files.h"
#include "engine/core/platform.h"
#include "engine/core/user_options.h"
#include "engine/http/curl_transport.h"
#include "engine/http/http_request.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"

namespace {

constexpr std::string_view HTTPS = "https://";

const Color BACKGROUND = Color::from_rgba8(16, 18, 24);
const Color TITLE_COLOUR = Color::from_rgba8(236, 226, 200);
const Color STATUS_COLOUR = Color::from_rgba8(178, 182, 192);
const Color BAR_BACK = Color::from_rgba8(44, 48, 60);
const Color BAR_FILL = Color::from_rgba8(112, 186, 120);

std::shared_ptr<StyleBoxFlat> flat(Color colour) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = colour;
    box->corner_radius = 3.0;
    return box;
}

}  // namespace

TalvaneBoot::TalvaneBoot(Setup setup) : Node("TalvaneBoot"), _setup(std::move(setup)) {}

TalvaneBoot::~TalvaneBoot() {
    // The window closed during a download: no partial file outlives it.
    if (_request && _request->busy() && !_download_path.empty()) {
        _request->cancel();
        files::remove_file(_native(_download_path) + ".part");
    }
}

void TalvaneBoot::_enter_tree() {
    const Platform& machine = tree()->platform();
    _base_version = _setup.base_version;
    _platform = machine.platform_key;
    _data_dir = _setup.data_dir.empty() ? files::user_data_dir() : _setup.data_dir;

    // Any form counts here ("--no-update=false" too): whoever writes the
    // option wants no check, whatever value they gave it.
    const UserOptions options(machine.user_arguments);
    const std::string builtin = manifest_url(_setup.host);
    _manifest_url = options.has("update-url") ? options.text("update-url") : builtin;
    if (options.has("server") || options.has("test-mode") || options.has("no-update") || machine.editor) {
        _start();
        return;
    }
    _trusted = _manifest_url == builtin ? trusted_prefix(_setup.host) : trusted_prefix_for(_manifest_url, _setup.host);

    _build_screen();
    // Without the folder nothing can be written, by this game or another, so
    // there is nothing to guard: the download then fails on its own.
    const bool have_folder = files::make_dirs(_native(FOLDER)) == 0;
    if (have_folder && !_lock.try_lock(_native(LOCK))) {
        _fallback(OTHER_WINDOW);
        return;
    }
    auto transport = _setup.make_transport ? _setup.make_transport() : std::make_unique<CurlTransport>();
    _request = std::make_unique<HttpRequest>(std::move(transport));
    _request->set_timeout(CHECK_TIMEOUT);
    _request->set_max_bytes(MAX_MANIFEST_BYTES);
    _say(CHECKING);
    // Only https is ever asked, whoever named the address.
    const bool started = _manifest_url.starts_with(HTTPS) &&
                         _request->get(_manifest_url, [this](const HttpResult& result) { _manifest_received(result); });
    if (!started) _fallback(NO_CONNECTION);
}

void TalvaneBoot::_build_screen() {
    // The program gives the tree an interface root; a tree without one (a
    // test, a tool) gets the screen's own, which goes with the screen.
    if (UiRoot::of(tree()) == nullptr) emplace_child<UiRoot>();
    auto* layer = emplace_child<UiLayer>("Ecran", 1);

    auto* back = layer->emplace_child<ColorRect>("Fond", BACKGROUND);
    back->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    auto* centre = layer->emplace_child<CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    auto* column = centre->emplace_child<VBoxContainer>("Colonne");
    column->set_custom_minimum_size({COLUMN_WIDTH, 0.0});
    column->set_separation(18.0);

    auto* title = column->emplace_child<Label>("Titre", TITLE);
    title->add_theme_font_size_override(TITLE_FONT_SIZE);
    title->add_theme_color_override(ControlState::normal, TITLE_COLOUR);
    title->set_h_align(HAlign::center);

    _status = column->emplace_child<Label>("Statut");
    _status->add_theme_font_size_override(STATUS_FONT_SIZE);
    _status->add_theme_color_override(ControlState::normal, STATUS_COLOUR);
    _status->set_h_align(HAlign::center);
    _status->set_autowrap(true);
    _status->set_custom_minimum_size({COLUMN_WIDTH, 0.0});

    _bar = column->emplace_child<ProgressBar>("Barre");
    _bar->set_custom_minimum_size({COLUMN_WIDTH, BAR_HEIGHT});
    _bar->add_theme_stylebox_override(ControlState::normal, flat(BAR_BACK));
    _bar->set_fill_style(flat(BAR_FILL));
    _bar->set_visible(false);
}

void TalvaneBoot::_say(const std::string& line) {
    if (_status != nullptr) _status->set_text(line);
    // Scripts read these lines as they come, so each one is flushed.
    std::fputs(LINE_PREFIX, stdout);
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void TalvaneBoot::_process(double delta) {
    if (_request) _request->poll();
    if (_bar != nullptr && _bar->is_visible() && _request) {
        const int64_t announced = _request->announced_size();
        if (announced > 0) {
            _bar->set_value(100.0 * static_cast<double>(_request->bytes_received()) / static_cast<double>(announced));
        }
    }
    if (_wait >= 0.0) {
        _wait -= delta;
        if (_wait <= 0.0) {
            _wait = -1.0;
            _start();
        }
    }
}

void TalvaneBoot::_start() {
    if (_started) return;
    _started = true;
    _lock.unlock();
    SceneTree* scene_tree = tree();
    if (!_setup.make_game_scene || scene_tree == nullptr) return;
    // After this frame: a mount made in the same step is in force before the
    // game scene loads anything, and the screen is not freed under its caller.
    auto make = _setup.make_game_scene;
    scene_tree->call_deferred([scene_tree, make] { scene_tree->set_current_scene(make()); });
}

std::string TalvaneBoot::_native(std::string_view relative) const { return files::join(_data_dir, relative); }
