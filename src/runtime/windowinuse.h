#pragma once

class QWidget;

// The window that the program's boxes, file dialogs and waiting notes stand
// over: the active window, while it is shown. For a moment after a file
// dialog, a box or a note has gone no window is active, or one that has just
// been hidden still counts as active, until the window system says
// otherwise; at such a moment it is the page the user was last in, shown or
// made active last, as long as that page is still shown.
QWidget* windowInUse();

// Notes the page the user is now in; the pages call it when they are shown
// or made active.
void notePageInUse(QWidget* page);
