#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/signal.h"
#include "engine/ui/confirmation_dialog.h"

class LineEdit;
class SpinBox;

// Joining or hosting a game on the local network: a profile, an address and
// a port, with a few lines of help. It is not modal and checks nothing but
// the port's range and the profile's length: the game and the session
// refuse what they cannot use, with their own messages.
class TalvaneLanDialog final : public ConfirmationDialog {
public:
    static constexpr double CONTENT_WIDTH = 460.0;
    static constexpr size_t PROFILE_MAX = 20;
    static constexpr int64_t PORT_MIN = 1024;
    static constexpr int64_t PORT_MAX = 65535;
    static constexpr const char* TITLE = "Multijoueur — réseau local";
    static constexpr const char* DEFAULT_PROFILE = "Joueur";
    static constexpr const char* DEFAULT_ADDRESS = "127.0.0.1";

    explicit TalvaneLanDialog(int64_t default_port);

    // "Rejoindre": the address and the profile as typed, the port as a number.
    Signal<std::string, int64_t, std::string> join_requested;
    // "Héberger".
    Signal<int64_t, std::string> host_requested;

    // Centred, at its content's size.
    void open();

    LineEdit* network_profile = nullptr;
    LineEdit* network_address = nullptr;
    SpinBox* network_port = nullptr;
    Button* host_button = nullptr;
};
