#include "engine/scene/headless_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/scene/scene_tree.h"

namespace {

class SystemPacer final : public HeadlessLoop::Pacer {
public:
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void sleep_for(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

}  // namespace

std::unique_ptr<HeadlessLoop::Pacer> HeadlessLoop::system_pacer() { return std::make_unique<SystemPacer>(); }

HeadlessLoop::HeadlessLoop(SceneTree& tree, std::unique_ptr<Pacer> pacer)
    : _tree(tree), _pacer(pacer ? std::move(pacer) : system_pacer()) {}

HeadlessLoop::~HeadlessLoop() = default;

void HeadlessLoop::frame() {
    const double step = _tree.physics_step();
    double now = _pacer->now();
    if (!_started) {
        _started = true;
        _last = now;
        _next = now;
    }
    // A sleep may end early (a signal) or late (a busy machine): wait again
    // for what is left rather than spin.
    while (now < _next) {
        _pacer->sleep_for(_next - now);
        now = _pacer->now();
    }
    const double delta = std::clamp(now - _last, 0.0, MAX_FRAME_SECONDS);
    _last = now;
    // Deadlines follow a fixed grid so that sleep overshoot does not slow the
    // rate; a loop that fell a whole step behind starts a new grid from now
    // instead of running frames back to back to catch up.
    _next += step;
    if (_next <= now) _next = now + step;
    _tree.process_frame(delta);
}

int HeadlessLoop::run() {
    while (!_tree.quit_requested()) frame();
    return _tree.exit_code();
}
