/*
 * Keeps the calls by number, with a second map from name to number, so a lookup by name takes two
 * steps.
 */
#include "engine/net/rpc_table.h"

#include <utility>

#include "engine/net/wire_codec.h"

// Modes {0, 2} give binary 101, which is 5; modes outside 0 to 31 are skipped and repeats change
// nothing.
uint32_t RpcTable::modes(std::initializer_list<int> list) {
    uint32_t mask = 0;
    for (int mode : list) {
        if (mode >= 0 && mode < 32) mask |= 1u << mode;
    }
    return mask;
}

bool RpcTable::add(RpcEntry entry) {
    if (entry.number < 0 || entry.number > WireCodec::MAX_NUMBER) return false;
    if (entry.name.empty() || !entry.schema.well_formed()) return false;
    // Both maps are checked before either is changed, so a refused entry leaves no trace.
    if (_by_number.count(entry.number) != 0 || _by_name.count(entry.name) != 0) return false;
    _by_name.emplace(entry.name, entry.number);
    // Copied out first, because the entry is moved from in the next call.
    const int64_t number = entry.number;
    _by_number.emplace(number, std::move(entry));
    return true;
}

const RpcEntry* RpcTable::find(int64_t number) const {
    const auto it = _by_number.find(number);
    return it == _by_number.end() ? nullptr : &it->second;
}

const RpcEntry* RpcTable::find(std::string_view name) const {
    const auto it = _by_name.find(name);
    return it == _by_name.end() ? nullptr : find(it->second);
}
