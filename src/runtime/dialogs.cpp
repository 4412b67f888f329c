/*
 * Gives the warning and save-question boxes their fixed titles and buttons, chooses between the Qt
 * dialogs and a replacement registered through setDialogs, and implements the Qt side. Each
 * message box and file dialog is modal, run by exec and parented to windowInUse(). The two filter
 * helpers split the "label|pattern" filter into Qt's filter text and a default suffix.
 */
#include "dialogs.h"

#include "windowinuse.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

void Dialogs::warning(const QString& text) { message(QStringLiteral("Uyarı!"), text, Icon::Information, Buttons::Ok); }

Dialogs::Answer Dialogs::askToSaveChanges()
{
    return message(QStringLiteral("Uyarı!"), QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?"), Icon::None,
                   Buttons::YesNoCancel);
}

namespace {
// This pointer is not owned; when it is null the Qt dialogs are used, and setDialogs(nullptr)
// returns to them.
Dialogs* g_dialogs = nullptr;
}

Dialogs& dialogs()
{
    // Built on the first call and kept until the program exits.
    static QtDialogs qtDialogs;
    return g_dialogs ? *g_dialogs : qtDialogs;
}

void setDialogs(Dialogs* replacement) { g_dialogs = replacement; }

Dialogs::Answer QtDialogs::message(const QString& title, const QString& text, Icon icon, Buttons buttons)
{
    // The box is created with no buttons; the switch below adds them.
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon, title, text,
                    QMessageBox::NoButton, windowInUse());
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    // Cancel, and any other result such as closing the box, lands here: an OK-only box reads as
    // Ok, and the others read as Cancel.
    default:
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

// Returns the text before the first bar; a filter without a bar comes back whole.
QString qtFilterOf(const QString& filter) { return filter.section(u'|', 0, 0); }

QString defaultSuffixOf(const QString& filter)
{
    const QString pattern = filter.section(u'|', 1, 1);
    // A pattern such as "*", or a missing second part, gives no suffix.
    return pattern.startsWith(u"*.") ? pattern.mid(2) : QString();
}

std::optional<QString> QtDialogs::openFileName(const QString& filter, const QString& start)
{
    QFileDialog dialog(windowInUse(), QString(), start, qtFilterOf(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!start.isEmpty())
        dialog.selectFile(start);
    // Cancel, or an accepted dialog with nothing selected, gives nullopt; only the first selected
    // file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::saveFileName(const QString& filter, const QString& start)
{
    // The dialog asks before it lets an existing file be replaced.
    QFileDialog dialog(windowInUse(), QString(), start, qtFilterOf(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffixOf(filter));
    if (!start.isEmpty())
        dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::clipboardText() { return QApplication::clipboard()->text(); }
void QtDialogs::setClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }
