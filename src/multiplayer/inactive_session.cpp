/*
 * Refuses both ways of starting a session with ENOTSUP, without looking at the arguments or
 * changing any state.
 */
#include "multiplayer/inactive_session.h"

#include <cerrno>

InactiveSession::InactiveSession(std::string name) : Node(std::move(name)) {}

int InactiveSession::start_server(int64_t, const std::string&, const std::string&, bool) { return ENOTSUP; }

int InactiveSession::join_server(const std::string&, int64_t, const std::string&, const std::string&) {
    return ENOTSUP;
}
