#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/talvane_skills.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "professions/prototype_progress.h"

// The server's record of one admitted player, from admission until the peer
// leaves or the server stops. Only the progress reaches the disk; the rest
// (rate windows, cached answers, cooldowns) lives in memory and starts again
// at the next admission.
struct AccountRecord {
    // Answers kept for a replay of the same request id.
    static constexpr std::size_t MAX_RESULTS = 32;
    static constexpr std::size_t MAX_CHAT_LOG = 5;
    static constexpr double REPORT_INTERVAL = 30.0;

    std::string key;   // SHA-256 of the identity secret
    std::string path;  // the account file
    std::string name;  // the cleaned profile
    std::string look;
    // Shared with the slot's PlotRecord, so a change through either is one change.
    std::shared_ptr<PrototypeProgress> progress;

    double last_input = 0.0;
    int64_t sequence = -1;
    double last_action = -1.0;
    int64_t last_request = 0;
    // Request id and answer, oldest first.
    std::deque<std::pair<int64_t, std::string>> results;
    double input_window = 0.0;
    int64_t input_count = 0;
    double action_window = 0.0;
    int64_t action_count = 0;
    int64_t attack_sequence = -1;
    double last_attack = -1.0;
    double regen = 0.0;
    int64_t dodge_sequence = -1;
    double last_dodge = -10.0;
    double last_use = -10.0;
    double last_chat = -10.0;
    double last_report = -REPORT_INTERVAL;
    std::vector<std::string> chat_log;
    double combat_until = 0.0;

    // Kept by the combat, party and feature handlers.
    double energy = 100.0;
    OrderedMap<std::string, double> ready;
    SkillBuffs buffs;
    double down_until = 0.0;
    int64_t party = 0;
    OrderedMap<int64_t, double> invites;
    Value runes = Value::object();
    Value fishing = Value::object();

    // The record at admission time `now`: every window opens then, and a
    // player loaded below full health starts in combat for 6 s.
    static AccountRecord admitted(std::string key, std::string path, std::string name, std::string look,
                                  std::shared_ptr<PrototypeProgress> progress, double now);

    // The cached answer of a request id, if any.
    const std::string* result(int64_t request_id) const;
    // Caches an answer, dropping the oldest beyond MAX_RESULTS.
    void remember(int64_t request_id, std::string message);
};

// One plot slot held on the server, by an online or offline owner: the
// owner's key, account file and progress record (for an online owner the
// very record of its account).
struct PlotRecord {
    std::string key;
    std::string path;
    std::shared_ptr<PrototypeProgress> progress;
};
