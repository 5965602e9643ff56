/*
 * Remembers the ids of the hooks it adds to one tree, so that clear removes exactly those, and
 * only while the tree's root still lives.
 */
#include "engine/scene/tree_hooks.h"

TreeHooks::~TreeHooks() { clear(); }

void TreeHooks::bind(SceneTree& tree) {
    clear();
    _tree = &tree;
    _root = tree.root()->ref();
}

void TreeHooks::add(FramePhase phase, std::function<void(double)> hook) {
    if (SceneTree* t = tree()) _ids.push_back(t->add_phase_hook(phase, std::move(hook)));
}

void TreeHooks::clear() {
    if (SceneTree* t = tree())
        for (int id : _ids) t->remove_phase_hook(id);
    _ids.clear();
    _tree = nullptr;
    _root.reset();
}
