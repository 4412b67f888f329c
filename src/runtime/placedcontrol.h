#pragma once

#include <QColor>
#include <QString>

#include "page.h"

// A control as a page's design places it: its kind and name, where it
// stands in twips, what it shows (a text box's design text), its background
// (written 0xRRGGBB; none where the page leaves it to the platform), the
// typing limit of a text box and whether the user may type into it. A page
// places its controls in tab order and applies their backgrounds when its
// design does.
struct PlacedControl {
    enum class Kind { Label, TextBox, CheckBox, Button };
    Kind kind;
    QString name;
    TwipsRect at;
    QString caption = {};
    QColor background = {};
    int typingLimit = 0;
    bool readOnly = false;
};

// Adds the control to the page, with its caption, typing limit and lock.
QWidget* place(Page& page, const PlacedControl& control);
