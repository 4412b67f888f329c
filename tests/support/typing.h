#pragma once

#include <QTest>

// Keys for every character, those beyond ASCII too (a Turkish keyboard's):
// QTest::keyClicks gives up on them.
inline void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
