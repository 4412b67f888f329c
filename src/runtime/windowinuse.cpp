/*
 * Keeps the last noted page in a QPointer, which turns null when that page is deleted, so the
 * fallback holds only while that page exists and is shown.
 */
#include "windowinuse.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget>& pageInUse()
{
    static QPointer<QWidget> page;
    return page;
}
} // namespace

QWidget* windowInUse()
{
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    QWidget* page = pageInUse();
    return page && page->isVisible() ? page : nullptr;
}

void notePageInUse(QWidget* page) { pageInUse() = page; }
