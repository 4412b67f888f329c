/*
 * Answers the program's message boxes and file dialogs from two queues that the test fills
 * beforehand with answer and chooseFile, and records each call in boxes or fileDialogs for later
 * checks. The constructor installs the object through setDialogs and the destructor removes it
 * again, so one instance must outlive every program call it is to answer. A question or file
 * dialog that finds its queue empty fails the current test and returns a cancelling result, so a
 * run never waits.
 */
#include "scripteddialogs.h"

#include <QTest>

ScriptedDialogs::ScriptedDialogs() { setDialogs(this); }
ScriptedDialogs::~ScriptedDialogs() { setDialogs(nullptr); }

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Box& box : boxes)
        result << box.text;
    return result;
}

// Resets both recordings and both queues between steps; the clipboard text is kept.
void ScriptedDialogs::clear()
{
    boxes.clear();
    fileDialogs.clear();
    m_answers.clear();
    m_files.clear();
}

Dialogs::Answer ScriptedDialogs::message(const QString& title, const QString& text, Icon icon, Buttons buttons)
{
    boxes.append({title, text, icon, buttons});
    if (m_answers.empty()) {
        if (buttons == Buttons::Ok)
            return Answer::Ok; // a plain warning needs no scripted answer
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + text), __FILE__, __LINE__);
        return Answer::Cancel;
    }
    const Answer next = m_answers.front();
    m_answers.pop_front();
    return next;
}

std::optional<QString> ScriptedDialogs::nextFile(const QString& what)
{
    fileDialogs << what;
    if (m_files.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected file dialog: ") + what), __FILE__, __LINE__);
        return std::nullopt;
    }
    // A queued empty optional is taken off the queue like any other entry, so the next call reads
    // the entry after it.
    const bool chosen = m_files.front().has_value();
    const QString file = m_files.front().value_or(QString());
    m_files.pop_front();
    if (!chosen)
        return std::nullopt;
    return file;
}

std::optional<QString> ScriptedDialogs::openFileName(const QString& filter, const QString& start)
{
    return nextFile(QStringLiteral("open %1 %2").arg(filter, start));
}

std::optional<QString> ScriptedDialogs::saveFileName(const QString& filter, const QString& start)
{
    return nextFile(QStringLiteral("save %1 %2").arg(filter, start));
}
