#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

// One row of a page's menu table. The menu bar, its submenus and the hidden
// pop-up menu of every page are built from such rows.
struct MenuEntry {
    QString name; // object name, e.g. "mnukaydet"
    QString caption; // "-" makes a separator
    QKeySequence shortcut;
    QString parent; // the menu it stands in; empty for the menu bar
    bool checked = false;
    bool visible = true; // a hidden top-level menu serves as a pop-up only
};

using MenuTable = std::vector<MenuEntry>;
