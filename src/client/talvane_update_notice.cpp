/*
 * Asks for a version manifest over HTTP while the game runs and emits a signal when the content it
 * names is newer than the content in use. Entering the tree settles whether checks run and builds
 * the request; the frame callback then drives the request and the interval clock, and a good reply
 * passes through _received into consider. Applying an update is separate: it shares no state with
 * the checks and works only through the hooks it is given.
 */
#include "client/talvane_update_notice.h"

#include "boot/talvane_boot.h"
#include "client/talvane_version.h"
#include "engine/core/platform.h"
#include "engine/core/user_options.h"
#include "engine/http/curl_transport.h"
#include "engine/http/http_request.h"
#include "engine/scene/scene_tree.h"

TalvaneUpdateNotice::TalvaneUpdateNotice(Setup setup) : Node(NODE_NAME), _setup(std::move(setup)) {}

TalvaneUpdateNotice::TalvaneUpdateNotice() : TalvaneUpdateNotice(Setup{}) {}

TalvaneUpdateNotice::~TalvaneUpdateNotice() = default;

void TalvaneUpdateNotice::_enter_tree() {
    const Platform& machine = tree()->platform();
    // Only the bare switches: "--test-mode=1" still checks, unlike the boot screen.
    const UserOptions options(machine.user_arguments);
    _enabled = !machine.editor && !options.exact_argument("--test-mode") && !options.exact_argument("--server") &&
               !options.exact_argument("--no-update");
    if (_setup.manifest_url.empty()) _setup.manifest_url = TalvaneBoot::manifest_url();
    auto transport = _setup.make_transport ? _setup.make_transport() : std::make_unique<CurlTransport>();
    _request = std::make_unique<HttpRequest>(std::move(transport));
    _request->set_timeout(REQUEST_TIMEOUT);
    _request->set_max_bytes(TalvaneBoot::MAX_MANIFEST_BYTES);
    if (_enabled) check();
}

void TalvaneUpdateNotice::_process(double delta) {
    if (!_enabled) return;
    _request->poll();
    _clock += delta;
    if (_clock >= INTERVAL) {
        // The clock restarts whether or not check finds the request busy, so a skipped check waits
        // for another full interval.
        _clock = 0.0;
        check();
    }
}

void TalvaneUpdateNotice::_notification(Notification what) {
    if (what == Notification::application_resumed && _enabled) check();
}

void TalvaneUpdateNotice::check() {
    // Before the node enters the tree _enabled is false and _request is null, so an early call
    // from outside does nothing.
    if (!_enabled || !_request || _request->busy()) return;
    // No host built in means no address to ask; and only https is ever asked.
    if (!_setup.manifest_url.starts_with("https://")) return;
    _request->get(_setup.manifest_url, [this](const HttpResult& result) { _received(result); });
}

void TalvaneUpdateNotice::_received(const HttpResult& result) {
    if (result.outcome != HttpOutcome::ok || result.status != 200) return;
    // A body that is not JSON becomes a null Value, which consider drops as not being an object.
    consider(parse_json(result.body).value_or(Value()));
}

void TalvaneUpdateNotice::consider(const Value& data) {
    if (!data.is_object()) return;
    const std::optional<std::string> version = json_text(data, "version");
    if (!version) return;
    if (TalvaneVersion::compare(*version, TalvaneVersion::content_version()) > 0 && *version != _latest) {
        // Stored before the signal goes out, so a handler that reads latest() already sees the
        // announced version.
        _latest = *version;
        update_available.emit(_latest);
    }
}

void TalvaneUpdateNotice::apply(const Platform& platform, const ApplyHooks& hooks) {
    if (hooks.save) hooks.save();
    // The restart hook from tree_hooks only records a wish on the platform, so it has to come
    // before the quit that ends the program.
    if (platform.platform_key != "android" && hooks.restart) hooks.restart();
    if (hooks.quit) hooks.quit();
}

TalvaneUpdateNotice::ApplyHooks TalvaneUpdateNotice::tree_hooks(SceneTree& tree, std::function<void()> save) {
    ApplyHooks hooks;
    hooks.save = std::move(save);
    // The tree is held by reference, so these hooks must not be called after it is destroyed.
    hooks.restart = [&tree] {
        Platform& platform = tree.platform();
        platform.restart_on_exit = true;
        platform.restart_arguments.clear();
    };
    hooks.quit = [&tree] { tree.quit(0); };
    return hooks;
}
