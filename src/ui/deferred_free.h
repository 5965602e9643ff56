#pragma once

class Node;

// Lists the panels rebuild at each refresh (the gift list, the talent
// columns) are rebuilt while one of their own buttons may still be emitting
// its press: the answer to a solo request arrives inside that emission. The
// old children therefore leave the tree at once, so that lookups and layout
// see only the new ones, and are destroyed at the tree's deferred phase.
class DeferredFree {
public:
    DeferredFree() = delete;

    // Every child of `parent` out of the tree now, destroyed later (at once
    // when `parent` is outside a tree, since nothing can be emitting there).
    static void children_of(Node& parent);
};
