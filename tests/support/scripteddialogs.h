#pragma once

#include "runtime/dialogs.h"

#include <QList>
#include <QStringList>
#include <deque>

// Answers the program's boxes from a queue and records every one. A box that
// finds no answer queued fails the running test and is answered Cancel, so
// that an unexpected question never hangs a test run.
class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString title;
        QString text;
        Icon icon;
        Buttons buttons;
    };

    ScriptedDialogs(); // installs itself
    ~ScriptedDialogs() override;

    void answer(Answer next) { m_answers.push_back(next); }
    // The file dialogs' next result; an empty optional is a cancelled dialog.
    void chooseFile(std::optional<QString> next) { m_files.push_back(std::move(next)); }

    QList<Box> boxes; // every message box, in order
    QStringList fileDialogs; // "open <filter> <start>" or "save ..."
    QString clipboard;

    QStringList texts() const; // the texts of the boxes shown
    bool idle() const { return m_answers.empty() && m_files.empty(); }
    void clear();

    Answer message(const QString& title, const QString& text, Icon icon, Buttons buttons) override;
    std::optional<QString> openFileName(const QString& filter, const QString& start) override;
    std::optional<QString> saveFileName(const QString& filter, const QString& start) override;
    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString& text) override { clipboard = text; }

private:
    std::optional<QString> nextFile(const QString& what);
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_files;
};
