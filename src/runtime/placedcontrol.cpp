#include "placedcontrol.h"

#include "controls.h"

// Each kind goes through the page's own add method, so it is named, placed, registered and watched
// like any other control. Only a text box puts its design text in as content, through write(), and
// takes the lock.
QWidget* place(Page& page, const PlacedControl& control)
{
    switch (control.kind) {
    case PlacedControl::Kind::Label:
        return page.addLabel(control.name, control.at, control.caption);
    case PlacedControl::Kind::TextBox: {
        TextBox* box = page.addTextBox(control.name, control.at, control.typingLimit);
        if (!control.caption.isEmpty())
            box->write(control.caption);
        if (control.readOnly)
            box->setReadOnly(true);
        return box;
    }
    case PlacedControl::Kind::CheckBox:
        return page.addCheckBox(control.name, control.at, control.caption);
    case PlacedControl::Kind::Button:
        return page.addButton(control.name, control.at, control.caption);
    }
    return nullptr;
}
