/*
 * Builds a player's in-memory record at admission and keeps recent answers, which remember adds
 * and result finds by request id.
 */
#include "multiplayer/account_record.h"

#include "combat/talvane_combat.h"

namespace {
// Loaded hurt, a player is taken as fresh from a fight.
constexpr double HURT_COMBAT = 6.0;
}  // namespace

AccountRecord AccountRecord::admitted(std::string key, std::string path, std::string name, std::string look,
                                      std::shared_ptr<PrototypeProgress> progress, double now) {
    AccountRecord record;
    record.key = std::move(key);
    record.path = std::move(path);
    record.name = std::move(name);
    record.look = std::move(look);
    // Must read the progress before the pointer is moved away below, and needs it to be non-null.
    // Hurt at time 100 means in combat until 106.
    record.combat_until = progress->health < TalvaneCombat::MAX_HEALTH ? now + HURT_COMBAT : now;
    record.progress = std::move(progress);
    record.last_input = now;
    record.input_window = now;
    record.action_window = now;
    return record;
}

// The pointer leads into the queue, so it must not be used after remember drops that answer.
const std::string* AccountRecord::result(int64_t request_id) const {
    for (const auto& [id, message] : results) {
        if (id == request_id) return &message;
    }
    return nullptr;
}

void AccountRecord::remember(int64_t request_id, std::string message) {
    results.emplace_back(request_id, std::move(message));
    while (results.size() > MAX_RESULTS) results.pop_front();
}
