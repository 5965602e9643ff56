/*
 * Collects the focusable controls under a scope in a depth-first walk, then picks the one with the
 * lowest score for the pressed direction. The choice is only returned; moving the focus is left to
 * the caller.
 */
#include "engine/ui/focus_navigation.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/popup.h"

namespace {

void gather(Node* node, std::vector<Control*>& out, bool skip_popups) {
    if (skip_popups && dynamic_cast<Popup*>(node)) return;
    if (auto* c = dynamic_cast<Control*>(node)) {
        // Ends the walk for this branch, so the children of a hidden control are never offered.
        if (!c->is_visible()) return;
        if (c->focus_mode() == FocusMode::all && c->can_take_focus()) out.push_back(c);
    } else if (auto* layer = dynamic_cast<CanvasLayer*>(node); layer && !layer->is_visible()) {
        return;
    }
    for (size_t i = 0; i < node->child_count(); ++i) gather(node->child(i), out, skip_popups);
}

Vec2 screen_centre(const Control& c) {
    // Includes the canvas transform, so controls on different layers are compared in one space.
    return (c.canvas_transform() * c.global_transform()).xform(c.size() / 2.0);
}

}  // namespace

Control* FocusNavigation::neighbour(Node& scope, const Control* from, int dx, int dy, bool skip_popups) {
    std::vector<Control*> candidates;
    gather(&scope, candidates, skip_popups);
    if (candidates.empty()) return nullptr;
    if (!from) return candidates.front();
    const Vec2 origin = screen_centre(*from);
    Control* best = nullptr;
    double best_score = std::numeric_limits<double>::infinity();
    for (Control* c : candidates) {
        if (c == from) continue;
        const Vec2 d = screen_centre(*c) - origin;
        const double along = d.x * dx + d.y * dy;
        if (along <= 0.5) continue;
        const double across = std::abs(d.x * dy) + std::abs(d.y * dx);
        // Going right, a control 100 across and 10 down scores 120 and beats one 60 across and 40
        // down, which scores 140.
        const double score = along + 2.0 * across;
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}
