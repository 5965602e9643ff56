/*
 * Sorts each entry of a save folder by its file name, then reads the ones that matter and records
 * what it finds. Account files go through the game's own reader and are applied to a fresh
 * progress record, so a file counts as an account only if both steps accept it. describe() turns
 * the findings into one line for test failures, while folder_contents() takes raw contents without
 * judging them.
 */
#include "save_folder_audit.h"

#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "engine/core/files.h"

namespace {

// The length test comes first so that substr(64) cannot throw on a short name. Uppercase hex
// digits do not match.
bool is_account_name(const std::string& name) {
    if (name.size() != 64 + 5 || name.substr(64) != ".json") return false;
    for (std::size_t i = 0; i < 64; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool parses(const std::string& path) {
    const auto text = files::read_file(path, 1 << 16);
    if (!text) return false;
    // With exceptions off, bad JSON comes back as a discarded value; a valid array or number is
    // refused too.
    const Value value = Value::parse(*text, nullptr, false);
    return !value.is_discarded() && value.is_object();
}

}  // namespace

SaveFolderAudit SaveFolderAudit::of(const std::string& folder) {
    SaveFolderAudit audit;
    std::map<int64_t, int> slots;
    std::error_code error;
    // A folder that cannot be opened gives no entries instead of throwing, so the audit then holds
    // zero accounts.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const std::string path = entry.path().string();
        if (name.ends_with(".tmp")) {
            audit.temporary.push_back(name);
        } else if (is_account_name(name)) {
            const SaveFileReading reading = PrototypeProgress::read_save_file(path);
            PrototypeProgress progress;
            std::string refusal;
            // apply_data runs only on a readable file, so refusal stays empty when the reader
            // itself failed.
            if (reading.kind != SaveFileReading::Kind::readable || !progress.apply_data(reading.data, &refusal)) {
                audit.unreadable.push_back(name + ": " + reading.error + refusal);
                continue;
            }
            // Testing for exactly 2 reports a slot once: three accounts on slot 7 add a single 7.
            // Negative slots are not counted.
            if (progress.plot.slot >= 0 && ++slots[progress.plot.slot] == 2) {
                audit.shared_slots.push_back(progress.plot.slot);
            }
            audit.accounts.emplace(name.substr(0, 64), std::move(progress));
        } else if (name == "clock.json") {
            audit.clock_unreadable = !parses(path);
        } else if (name == "board.json") {
            audit.board_unreadable = !parses(path);
        } else if (name != "reports.jsonl" && name != "STOP" && name != "moderation.json") {
            audit.strangers.push_back(name);
        }
    }
    return audit;
}

std::string SaveFolderAudit::describe() const {
    std::string out = fmt::format("{} accounts", accounts.size());
    for (const std::string& name : unreadable) out += "; unreadable " + name;
    for (int64_t slot : shared_slots) out += fmt::format("; slot {} claimed twice", slot);
    for (const std::string& name : temporary) out += "; left over " + name;
    for (const std::string& name : strangers) out += "; stranger " + name;
    if (clock_unreadable) out += "; clock.json unreadable";
    if (board_unreadable) out += "; board.json unreadable";
    return out;
}

std::map<std::string, std::string> folder_contents(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        // A failed read keeps its name in the map, so it differs from an absent file.
        out[entry.path().filename().string()] = files::read_file(entry.path().string(), 16 << 20).value_or("<unread>");
    }
    return out;
}
