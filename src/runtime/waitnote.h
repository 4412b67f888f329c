#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

// While the program waits for another program (one that has a workbook in
// use), its windows go on painting and answering the desktop: each moment of
// the wait is spent in the event loop. From the first moment on, the program
// shows a wait cursor and a small modal note that says what it waits for;
// being modal, the note keeps typing, clicks and the close button away from
// the pages, so that nothing changes them or starts another save meanwhile.
class WaitNote {
public:
    explicit WaitNote(QString text);
    ~WaitNote();
    WaitNote(const WaitNote&) = delete;
    WaitNote& operator=(const WaitNote&) = delete;

    // One moment of the wait, spent in the event loop; the first one shows
    // the note.
    void pause(std::chrono::milliseconds moment);
    // The wait is over: the note goes and the cursor is as it was.
    void over();

    // The note's object name, for those who look for it among the windows.
    static QString objectName() { return QStringLiteral("beklemeNotu"); }

private:
    QString m_text;
    QPointer<QWidget> m_note; // a child of the window, which may go first
    QPointer<QWidget> m_window; // the one in use when the wait began
    bool m_shown = false;
};
