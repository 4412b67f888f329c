#pragma once

#include "runtime/controls.h"

#include <QTest>
#include <QWidget>

// A click as the window system delivers it: to whatever the window shows
// under the pointer at the middle of `over`. QTest's clicks on a widget go
// to that widget itself, whatever lies on top or lets the mouse through.
inline void clickThroughWindow(QWidget* over, Qt::MouseButton button)
{
    QWidget* window = over->window();
    QTest::mouseClick(window->windowHandle(), button, {}, over->mapTo(window, over->rect().center()));
}

// Ticks a check box as the user does, with a click on its box.
inline void tick(CheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QVERIFY2(box->value() == 1, qPrintable(box->objectName()));
}
