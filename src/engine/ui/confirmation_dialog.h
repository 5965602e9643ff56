#pragma once

#include "engine/ui/accept_dialog.h"

// A dialog with OK and Cancel: `confirmed` or `canceled`.
class ConfirmationDialog : public AcceptDialog {
public:
    explicit ConfirmationDialog(std::string name = "ConfirmationDialog");

    void set_cancel_text(std::string text);
    Button* cancel_button() const { return _cancel; }

private:
    Button* _cancel = nullptr;
};
