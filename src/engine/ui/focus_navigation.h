#pragma once

class Control;
class Node;

// Which control the focus moves to by an arrow, the D-pad or the stick:
// among the focusable controls under `scope`, the nearest one whose centre
// lies that way, the sideways distance counted twice. Without a focused
// control the first focusable control in tree order is chosen.
class FocusNavigation {
public:
    FocusNavigation() = delete;
    // `skip_popups`: controls of closed or open popups are left out (the
    // focus stays beneath them when no popup is in charge).
    static Control* neighbour(Node& scope, const Control* from, int dx, int dy, bool skip_popups);
};
