#pragma once

#include <string>

// What a rule operation answers: whether the record changed, and the French
// text shown to the player (the refusal when nothing changed). Rules that
// answer more carry it in a struct of their own built on this one.
struct RuleResult {
    bool changed = false;
    std::string message;

    bool operator==(const RuleResult&) const = default;
};
