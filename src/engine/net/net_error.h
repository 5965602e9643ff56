#pragma once

#include <string>

// Result codes of creating a network session and its transport. 0 is
// success; the session's own refusals are negative, so that an operating
// system error number (errno) from creating the save folder or binding the
// transport's socket passes through unchanged beside them.
class NetError {
public:
    static constexpr int OK = 0;
    // A session is already active.
    static constexpr int ALREADY_IN_USE = -1;
    // A port, address or profile that cannot be used.
    static constexpr int INVALID_PARAMETER = -2;
    // Something the session needs could not be made (an identity, the
    // host's own admission, a transport the library refused).
    static constexpr int CANNOT_CREATE = -3;

    // The player-facing words for a code, in French; they fill the "%s" of
    // the failure lines ("Démarrage du serveur impossible : %s").
    static std::string error_text(int code);
};
