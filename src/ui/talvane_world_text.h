#pragma once

#include <cstdint>
#include <functional>

class Node;
class Node2D;

// Text shown in the game world rather than on the screen. The entry points
// are static so that world objects can call them on every kind of run; the
// interface installs the pieces that really draw, and until it does (a
// dedicated server) nothing is shown and nothing is returned.
class TalvaneWorldText {
public:
    TalvaneWorldText() = delete;

    // Makes the floating number for `actor` and returns its label, or null.
    using NumberSink = std::function<Node*(Node2D& actor, int64_t amount, bool heal)>;

    // A floating damage number beside the actor ("+" and green for a heal).
    // Nothing is shown, and null returned, for an amount of 0 or an actor
    // that is not in the world.
    static Node* number(Node2D* actor, int64_t amount, bool heal = false);

    // Replaces what makes the numbers; an empty sink shows none.
    static void install_number_sink(NumberSink sink);
};
