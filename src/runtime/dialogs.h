#pragma once

#include <QString>
#include <optional>

// Every message box, file dialog and clipboard access of the program goes
// through this seam, so that tests answer the boxes and read what they said.
class Dialogs {
public:
    enum class Icon { None, Information };
    enum class Buttons { Ok, OkCancel, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Dialogs() = default;

    // A modal box. With Yes, No and Cancel, Yes is the default and Esc or the
    // close box answer Cancel; with OK and Cancel, Esc answers Cancel.
    virtual Answer message(const QString& title, const QString& text, Icon icon, Buttons buttons) = 0;

    // The file dialogs take a filter of the form "Name (*.xls)|*.xls" and
    // start from the given file name; nullopt when the user cancels.
    virtual std::optional<QString> openFileName(const QString& filter, const QString& start) = 0;
    virtual std::optional<QString> saveFileName(const QString& filter, const QString& start) = 0;

    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;

    // The warning box: information icon, OK, title "Uyarı!".
    void warning(const QString& text);
    // "Değişiklikleri kaydetmek istiyor musunuz?" with Yes, No and Cancel.
    Answer askToSaveChanges();
};

// The dialogs in use: the Qt ones unless a test set others.
Dialogs& dialogs();
void setDialogs(Dialogs* replacement);

// The widgets behind the seam.
class QtDialogs : public Dialogs {
public:
    Answer message(const QString& title, const QString& text, Icon icon, Buttons buttons) override;
    std::optional<QString> openFileName(const QString& filter, const QString& start) override;
    std::optional<QString> saveFileName(const QString& filter, const QString& start) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
};

// "Excel Çalışma Kitabı (*.xls)|*.xls" → "Excel Çalışma Kitabı (*.xls)" and
// the suffix "xls" given to a name typed without one.
QString qtFilterOf(const QString& filter);
QString defaultSuffixOf(const QString& filter);
