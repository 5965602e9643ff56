/*
 * Checks the node tree's own rules: when nodes enter, get ready and exit, how names are kept
 * unique among siblings, how paths resolve and how groups are listed. The order tests use probe
 * nodes that write each callback to a shared journal, which is then compared whole. Unique names
 * are checked twice, by a few chosen cases and by a long random walk compared with a plain search.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/scene/scene_tree.h"
#include "probe_nodes.h"

namespace {

using Journal = std::vector<std::string>;

TEST(NodeTree, NestedBuildEntersParentFirstAndReadiesChildrenFirst) {
    Journal journal;  // outlives the tree, whose teardown still writes to it
    SceneTree tree;
    auto a = std::make_unique<ProbeNode>("A", &journal);
    // A child made before A joins the tree, and children built inside _enter_tree.
    a->emplace_child<ProbeNode>("Early", &journal);
    // The callback runs while A is entering, so what it adds enters at once, before the tree goes
    // on to the children A already had.
    a->on_enter = [&](ProbeNode& self) {
        auto b = std::make_unique<ProbeNode>("B", &journal);
        b->on_enter = [&](ProbeNode& b_self) {
            // A node already counts as inside the tree while its own enter callback runs.
            EXPECT_TRUE(b_self.is_inside_tree());
            b_self.emplace_child<ProbeNode>("C", &journal);
        };
        self.add_child(std::move(b));
    };
    tree.root()->add_child(std::move(a));

    // Early was A's first child, so it enters after B's subtree, which A built
    // inside its own enter-tree; every child is ready before its parent.
    EXPECT_EQ(journal, (Journal{"A:enter", "B:enter", "C:enter", "Early:enter", "Early:ready", "C:ready", "B:ready",
                                "A:ready"}));
}

TEST(NodeTree, ReadyRunsOnceAndExitGoesChildrenFirst) {
    Journal journal;
    SceneTree tree;
    auto* a = tree.root()->emplace_child<ProbeNode>("A", &journal);
    auto* b = a->emplace_child<ProbeNode>("B", &journal);
    // Drops the entries from building the tree, so that only the exits remain to compare.
    journal.clear();

    // Ownership comes back to the caller. It has to be kept, as A and B are still read below and A
    // is added again later.
    std::unique_ptr<Node> taken = tree.root()->remove_child(a);
    ASSERT_EQ(taken.get(), a);
    EXPECT_EQ(journal, (Journal{"B:exit", "A:exit"}));
    EXPECT_FALSE(a->is_inside_tree());
    EXPECT_FALSE(b->is_inside_tree());

    journal.clear();
    tree.root()->add_child(std::move(taken));
    EXPECT_EQ(journal, (Journal{"A:enter", "B:enter"}));  // no second _ready
    EXPECT_TRUE(b->is_inside_tree());
}

TEST(NodeTree, NamesStayUniqueAndPathsResolve) {
    SceneTree tree;
    Node* world = tree.root()->emplace_child<Node>("World");
    Node* first = world->emplace_child<Node>("Bloc");
    Node* second = world->emplace_child<Node>("Bloc");
    Node* third = world->emplace_child<Node>("Bloc");
    Node* deep = second->emplace_child<Node>("Deep");
    EXPECT_EQ(first->name(), "Bloc");
    EXPECT_EQ(second->name(), "Bloc2");
    EXPECT_EQ(third->name(), "Bloc3");
    // The number goes after the whole wanted name, so "Bloc2" becomes "Bloc22" and not the next
    // free "Bloc" number.
    third->set_name("Bloc2");  // renaming into a taken name is numbered too
    EXPECT_EQ(third->name(), "Bloc22");

    struct Case {
        const Node* from;
        const char* path;
        const Node* expected;
    };
    // Two steps up from Deep pass Bloc2 and reach World; four steps go past the root and give
    // null. An absolute path has to begin with the root's own name, so "/elsewhere" finds nothing.
    const Case cases[] = {
        {tree.root(), "World/Bloc2/Deep", deep},
        {deep, "../..", world},
        {deep, "/root/World/Bloc", first},
        {deep, ".", deep},
        {world, "Bloc2/Missing", nullptr},
        {world, "/elsewhere/World", nullptr},
        {deep, "../../../..", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.from->get_node(c.path), c.expected) << c.path;
    EXPECT_EQ(tree.root()->find_child("Deep"), deep);
    // With false only direct children are searched, and Deep lies further down.
    EXPECT_EQ(tree.root()->find_child("Deep", false), nullptr);
    EXPECT_EQ(deep->path(), "/root/World/Bloc2/Deep");
}

TEST(NodeTree, GroupsAreListedInTreeOrder) {
    SceneTree tree;
    Node* a = tree.root()->emplace_child<Node>("A");
    Node* b = tree.root()->emplace_child<Node>("B");
    Node* a_child = a->emplace_child<Node>("AChild");
    // They join in the reverse of tree order, so a list kept in joining order would fail the check
    // below.
    for (Node* n : {b, a_child, a}) n->add_to_group("enemies");
    b->add_to_group("enemies");  // twice is once
    Node* outside = tree.root()->remove_child(b).release();
    // Takes ownership again, so B stays alive outside the tree until the test ends.
    std::unique_ptr<Node> owner(outside);

    EXPECT_EQ(tree.get_nodes_in_group("enemies"), (std::vector<Node*>{a, a_child}));
    EXPECT_EQ(tree.get_first_node_in_group("enemies"), a);
    a->remove_from_group("enemies");
    EXPECT_FALSE(a->is_in_group("enemies"));
    // Leaving the tree takes B out of the tree's list, but the node itself keeps its membership.
    EXPECT_TRUE(outside->is_in_group("enemies"));
}

// The rule written the slow, obvious way: `wanted`, else the first number
// from 2 that no sibling has.
std::string first_free_name(const Node& parent, const std::string& wanted, const Node* except) {
    // `except` is the node being renamed: its own present name does not count as taken, so
    // renaming it to the name it has changes nothing.
    auto taken = [&](const std::string& name) {
        for (Node* c : parent.children())
            if (c != except && c->name() == name) return true;
        return false;
    };
    if (!taken(wanted)) return wanted;
    // This always ends, since a finite number of siblings can take only so many numbers.
    for (int n = 2;; ++n)
        if (!taken(wanted + std::to_string(n))) return wanted + std::to_string(n);
}

TEST(NodeTree, NumberedNamesAlwaysTakeTheFirstFreeNumberThroughAddsRemovalsAndRenames) {
    // Bases that collide with each other's numbered forms ("Bloc1" + "2" is
    // "Bloc12"), and names given by hand with numbers already in them.
    const std::vector<std::string> names = {"Bloc", "Bloc1", "Bloc2", "Bloc12", "Arbre", "Bloc10", "Node"};
    // The fixed seed gives the same walk on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    SceneTree tree;
    Node* parent = tree.root()->emplace_child<Node>("Parent");
    for (int round = 0; round < 3000; ++round) {
        const std::string& wanted = names[random() % names.size()];
        const size_t count = parent->child_count();
        const int what = static_cast<int>(random() % 10);
        // Of ten draws five add, three remove and two rename. An empty parent always gets an add,
        // which also keeps the remainders by `count` below from dividing by zero.
        if (what < 5 || count == 0) {
            // Worked out before the add, since afterwards the new node would itself hold the name.
            const std::string expected = first_free_name(*parent, wanted, nullptr);
            EXPECT_EQ(parent->emplace_child<Node>(wanted)->name(), expected) << "round " << round;
        } else if (what < 8) {
            parent->remove_child(parent->child(random() % count)).reset();
        } else {
            Node* renamed = parent->child(random() % count);
            const std::string expected = first_free_name(*parent, wanted, renamed);
            renamed->set_name(wanted);
            EXPECT_EQ(renamed->name(), expected) << "round " << round;
        }
        // Later rounds build on the names of this one, so after a first mismatch they would tell
        // nothing new.
        if (HasFailure()) return;
    }
    // Adds outnumber removals by about two rounds in ten, so some 600 nodes are to be expected and
    // 100 leaves ample room.
    EXPECT_GT(parent->child_count(), 100u) << "the walk reached numbers far past the first few";
}

}  // namespace
