/*
 * Runs a text box's leave check before the focus moves to another control in the same page window,
 * through an event filter on each watched control. Tab and Backtab presses, and clicks on enabled
 * controls that take focus on click, are checked before the focus moves. A mouse focus-out that
 * slipped past is checked afterwards, and its target is remembered so that the pending press is
 * dropped.
 */
#include "leaveguard.h"

#include "controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

LeaveGuard::LeaveGuard(QWidget* page) : QObject(page), m_page(page) {}

void LeaveGuard::watch(QWidget* control) { control->installEventFilter(this); }

bool LeaveGuard::mayLeave(TextBox* box)
{
    // The warning box takes the focus while it is shown; that is no leaving.
    m_checking = true;
    const bool accepted = box->runLeaveCheck();
    m_checking = false;
    if (!accepted)
        box->setFocus(Qt::OtherFocusReason);
    return accepted;
}

bool LeaveGuard::onFocusOut(TextBox* box, Qt::FocusReason reason)
{
    QWidget* next = QApplication::focusWidget();
    // Only mouse moves to another widget in this window are checked here, since Tab and Backtab
    // are checked at the key press; returning false still delivers the focus-out.
    if (reason != Qt::MouseFocusReason || !next || next == box || next->window() != m_page)
        return false;
    if (!mayLeave(box))
        m_refusedTarget = next;
    return false;
}

bool LeaveGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (m_checking)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    auto* focused = qobject_cast<TextBox*>(QApplication::focusWidget());
    const bool leavingChecked = focused && focused->hasLeaveCheck() && focused->window() == m_page;

    switch (event->type()) {
    case QEvent::FocusOut: {
        auto* box = qobject_cast<TextBox*>(watched);
        if (box && box->hasLeaveCheck())
            return onFocusOut(box, static_cast<QFocusEvent*>(event)->reason());
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The press on the control whose focus move was just refused is eaten once and then
        // forgotten.
        if (m_refusedTarget && m_refusedTarget == target) {
            m_refusedTarget = nullptr;
            return true;
        }
        // A press that reaches the control before the focus moved.
        if (leavingChecked && target && target != focused && target->isEnabled()
            && (target->focusPolicy() & Qt::ClickFocus))
            return !mayLeave(focused);
        return false;
    case QEvent::KeyPress: {
        if (!leavingChecked || watched != focused)
            return false;
        auto* press = static_cast<QKeyEvent*>(event);
        // Only the keys that move the focus: Ctrl+Tab and Alt+Tab do not.
        if ((press->key() != Qt::Key_Tab && press->key() != Qt::Key_Backtab)
            || (press->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        return !mayLeave(focused);
    }
    default:
        return false;
    }
}
