#pragma once

#include <memory>

class SceneTree;

// The dedicated server's main loop: no window, no SDL. It runs one frame of
// the tree per fixed step (60 a second by default), timed by a monotonic
// clock, and sleeps between frames, so an idle server costs next to no CPU.
// Frames are told the real time since the previous one, so the tree's own
// accumulator keeps 60 steps in each second even when a frame comes late.
class HeadlessLoop {
public:
    // Longest frame the tree is told about: after a stall the world catches
    // up this much at most (the tree also caps its steps per frame).
    static constexpr double MAX_FRAME_SECONDS = 0.25;

    // Where the loop reads the time and how it waits; tests drive a fake.
    class Pacer {
    public:
        virtual ~Pacer() = default;
        // Seconds on a clock that never goes back.
        virtual double now() = 0;
        virtual void sleep_for(double seconds) = 0;
    };
    // The steady clock and a real sleep of the thread.
    static std::unique_ptr<Pacer> system_pacer();

    explicit HeadlessLoop(SceneTree& tree, std::unique_ptr<Pacer> pacer = system_pacer());
    ~HeadlessLoop();
    HeadlessLoop(const HeadlessLoop&) = delete;
    HeadlessLoop& operator=(const HeadlessLoop&) = delete;

    // Sleeps until the next frame is due, then runs it.
    void frame();
    // Frames until the tree asks to quit; the tree's exit code.
    int run();

    Pacer& pacer() { return *_pacer; }

private:
    SceneTree& _tree;
    std::unique_ptr<Pacer> _pacer;
    bool _started = false;
    double _last = 0.0;  // when the previous frame started
    double _next = 0.0;  // when the next one is due
};
