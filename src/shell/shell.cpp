#include "shell.h"

#include "school/subjecttable.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"

#include <QAction>
#include <QApplication>

namespace {

const QString homePageName = QStringLiteral("Form1");
const QString yearEndPage = QStringLiteral("form28");
const QStringList averagePages = {QStringLiteral("form26"), QStringLiteral("form27")};

QString markBox(int n) { return QStringLiteral("Text%1").arg(n); }
QString markCheck(int n) { return QStringLiteral("Check%1").arg(n); }

// The result boxes of a subject page, in the order the reset empties them.
const QStringList resultBoxes = {QStringLiteral("Text21"), QStringLiteral("text22"), QStringLiteral("Text23"),
                                 QStringLiteral("Text24"), QStringLiteral("Text25"), QStringLiteral("Text32"),
                                 QStringLiteral("Text34")};

} // namespace

Shell::Shell(PageRegistry& registry) : m_registry(registry) {}

Page* Shell::home() { return m_registry.page(homePageName); }

void Shell::goTo(Page* from, const QString& target)
{
    if (from)
        from->hidePage();
    if (Page* page = m_registry.page(target))
        page->showPage();
}

void Shell::goHome(Page* from)
{
    if (Page* page = home())
        page->showPage();
    if (from && from != home())
        from->hidePage();
}

void Shell::addHeaderFields(const QString& page, const QString& nameField, const QString& classField)
{
    m_headerFields.append({page, nameField, classField});
}

void Shell::copyHeader(const QString& text, QString HeaderFields::*field)
{
    for (const HeaderFields& fields : m_headerFields)
        if (Page* page = m_registry.page(fields.page))
            page->setText(fields.*field, text);
}

void Shell::copyName(const QString& text) { copyHeader(text, &HeaderFields::nameField); }
void Shell::copyClass(const QString& text) { copyHeader(text, &HeaderFields::classField); }

void Shell::resetEveryPage(Page* showAfter)
{
    if (Page* h = home()) {
        h->setText(QStringLiteral("Text1"), QString());
        h->setText(QStringLiteral("Text2"), QString());
    }
    for (const QString& name : subjectPageNames()) {
        Page* page = m_registry.page(name);
        if (!page)
            continue;
        for (int n = 1; n <= 14; ++n)
            page->checkBox(markCheck(n))->setValue(0);
        for (int n = 1; n <= 14; ++n)
            page->setText(markBox(n), QString());
        for (const QString& box : resultBoxes)
            page->setText(box, QString());
    }
    for (const QString& name : averagePages)
        if (Page* page = m_registry.page(name))
            for (int n = 1; n <= 8; ++n)
                page->setText(markBox(n), QString());
    if (Page* page = m_registry.page(yearEndPage)) {
        for (int n = 1; n <= 7; ++n)
            page->setText(markBox(n), QString());
        if (showAfter)
            page->hidePage();
    }
    m_currentFile.clear();
    if (showAfter)
        showAfter->showPage();
}

bool Shell::anythingEntered()
{
    // Every operand is read every time, in this order; reading a closed page
    // creates it again, empty.
    bool entered = false;
    auto textGiven = [&](const QString& pageName, const QString& field) {
        if (Page* page = m_registry.page(pageName))
            entered = !page->text(field).isEmpty() || entered;
    };
    textGiven(homePageName, QStringLiteral("Text1"));
    textGiven(homePageName, QStringLiteral("Text2"));
    const QStringList subjects = subjectPageNames();
    for (const QString& name : subjects)
        textGiven(name, QStringLiteral("Text25"));
    for (const QString& name : averagePages)
        textGiven(name, QStringLiteral("Text8"));
    textGiven(yearEndPage, QStringLiteral("Text7"));
    for (const QString& name : subjects)
        if (Page* page = m_registry.page(name))
            for (int n = 1; n <= 14; ++n)
                entered = page->checkBox(markCheck(n))->value() == 1 || entered;
    // Values typed straight into the term average pages and the year-end
    // page are entered data too.
    for (const QString& name : averagePages)
        for (int n = 1; n <= 8; ++n)
            textGiven(name, markBox(n));
    for (int n = 1; n <= 5; ++n)
        textGiven(yearEndPage, markBox(n));
    return entered;
}

