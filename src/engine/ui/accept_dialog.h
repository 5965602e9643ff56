#pragma once

#include <string>

#include "engine/ui/popup.h"

class Button;
class HBoxContainer;
class Label;
class VBoxContainer;

// A dialog: a title, a text, any content the caller adds to `body()`, and a
// row of buttons: OK, extra buttons that emit `custom_action` with their
// action, and, in a ConfirmationDialog, Cancel. Escape cancels; Enter presses OK.
// Every button closes the dialog. As a message dialog it is shown at 500 x 120.
class AcceptDialog : public Popup {
public:
    explicit AcceptDialog(std::string name = "AcceptDialog");

    void set_title(std::string title);
    void set_text(std::string text);
    void set_ok_text(std::string text);
    Button* ok_button() const { return _ok; }
    Button* add_button(std::string text, std::string action);
    // Where the caller's content goes, between the text and the buttons.
    VBoxContainer* body() const { return _body; }
    Label* title_label() const { return _title; }
    Label* text_label() const { return _text; }

    void accept() override;
    void cancel() override;

    Signal<> confirmed;
    Signal<> canceled;
    Signal<const std::string&> custom_action;

protected:
    HBoxContainer* buttons() const { return _buttons; }

private:
    Label* _title = nullptr;
    Label* _text = nullptr;
    VBoxContainer* _body = nullptr;
    HBoxContainer* _buttons = nullptr;
    Button* _ok = nullptr;
};
