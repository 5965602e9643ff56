#include "engine/net/address_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

// What the helper thread and the resolver share. The thread holds its own
// reference, so a resolver that stopped or was destroyed leaves it to finish
// its blocking lookup alone and throw the answer away.
struct AddressResolver::Job {
    std::mutex mutex;
    bool done = false;
    std::optional<std::string> answer;
};

AddressResolver::AddressResolver() : AddressResolver(&AddressResolver::system_lookup) {}

AddressResolver::AddressResolver(Lookup lookup) : _lookup(std::move(lookup)) {}

AddressResolver::~AddressResolver() { stop(); }

void AddressResolver::start(const std::string& name) {
    stop();
    if (const auto literal = ipv4_literal(name)) {
        _address = *literal;
        _state = State::Resolved;
        return;
    }
    if (name.empty()) {
        _state = State::Failed;
        return;
    }
    _job = std::make_shared<Job>();
    _state = State::Pending;
    try {
        std::thread([job = _job, lookup = _lookup, name] {
            std::optional<std::string> answer = lookup(name);
            const std::lock_guard lock(job->mutex);
            job->answer = std::move(answer);
            job->done = true;
        }).detach();
    } catch (...) {
        // No thread to be had: the name cannot be looked up now.
        _job.reset();
        _state = State::Failed;
    }
}

void AddressResolver::stop() {
    _job.reset();
    _state = State::Idle;
    _address.clear();
}

AddressResolver::State AddressResolver::poll() {
    if (_state != State::Pending) return _state;
    std::optional<std::string> answer;
    {
        const std::lock_guard lock(_job->mutex);
        if (!_job->done) return _state;
        answer = std::move(_job->answer);
    }
    _job.reset();
    // The lookup's own answer is checked like typed text.
    const auto literal = answer ? ipv4_literal(*answer) : std::nullopt;
    if (literal) {
        _address = *literal;
        _state = State::Resolved;
    } else {
        _state = State::Failed;
    }
    return _state;
}

std::optional<std::string> AddressResolver::ipv4_literal(std::string_view text) {
    // inet_pton takes only the four dotted decimal parts, never the short or
    // octal forms of inet_aton.
    if (text.empty() || text.size() > 15) return std::nullopt;
    const std::string copy(text);
    in_addr address{};
    if (inet_pton(AF_INET, copy.c_str(), &address) != 1) return std::nullopt;
    char out[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address, out, sizeof out) == nullptr) return std::nullopt;
    return std::string(out);
}

std::optional<std::string> AddressResolver::system_lookup(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
    std::optional<std::string> result;
    for (const addrinfo* entry = found; entry != nullptr && !result; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        char out[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &ipv4->sin_addr, out, sizeof out) != nullptr) result = std::string(out);
    }
    freeaddrinfo(found);
    return result;
}