bool Shell::closeGuard(Page* page)
{
    Q_UNUSED(page);
    if (!anythingEntered())
        return true;
    switch (dialogs().askToSaveChanges()) {
    case Dialogs::Answer::Yes:
        return saveAs();
    case Dialogs::Answer::No:
        return true;
    default:
        return false;
    }
}

void Shell::newOperation(Page* page)
{
    Page* h = home();
    if (!h || h->text(QStringLiteral("Text1")).isEmpty())
        return;
    switch (dialogs().askToSaveChanges()) {
    case Dialogs::Answer::Yes:
        saveAs();
        break;
    case Dialogs::Answer::No:
        // The page's own Yenile knows which page, if any, it shows after.
        if (QAction* reset = page ? page->action(QStringLiteral("mnuyenile")) : nullptr)
            reset->trigger();
        else
            resetEveryPage(page);
        break;
    default:
        break;
    }
}

Shell::ExitOutcome Shell::exitRoutine(ExitMode mode)
{
    if (!anythingEntered()) {
        if (mode == ExitMode::Leave)
            endProgram();
        return ExitOutcome::NotSaved;
    }
    switch (dialogs().askToSaveChanges()) {
    case Dialogs::Answer::Yes:
        return saveAs() ? ExitOutcome::Saved : ExitOutcome::Cancelled;
    case Dialogs::Answer::No:
        resetEveryPage(mode == ExitMode::Leave ? nullptr : home());
        if (mode == ExitMode::Leave)
            endProgram();
        return ExitOutcome::NotSaved;
    default:
        return ExitOutcome::Cancelled;
    }
}

void Shell::exitFrom(Page* page)
{
    if (exitRoutine() == ExitOutcome::Saved && page && page != home())
        page->hidePage();
}

void Shell::aboutBox()
{
    dialogs().message(QStringLiteral("Yazılım Hakkında"),
                      QStringLiteral("Bu yazılım ücretsiz olarak bütün öğrencilerin kullanımına sunulmuştur."),
                      Dialogs::Icon::Information, Dialogs::Buttons::OkCancel);
}

QString Shell::contactText()
{
    return QStringLiteral("Yazılım ile ilgili önerileriniz için irtibat yolları: İleti %1, Twitter: %2")
        .arg(QStringLiteral(NOTHESAP_CONTACT_EMAIL), QStringLiteral(NOTHESAP_CONTACT_TWITTER));
}

void Shell::contactBox()
{
    dialogs().message(QStringLiteral("İletişim"), contactText(), Dialogs::Icon::Information, Dialogs::Buttons::Ok);
}

namespace {
TextBox* focusedBox(Page* page)
{
    auto* box = qobject_cast<TextBox*>(QApplication::focusWidget());
    return box && box->window() == page ? box : nullptr;
}
} // namespace

void Shell::cut(Page* page)
{
    if (TextBox* box = focusedBox(page)) {
        dialogs().setClipboardText(box->selectedText());
        // A read-only box keeps its text: no mark behind its lock and no
        // computed result is changed from the menu.
        if (!box->isReadOnly())
            box->replaceSelection(QString());
    }
}

void Shell::copy(Page* page)
{
    if (TextBox* box = focusedBox(page))
        dialogs().setClipboardText(box->selectedText());
}

void Shell::paste(Page* page)
{
    if (TextBox* box = focusedBox(page); box && !box->isReadOnly())
        box->replaceSelection(dialogs().clipboardText());
}

void Shell::selectAll(Page* page)
{
    for (const QString& name : {QStringLiteral("Text1"), QStringLiteral("Text2")})
        if (TextBox* box = page->textBox(name))
            box->setSelection(0, int(box->text().size()));
}

bool Shell::saveAs() { return m_workbook && m_workbook->saveAs(); }

void Shell::save()
{
    if (m_workbook)
        m_workbook->save();
}

void Shell::open()
{
    if (m_workbook)
        m_workbook->open();
}

void Shell::endProgram()
{
    m_ended = true;
    m_registry.closeAll();
    QCoreApplication::exit(0);
}
