#pragma once

#include <QObject>
#include <QPointer>

class TextBox;

// Runs a field's check when the focus is about to leave it for another control
// of the same page: a mouse press on a button, a check box or another box, or
// Tab and Shift+Tab. A rejected field keeps the focus and the press or key
// does not act: the button is not clicked, the check box does not change.
// Menus, shortcuts and message boxes pass untouched.
//
// Qt gives the focus to a pressed control before anyone sees the press, so a
// mouse press is caught twice: when the box loses the focus to a control of
// its page (the check runs there), and when the press itself arrives at that
// control (swallowed if the check said no). Tab is caught before it acts.
class LeaveGuard : public QObject {
    Q_OBJECT
public:
    explicit LeaveGuard(QWidget* page);
    // Watches a control of the page that can take the focus.
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mayLeave(TextBox* box);
    bool onFocusOut(TextBox* box, Qt::FocusReason reason);

    QWidget* m_page;
    bool m_checking = false;
    QPointer<QWidget> m_refusedTarget; // the control whose press must not act
};
