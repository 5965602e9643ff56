/*
 * Checks what a Signal does when its handlers change it while it is emitting: they connect,
 * disconnect, free the signal's owner or free another listener. Handlers write to a journal, which
 * shows which of them ran and in what order.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "engine/scene/signal.h"
#include "probe_nodes.h"

namespace {

using Journal = std::vector<std::string>;

// A node that owns a signal, like a resource node with `state_changed`.
class Emitter : public Node {
public:
    using Node::Node;
    Signal<int> changed;
};

TEST(SignalTest, HandlersRunInOrderAndChangesDuringEmitApplyFromTheNextEmit) {
    Signal<int> signal;
    Journal journal;
    ConnectionId second = 0;
    ConnectionId late = 0;
    signal.connect([&](int v) {
        journal.push_back("first " + std::to_string(v));
        // The check on late connects it once; without it each emit would add another handler.
        if (late == 0) late = signal.connect([&](int w) { journal.push_back("late " + std::to_string(w)); });
        // Takes effect within the running emit: second is next in line and is skipped. A handler
        // added during the emit, like late, waits for the next one.
        signal.disconnect(second);
    });
    second = signal.connect([&](int) { journal.push_back("second"); });
    ConnectionId once = 0;
    once = signal.connect([&](int) {
        journal.push_back("once");
        signal.disconnect(once);
    });

    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(journal, (Journal{"first 1", "once", "first 2", "late 2"}));
    EXPECT_FALSE(signal.is_connected(second));
    EXPECT_TRUE(signal.is_connected(late));
    // What is left is the first handler and late.
    EXPECT_EQ(signal.connection_count(), 2u);
    EXPECT_FALSE(signal.disconnect(second));
}

TEST(SignalTest, AHandlerThatFreesTheEmitterEndsTheEmit) {
    SceneTree tree;
    auto* emitter = tree.root()->emplace_child<Emitter>("Resource");
    Journal journal;
    emitter->changed.connect([&](int) {
        journal.push_back("frees");
        // The signal is a member of the emitter, so it is destroyed in the middle of its own emit,
        // which must stop without touching it again.
        tree.root()->remove_child(emitter).reset();
    });
    emitter->changed.connect([&](int) { journal.push_back("after"); });
    emitter->changed.emit(7);
    EXPECT_EQ(journal, (Journal{"frees"}));
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST(SignalTest, AListenerFreedInsideAHandlerIsNotCalled) {
    Journal journal;  // outlives the tree, whose teardown still writes to it
    SceneTree tree;
    Emitter emitter("Emitter");
    auto* listener = tree.root()->emplace_child<ProbeNode>("Listener", nullptr);
    NodeRef<Node> listener_ref = listener->ref();
    emitter.changed.connect([&](int) {
        journal.push_back("killer");
        // On the second emit the reference is empty, so the handler just writes its entry.
        if (Node* alive = listener_ref.get()) tree.root()->remove_child(alive).reset();
    });
    // The last argument ties the connection to the listener: once that node is freed, the handler
    // is skipped and the connection goes.
    emitter.changed.connect([&](int) { journal.push_back("listener"); }, listener);
    emitter.changed.emit(1);
    emitter.changed.emit(2);
    EXPECT_EQ(journal, (Journal{"killer", "killer"}));
    EXPECT_EQ(emitter.changed.connection_count(), 1u);
}

}  // namespace
