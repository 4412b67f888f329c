/*
 * Carries out the operations every page shares by looking pages up in the registry by name and
 * reaching their fields only through the PageFields each page was added with. A page is added with
 * its factory and its fields; a term average page's factory is wrapped so that the page it makes
 * is recorded as that term's feed, which feedCommonExam then reaches. Reset, the entered-data
 * check and the header copy walk the registry's names in its order, skipping pages whose fields
 * name nothing for them. The unsaved-changes question leads to saveAs, a reset or nothing, and the
 * workbook calls pass the shell itself as both arguments.
 */
#include "shell.h"

#include "operations/commonexamfeed.h"
#include "operations/sharedmenu.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "school/sharedfields.h"

#include <QApplication>

Shell::Shell(PageRegistry& registry, WorkbookOperations& workbook) : m_registry(registry), m_workbook(workbook) {}

void Shell::addPage(const QString& name, PageFactory make, const PageFields& fields)
{
    // The registry keeps the factory and the shell keeps the fields, which fieldsOf later finds
    // under the same name.
    m_registry.add(name, std::move(make));
    m_fields.insert(name, fields);
}

void Shell::addTermAveragePage(Term term, FeedPageFactory make, const PageFields& fields)
{
    addPage(
        termAveragePage(term),
        [this, term, make = std::move(make)]() -> Page* {
            CommonExamFeedPage* page = make();
            m_feeds[term] = page;
            return page;
        },
        fields);
}

const PageFields& Shell::fieldsOf(const QString& page) const
{
    // An unknown name, or a page added without fields, gets an empty PageFields, so every list and
    // header field reads empty and the loops below pass it by.
    static const PageFields none;
    const auto found = m_fields.constFind(page);
    return found == m_fields.constEnd() ? none : *found;
}

Page* Shell::home() { return m_registry.page(homePage); }

void Shell::goTo(Page* from, const QString& target)
{
    // Going to the page one is on leaves it as it is: hidden and shown again,
    // its window would be withdrawn and mapped anew, and some window managers
    // drop its maximised state on the way.
    if (from && from == m_registry.existing(target))
        return;
    // The current page is hidden before the target is shown, the reverse of goHome.
    if (from)
        from->hidePage();
    if (Page* page = m_registry.page(target))
        page->showPage();
}

void Shell::goHome(Page* from)
{
    // As in goTo: from the home page itself this changes nothing, not even a
    // window the user has restored from maximised.
    if (from && from == home())
        return;
    // Home is shown before the current page is hidden, the reverse of goTo.
    if (Page* page = home())
        page->showPage();
    if (from)
        from->hidePage();
}

// The member pointer picks the header field; a page whose fields leave it empty is never reached,
// so it is not created for this.
void Shell::copyHeader(const QString& text, QString PageFields::*field)
{
    for (const QString& name : m_registry.names()) {
        const QString& headerField = fieldsOf(name).*field;
        if (!headerField.isEmpty())
            if (Page* page = m_registry.page(name))
                page->setText(headerField, text);
    }
}

void Shell::copyName(const QString& text) { copyHeader(text, &PageFields::name); }
void Shell::copyClass(const QString& text) { copyHeader(text, &PageFields::className); }

void Shell::feedCommonExam(Term term, int scoreField, const QString& score)
{
    // Reaching the page creates it again if it was closed, through its
    // factory, which keeps it as the term's feed; there is none to reach once
    // the program is ending and the page has been closed.
    if (m_registry.page(termAveragePage(term)))
        m_feeds.value(term)->feedScore(scoreField, score);
}

void Shell::addSharedMenu(Page* page, const MenuVariant& variant, GoHomeOrder homeOrder)
{
    ::addSharedMenu(page, *this, *this, variant, homeOrder);
}

