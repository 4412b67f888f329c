#pragma once

#include "runtime/page.h"

#include <QApplication>
#include <QTest>

// Makes a shown page the active window, as a click on it would; false when
// the window system did not.
[[nodiscard]] inline bool makeActive(Page* page)
{
    QApplication::setActiveWindow(page);
    return QTest::qWaitForWindowActive(page);
}

// Shows the page, then makes it the active window.
[[nodiscard]] inline bool showActive(Page* page)
{
    page->showPage();
    return makeActive(page);
}

// Shows the page, then restores it from maximised to `place`, as the user
// who moves it aside.
inline void showRestored(Page* page, QRect place)
{
    page->showPage();
    page->setWindowState(Qt::WindowNoState);
    page->setGeometry(place);
}
