// Online play: the public server of the build, joined with the local
// character under one account per device and server.
#include "client/hud_port.h"
#include "client/prototype_game.h"
#include "client/session_port.h"
#include "client/talvane_version.h"
#include "engine/core/platform.h"
#include "engine/scene/scene_tree.h"

void PrototypeGame::play_online() {
    if (network->is_active()) return;
    if (local_character().empty()) {
        if (hud != nullptr) hud->show_character_screen(true, Value::object());
        return;
    }
    // Read again: the options are the only way to point a build at another server.
    const UserOptions options = command_line_options(tree()->platform());
    const std::string host = options.text("online-host", TalvaneVersion::ONLINE_HOST);
    const int64_t port = options.leading_whole("online-port", TalvaneVersion::ONLINE_PORT);

    const std::string secret = network->identity_for(ONLINE_PROFILE, host + ":" + std::to_string(port));
    if (secret.empty()) {
        if (hud != nullptr) hud->show_network_error(ONLINE_NO_IDENTITY);
        return;
    }
    // The flag comes first: the switch into network play, made inside the
    // join, and the session's later reports read it. A build without a public
    // host fails here too, through the session's refusal of an empty address.
    network->set_online(true);
    if (!_session_started(network->join_server(host, port, own_name(), secret), ONLINE_JOIN_FAILED)) {
        network->set_online(false);
        return;
    }
    if (hud != nullptr) hud->toast(ONLINE_CONNECTING);
}