void Shell::resetEveryPage(Page* showAfter)
{
    for (const QString& name : m_registry.names()) {
        const PageFields& fields = fieldsOf(name);
        if (fields.resetTicks.isEmpty() && fields.resetBoxes.isEmpty())
            continue;
        Page* page = m_registry.page(name);
        if (!page)
            continue;
        for (const QString& tick : fields.resetTicks)
            page->checkBox(tick)->setValue(0);
        for (const QString& box : fields.resetBoxes)
            page->setText(box, QString());
        // Pages are hidden by the reset only when a page is to be shown afterwards; with a null
        // showAfter nothing is hidden or shown.
        if (showAfter && fields.hiddenByReset)
            page->hidePage();
    }
    // The current file name is cleared with the data, so currentFile reads empty after any reset.
    m_currentFile.clear();
    if (showAfter)
        showAfter->showPage();
}

void Shell::resetFrom(Page* page)
{
    // Only a page whose fields ask for ResetEnding::ShowThisPage is shown again; from any other
    // page, or from none, the reset shows and hides nothing.
    const bool showsPage = page && fieldsOf(page->pageName()).resetEnding == ResetEnding::ShowThisPage;
    resetEveryPage(showsPage ? page : nullptr);
}

bool Shell::anythingEntered()
{
    // Every field is read every time, round by round in start-up order;
    // reading a closed page creates it again, empty.
    bool entered = false;
    auto round = [&](QStringList PageFields::*fields, auto isEntered) {
        for (const QString& name : m_registry.names()) {
            const QStringList& names = fieldsOf(name).*fields;
            if (names.isEmpty())
                continue;
            if (Page* page = m_registry.page(name))
                for (const QString& field : names)
                    entered = isEntered(page, field) || entered;
        }
    };
    const auto textGiven = [](Page* page, const QString& field) { return !page->text(field).isEmpty(); };
    round(&PageFields::enteredTexts, textGiven);
    round(&PageFields::enteredTicks,
          [](Page* page, const QString& tick) { return page->checkBox(tick)->value() == 1; });
    round(&PageFields::typedValues, textGiven);
    return entered;
}

bool Shell::closeGuard(Page* page)
{
    Q_UNUSED(page);
    // With nothing entered the page closes without a question.
    if (!anythingEntered())
        return true;
    switch (dialogs().askToSaveChanges()) {
    case Dialogs::Answer::Yes:
        // The page closes only if Save As succeeds; any answer other than Yes or No keeps it open.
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
    // Without a home page or a pupil name on it, New asks nothing and does nothing.
    if (!h || h->text(HomeField::name).isEmpty())
        return;
    switch (dialogs().askToSaveChanges()) {
    case Dialogs::Answer::Yes:
        // Yes saves without resetting; No resets from this page without saving.
        saveAs();
        break;
    case Dialogs::Answer::No:
        resetFrom(page);
        break;
    default:
        break;
    }
}

Shell::ExitOutcome Shell::exitRoutine(ExitMode mode)
{
    // Nothing entered means no question: Leave ends the program at once and the other mode just
    // reports NotSaved.
    if (!anythingEntered()) {
        if (mode == ExitMode::Leave)
            endProgram();
        return ExitOutcome::NotSaved;
    }
    switch (dialogs().askToSaveChanges()) {
    case Dialogs::Answer::Yes:
        // A failed or cancelled Save As counts as Cancelled, so the program keeps running.
        return saveAs() ? ExitOutcome::Saved : ExitOutcome::Cancelled;
    case Dialogs::Answer::No:
        // Leave resets without showing a page and then ends; the other mode resets and shows the
        // home page.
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
    // Only after a saved exit is the calling page hidden, and never the home page.
    if (exitRoutine(ExitMode::Leave) == ExitOutcome::Saved && page && page != home())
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
    // Only a focused text box inside this page's window is used; a box focused on another page
    // gives null.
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
    // Each listed box is selected from 0 to its text length; a listed name with no box on the page
    // is skipped.
    for (const QString& name : fieldsOf(page->pageName()).selectAllBoxes)
        if (TextBox* box = page->textBox(name))
            box->setSelection(0, int(box->text().size()));
}

bool Shell::saveAs() { return m_workbook.saveAs(*this, *this); }
void Shell::save() { m_workbook.save(*this, *this); }
void Shell::open() { m_workbook.open(*this, *this); }

void Shell::endProgram()
{
    // m_ended is set before the pages close, so ended() already reads true while they do.
    m_ended = true;
    m_registry.closeAll();
    QCoreApplication::exit(0);
}
