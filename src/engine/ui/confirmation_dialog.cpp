/*
 * Adds a second button after OK in the inherited row and sends its click to cancel(), which closes
 * the dialog and emits `canceled`.
 */
#include "engine/ui/confirmation_dialog.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"

ConfirmationDialog::ConfirmationDialog(std::string name) : AcceptDialog(std::move(name)) {
    _cancel = buttons()->emplace_child<Button>("Annuler", "Annuler");
    _cancel->pressed.connect([this] { cancel(); }, this);
}

void ConfirmationDialog::set_cancel_text(std::string text) { _cancel->set_text(std::move(text)); }
