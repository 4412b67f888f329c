#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

// The four kinds of control a page is made of. Each fires its page's handler
// the way the pages expect, which is not always Qt's own way: a text box's
// Change runs on every write by the program, even of the text it holds.

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // The program's write: the text whole (the typing limit does not cut
    // it), then the Change handler, whether or not the text differs from the
    // one held.
    void write(const QString& text);
    // QLineEdit's own setText would write without running Change.
    void setText(const QString& text) = delete;

    // The most characters the user can type; 0 is no limit. Unlike Qt's own
    // maxLength it never cuts what the program writes.
    void setTypingLimit(int characters);
    int typingLimit() const { return m_typingLimit; }

    // Replaces the selection as the edit menu does, running Change.
    void replaceSelection(const QString& text);

    // The check run when the focus is about to leave the box for another
    // control of its page; it returns false to keep the focus here (it shows
    // its own message and empties the box).
    using LeaveCheck = std::function<bool()>;
    void setLeaveCheck(LeaveCheck check) { m_leaveCheck = std::move(check); }
    bool hasLeaveCheck() const { return bool(m_leaveCheck); }
    bool runLeaveCheck() { return !m_leaveCheck || m_leaveCheck(); }

    // Keys that belong to a menu of the page win over the box's own bindings.
    void setMenuShortcutTest(std::function<bool(const QKeySequence&)> test) { m_isMenuShortcut = std::move(test); }

signals:
    void changed();

protected:
    bool event(QEvent* event) override;

private:
    int m_typingLimit = 0;
    LeaveCheck m_leaveCheck;
    std::function<bool(const QKeySequence&)> m_isMenuShortcut;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    // 1 ticked, 0 not: the value the pages test.
    int value() const { return isChecked() ? 1 : 0; }
    void setValue(int value) { setChecked(value != 0); }
signals:
    // Runs on every real change of the value, by the user or the program.
    void valueChanged();
};

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
};
