/*
 * Takes a packet from raw bytes to its handler: decode, find the call by number, check how it
 * arrived, check its arguments, then run the handler. The first step that fails ends the work and
 * names the reason.
 */
#include "engine/net/rpc_dispatcher.h"

#include <utility>

// The table is kept by reference and must outlive the dispatcher.
RpcDispatcher::RpcDispatcher(const RpcTable& table, NetRole role, WireLimits limits)
    : _table(table), _role(role), _limits(limits) {}

bool RpcDispatcher::on(std::string_view name, Handler handler) {
    const RpcEntry* entry = _table.find(name);
    if (entry == nullptr) return false;
    // Registering the same call again replaces its handler.
    _handlers[entry->number] = std::move(handler);
    return true;
}

RpcDrop RpcDispatcher::admit(const RpcEntry& entry, const RpcArrival& arrival) const {
    // Both server-to-client directions count as not to the server, including the also-local one.
    const bool to_server = entry.direction == RpcDirection::ClientToServer;
    if (_role == NetRole::Server && !to_server) return RpcDrop::WrongSide;
    if (_role == NetRole::Client && to_server) return RpcDrop::WrongSide;
    // Only the server speaks to a client; any other peer id is a forgery or a fault.
    if (_role == NetRole::Client && arrival.sender != SERVER_PEER) return RpcDrop::WrongSender;
    // Clients are numbered from 2, so 1 and below cannot be one.
    if (_role == NetRole::Server && arrival.sender <= SERVER_PEER) return RpcDrop::WrongSender;
    if (!entry.acts_in(_mode)) return RpcDrop::WrongMode;
    const bool reliable = entry.delivery == RpcDelivery::Reliable;
    // Both must match: the right channel with the wrong delivery is still refused.
    if (arrival.channel != entry.channel || arrival.reliable != reliable) return RpcDrop::WrongChannel;
    return RpcDrop::None;
}

RpcDrop RpcDispatcher::receive(const RpcArrival& arrival, std::span<const uint8_t> packet) {
    const std::optional<WireMessage> message = WireCodec::decode(packet, _limits);
    if (!message) return RpcDrop::Undecodable;
    const RpcEntry* entry = _table.find(message->number);
    if (entry == nullptr) return RpcDrop::UnknownNumber;
    if (const RpcDrop drop = admit(*entry, arrival); drop != RpcDrop::None) return drop;
    const std::optional<Value> args = entry->schema.check(message->args);
    if (!args) return RpcDrop::BadArguments;
    const auto handler = _handlers.find(entry->number);
    if (handler == _handlers.end()) return RpcDrop::NoHandler;
    // The handler gets the value returned by the schema check, not the decoded one.
    handler->second(arrival.sender, *args);
    return RpcDrop::None;
}

RpcDrop RpcDispatcher::receive(const RpcArrival& arrival, std::string_view packet) {
    return receive(arrival, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(packet.data()), packet.size()));
}

RpcDrop RpcDispatcher::receive(const NetEvent& event) {
    if (event.type != NetEventType::Received) return RpcDrop::Undecodable;
    return receive(RpcArrival{event.peer, event.channel, event.reliable}, std::string_view(event.data));
}
