#include "controls.h"

#include <QKeyEvent>
#include <QValidator>

namespace {

// Bounds what the user types without touching what the program writes: an
// edit that makes the text longer than the limit is refused, one that keeps
// or shortens a longer text that the program wrote is allowed. The box holds
// the new text while it is validated, so the accepted length is kept here.
class TypingLimitValidator : public QValidator {
public:
    TypingLimitValidator(QLineEdit* box, int limit) : QValidator(box), m_limit(limit), m_accepted(box->text().size())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text.size(); });
    }
    State validate(QString& input, int&) const override
    {
        return input.size() <= m_limit || input.size() <= m_accepted ? Acceptable : Invalid;
    }

private:
    int m_limit;
    qsizetype m_accepted;
};

} // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &TextBox::changed);
}

void TextBox::write(const QString& text)
{
    QLineEdit::setText(text);
    // Shown from its start, as desktop edit boxes show a written text; Qt
    // leaves the cursor, and so the view of a long text, at its end.
    setCursorPosition(0);
    emit changed();
}

void TextBox::setTypingLimit(int characters)
{
    m_typingLimit = characters;
    delete validator();
    setValidator(characters > 0 ? new TypingLimitValidator(this, characters) : nullptr);
}

void TextBox::replaceSelection(const QString& text)
{
    // insert() goes through the validator; the edit menu replaces the
    // selection whatever its length, as the program's own write.
    const QString current = this->text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? int(selectedText().size()) : 0;
    QString next = current;
    next.replace(start, length, text);
    write(next);
    setCursorPosition(start + int(text.size()));
}

bool TextBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && m_isMenuShortcut) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_isMenuShortcut(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, &CheckBox::valueChanged);
}

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

Label::Label(QWidget* parent) : QLabel(parent)
{
    // A label is not the page's background: a right click on it opens no menu.
    setAttribute(Qt::WA_NoMousePropagation);
}
