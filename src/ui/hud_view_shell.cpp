/*
 * Puts an empty box for contents above the panel base's result line; body() stays null until
 * _build has run.
 */
#include "ui/hud_view_shell.h"

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"

HudViewShell::HudViewShell(std::string name, std::string title, float veil_opacity, std::string close_text)
    : TalvanePanel(std::move(name), veil_opacity, std::move(close_text)), _title_text(std::move(title)) {}

void HudViewShell::_build(VBoxContainer& body) {
    _body = body.add_child(std::make_unique<VBoxContainer>("Contenu"));
    _body->set_separation(10);
    body.add_child(_make_result_line());
}
