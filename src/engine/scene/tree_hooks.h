#pragma once

#include <functional>
#include <vector>

#include "engine/scene/node_ref.h"
#include "engine/scene/scene_tree.h"

// The phase hooks that an outside system (a physics space, an input map)
// keeps in one tree. Either may be destroyed first: the tree is known to be
// gone once its root is, and then nothing is removed from it.
class TreeHooks {
public:
    TreeHooks() = default;
    ~TreeHooks();
    TreeHooks(const TreeHooks&) = delete;
    TreeHooks& operator=(const TreeHooks&) = delete;

    // Forgets any tree held before.
    void bind(SceneTree& tree);
    void add(FramePhase phase, std::function<void(double)> hook);
    // Takes the hooks out of a tree still alive and forgets it.
    void clear();
    // The bound tree while it lives, else null.
    SceneTree* tree() const { return _root ? _tree : nullptr; }
    // Bound to a tree, alive or gone.
    bool bound() const { return _tree != nullptr; }

private:
    SceneTree* _tree = nullptr;
    NodeRef<Node> _root;
    std::vector<int> _ids;
};
