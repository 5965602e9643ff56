#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/json.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"

class HttpRequest;
class HttpTransport;
class SceneTree;
struct HttpResult;
struct Platform;

// Tells a running game, through update_available, that the maker's server
// has published content newer than what the player runs, each version once.
// It asks the boot screen's built-in manifest address (the "update-url"
// option does not move it) when created, every 600 s of running time and
// whenever the application comes back to the foreground, one request at a
// time; every failure is silent until the next check.
//
// "Newer" is against the content the game runs (the mounted package's
// version, else VERSION): a package carries data only, so once installed the
// compiled-in VERSION would announce it again for ever.
class TalvaneUpdateNotice : public Node {
public:
    static constexpr const char* NODE_NAME = "MiseAJour";
    static constexpr double INTERVAL = 600.0;
    static constexpr double REQUEST_TIMEOUT = 8.0;

    struct Setup {
        // The manifest address; empty for the boot screen's built-in one.
        std::string manifest_url;
        // The HTTPS client; null makes the real one on the system's CA store.
        std::function<std::unique_ptr<HttpTransport>()> make_transport;
    };

    explicit TalvaneUpdateNotice(Setup setup);
    TalvaneUpdateNotice();
    ~TalvaneUpdateNotice() override;

    // A newer version than the content in use, not announced before.
    Signal<std::string> update_available;

    // Starts a GET of the manifest unless one is under way (or checks are off).
    void check();
    // Announces data's "version" when it is newer than the content in use and
    // not the last one announced. Only "version" is read: a manifest the boot
    // screen would refuse still says what was published.
    void consider(const Value& data);

    bool enabled() const { return _enabled; }
    const std::string& latest() const { return _latest; }
    HttpRequest* request() const { return _request.get(); }

    // What applying an update does, in order. The program's hooks: the game
    // controller's window-close save (the solo save, or a listen server's
    // accounts), a restart of the program with no arguments once it has
    // exited, and the quit.
    struct ApplyHooks {
        std::function<void()> save;
        std::function<void()> restart;
        std::function<void()> quit;
    };
    // Saves, asks for the restart (not on Android, where the player starts
    // the game again), then quits; the next start goes through the boot
    // screen, which installs the update.
    static void apply(const Platform& platform, const ApplyHooks& hooks);
    // The hooks of a running tree: the restart is asked of the platform
    // record (`main` starts the program again after the tree has quit), the
    // quit of the tree with code 0.
    static ApplyHooks tree_hooks(SceneTree& tree, std::function<void()> save);

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _notification(Notification what) override;

private:
    void _received(const HttpResult& result);

    Setup _setup;
    std::unique_ptr<HttpRequest> _request;
    double _clock = 0.0;
    std::string _latest;
    bool _enabled = false;
};
