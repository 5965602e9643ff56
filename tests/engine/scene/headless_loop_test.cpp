#include "engine/scene/headless_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/scene_tree.h"

namespace {

// Time moves only when the loop sleeps (plus a set overshoot, as a busy
// machine wakes late) or when a frame's work takes some.
class FakePacer final : public HeadlessLoop::Pacer {
public:
    double time = 100.0;
    double overshoot = 0.0;
    std::vector<double> sleeps;

    double now() override { return time; }
    void sleep_for(double seconds) override {
        sleeps.push_back(seconds);
        time += seconds + overshoot;
    }
};

// Quits with a code once the tree has run `steps` fixed steps; each frame
// takes `work` seconds of the fake time, and one frame may stall.
class Server : public Node {
public:
    Server(FakePacer& pacer, uint64_t steps) : Node("Serveur"), _pacer(pacer), _steps(steps) {}
    double work = 0.001;
    uint64_t stall_at_frame = 0;
    int frames = 0;

protected:
    void _process(double) override {
        ++frames;
        _pacer.time += work;
        if (stall_at_frame && tree()->frame_count() == stall_at_frame) _pacer.time += 1.0;
        if (tree()->physics_frame_count() >= _steps) tree()->quit(7);
    }

private:
    FakePacer& _pacer;
    uint64_t _steps;
};

struct ServerRun {
    SceneTree tree;
    FakePacer* pacer;
    Server* server;
    std::unique_ptr<HeadlessLoop> loop;

    explicit ServerRun(uint64_t steps) {
        auto owned = std::make_unique<FakePacer>();
        pacer = owned.get();
        loop = std::make_unique<HeadlessLoop>(tree, std::move(owned));
        server = tree.root()->emplace_child<Server>(*pacer, steps);
    }
};

TEST(HeadlessLoop, SixtyFramesASecondWithASleepBeforeEachAndTheTreesExitCode) {
    const struct {
        const char* label;
        double overshoot;
    } cases[] = {{"exact sleeps", 0.0}, {"each sleep wakes 3 ms late", 0.003}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ServerRun run(600);
        run.pacer->overshoot = c.overshoot;
        const double start = run.pacer->time;
        EXPECT_EQ(run.loop->run(), 7);
        const double elapsed = run.pacer->time - start;
        EXPECT_NEAR(elapsed, 10.0, 2.0 / 60.0) << "late wake-ups do not slow the rate";
        EXPECT_NEAR(run.server->frames, 600, 2);
        // Every frame but the first waited: an idle server never spins.
        EXPECT_EQ(run.pacer->sleeps.size(), static_cast<size_t>(run.server->frames - 1));
        for (double s : run.pacer->sleeps) EXPECT_GT(s, 0.0);
    }
}

TEST(HeadlessLoop, AfterAStallItRunsOneLongFrameThenSleepsAgain) {
    ServerRun run(300);
    run.server->stall_at_frame = 100;
    run.loop->run();
    const uint64_t frames_before = run.tree.frame_count();
    EXPECT_LT(frames_before, 300u) << "the second of stall was caught up by long frames, not by a burst";
    // One frame right after the stall, with no sleep before it; sleeps then
    // resume at once.
    ASSERT_GT(run.pacer->sleeps.size(), 100u);
    EXPECT_EQ(run.pacer->sleeps.size(), frames_before - 2);
}

}  // namespace
