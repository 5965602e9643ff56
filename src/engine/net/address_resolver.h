#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Turns the address a player typed into an IPv4 literal for the transport
// without blocking the frame. A literal is taken at once; a host name is
// looked up on one small helper thread, and the session's fixed update polls
// for the answer. stop() forgets the lookup: an answer that arrives after it
// is dropped, so a session that was left can never be joined by a late
// lookup.
class AddressResolver {
public:
    enum class State { Idle, Pending, Resolved, Failed };

    // The lookup a resolver runs on its thread: an IPv4 literal, or nothing
    // when the name does not resolve. Tests hand in their own.
    using Lookup = std::function<std::optional<std::string>(const std::string& name)>;

    AddressResolver();
    explicit AddressResolver(Lookup lookup);
    ~AddressResolver();
    AddressResolver(const AddressResolver&) = delete;
    AddressResolver& operator=(const AddressResolver&) = delete;

    // Starts resolving `name`, forgetting any earlier lookup. An IPv4
    // literal or an empty name is answered before this returns.
    void start(const std::string& name);
    // Forgets the lookup in progress and its answer.
    void stop();

    // Idle before start and after stop; Resolved and Failed stay until the
    // next start or stop.
    State poll();
    // The literal, once Resolved.
    const std::string& address() const { return _address; }

    // `text` as a canonical dotted IPv4 literal, or nothing when it is not
    // one ("localhost" and host names are not).
    static std::optional<std::string> ipv4_literal(std::string_view text);
    // The system's IPv4 lookup (getaddrinfo); blocks.
    static std::optional<std::string> system_lookup(const std::string& name);

    struct Job;

private:
    Lookup _lookup;
    std::shared_ptr<Job> _job;
    State _state = State::Idle;
    std::string _address;
};
