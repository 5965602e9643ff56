/*
 * Builds the whole dialog once in the constructor, as a column inside Popup's frame, and turns its
 * buttons into signals. Title and text labels start hidden, and their setters show them only for
 * non-empty strings, so an unused one takes no room in the column.
 */
#include "engine/ui/accept_dialog.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"

AcceptDialog::AcceptDialog(std::string name) : Popup(std::move(name)) {
    auto* column = frame()->emplace_child<VBoxContainer>("Colonne");
    column->set_separation(10);
    _title = column->emplace_child<Label>("Titre");
    _title->set_h_align(HAlign::center);
    _title->hide();
    _text = column->emplace_child<Label>("Texte");
    _text->set_autowrap(true);
    _text->hide();
    _body = column->emplace_child<VBoxContainer>("Corps");
    _body->set_v_size_flags(SIZE_EXPAND_FILL);
    _buttons = column->emplace_child<HBoxContainer>("Boutons");
    _buttons->set_alignment(BoxContainer::Alignment::center);
    _buttons->set_separation(12);
    _ok = _buttons->emplace_child<Button>("OK", "OK");
    _ok->pressed.connect([this] { accept(); }, this);
}

void AcceptDialog::set_title(std::string title) {
    // The emptiness test has to come before the move on the next line, which may leave `title`
    // empty.
    _title->set_visible(!title.empty());
    _title->set_text(std::move(title));
}

void AcceptDialog::set_text(std::string text) {
    _text->set_visible(!text.empty());
    _text->set_text(std::move(text));
}

void AcceptDialog::set_ok_text(std::string text) { _ok->set_text(std::move(text)); }

Button* AcceptDialog::add_button(std::string text, std::string action) {
    Button* b = _buttons->emplace_child<Button>("Action", std::move(text));
    b->pressed.connect(
        [this, action = std::move(action)] {
            close();
            custom_action.emit(action);
        },
        this);
    return b;
}

void AcceptDialog::accept() {
    if (!is_shown()) return;
    // Closing comes before the signal, so a handler of `confirmed` runs after close() and may show
    // the dialog again without having it closed behind it.
    close();
    confirmed.emit();
}

void AcceptDialog::cancel() {
    if (!is_shown()) return;
    close();
    canceled.emit();
}
