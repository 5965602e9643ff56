#pragma once

#include <string>

#include "ui/talvane_panel.h"

class VBoxContainer;

// A modal view of the HUD whose own contents are not built yet: the panel
// base's veil, window, title and closing button around an empty body and a
// result line, so that the HUD's openers, closers and modal flag work for it
// as for any panel. Each view replaces it with its own panel.
class HudViewShell final : public TalvanePanel {
public:
    HudViewShell(std::string name, std::string title, float veil_opacity = VEIL_OPACITY,
                 std::string close_text = std::string(CLOSE));

    VBoxContainer* body() const { return _body; }
    // The line that reports the answer of the view's last request.
    Label* result_label() const { return result_line(); }

    void refresh() override {}

private:
    void _build(VBoxContainer& body) override;
    std::string _initial_title() const override { return _title_text; }

    std::string _title_text;
    VBoxContainer* _body = nullptr;
};
