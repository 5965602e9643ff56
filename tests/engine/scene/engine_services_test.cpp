/*
 * Checks two things a scene tree offers its nodes: word of a new viewport size, and the services
 * it answers with, such as text metrics and the platform record. The resize tests change the size
 * and look at what the nodes noted during the notice. The services test sets up one of two trees
 * and leaves the other alone, so that a value shared between them would show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/canvas/fallback_text_metrics.h"
#include "engine/core/platform.h"
#include "engine/scene/scene_tree.h"

namespace {

// Keeps the viewport size it read at each resize notification.
class ResizeWatcher : public Node {
public:
    using Node::Node;
    std::vector<Vec2> seen;

protected:
    void _notification(Notification what) override {
        // The size is read during the notice itself, so a tree that sent it before storing the new
        // size would leave the old one here.
        if (what == Notification::viewport_resized) seen.push_back(tree()->viewport_size());
    }
};

TEST(ViewportResized, ReachesEveryNodeOncePerChangeWithTheNewSizeStored) {
    SceneTree tree;
    auto* top = tree.root()->emplace_child<ResizeWatcher>("Haut");
    Node* frozen = tree.root()->emplace_child<Node>("Gelé");
    frozen->set_process_mode(ProcessMode::disabled);
    auto* deep = frozen->emplace_child<ResizeWatcher>("Profond");

    tree.set_viewport_size(tree.viewport_size());  // the same size again says nothing
    tree.set_viewport_size({1080.0, 2400.0});      // the phone turned upright
    tree.set_viewport_size({1080.0, 2400.0});
    tree.set_viewport_size({2400.0, 1080.0});

    // Four calls make two changes: the first and third repeat the size already set and send
    // nothing.
    const std::vector<Vec2> expected{{1080.0, 2400.0}, {2400.0, 1080.0}};
    EXPECT_EQ(top->seen, expected);
    EXPECT_EQ(deep->seen, expected) << "a paused or disabled HUD still lays itself out again";
}

TEST(ViewportResized, ANodeThatFreesItsSiblingDuringTheNoticeIsSafe) {
    SceneTree tree;
    struct Remover : Node {
        using Node::Node;
        Node* victim = nullptr;
        void _notification(Notification what) override {
            // Dropping the pointer that remove_child returns destroys the sibling on the spot,
            // while the tree is still giving out the notice.
            if (what == Notification::viewport_resized && victim) parent()->remove_child(victim).reset();
        }
    };
    auto* remover = tree.root()->emplace_child<Remover>("A");
    auto* victim = tree.root()->emplace_child<ResizeWatcher>("B");
    // B is the later sibling, so it can be gone before its own turn comes, and the tree must not
    // reach for it then.
    remover->victim = victim;
    tree.set_viewport_size({640.0, 360.0});
    EXPECT_EQ(tree.root()->child_count(), 1u);
}

TEST(EngineServices, EachTreeAnswersWithItsOwnServicesAndDefaultsWhenNoneIsSet) {
    SceneTree host, client;
    EXPECT_NE(dynamic_cast<const FallbackTextMetrics*>(&host.text_metrics()), nullptr);
    EXPECT_FALSE(host.platform().display) << "a tree nobody configured is a run with no display";
    EXPECT_EQ(host.platform().platform_key, Platform::of_build().platform_key);
    EXPECT_EQ(host.services().input_map, nullptr);

    struct Wide final : TextMetrics {
        double line_height(double size) const override { return size; }
        double ascent(double size) const override { return size; }
        // Three characters at size 10 give 30, a width that is easy to tell as this class's own.
        double line_width(std::string_view line, double size) const override { return line.size() * size; }
    } wide;
    Platform phone = Platform::phone_for_tests();
    client.services().text_metrics = &wide;
    client.services().platform = &phone;

    // The addresses are compared: the tree must answer with the very object it was given.
    EXPECT_EQ(&client.text_metrics(), &wide);
    EXPECT_EQ(client.text_metrics().line_width("abc", 10.0), 30.0);
    EXPECT_TRUE(client.platform().mobile);
    EXPECT_NE(dynamic_cast<const FallbackTextMetrics*>(&host.text_metrics()), nullptr)
        << "a second tree's services never leak into the first";

    // The game asks for a restart through its tree; main reads its own record.
    client.platform().restart_on_exit = true;
    EXPECT_TRUE(phone.restart_on_exit);
    EXPECT_FALSE(host.platform().restart_on_exit);
}

}  // namespace
