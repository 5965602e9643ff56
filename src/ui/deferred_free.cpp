/*
 * Takes a node's children out at once, each kept alive by the empty deferred call that captures
 * it.
 */
#include "ui/deferred_free.h"

#include <memory>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

void DeferredFree::children_of(Node& parent) {
    SceneTree* tree = parent.tree();
    for (Node* child : parent.children()) {
        std::shared_ptr<Node> owned = parent.remove_child(child);
        if (tree != nullptr) tree->call_deferred([owned] {});
    }
}
