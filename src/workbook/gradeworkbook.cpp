/*
 * Three paths share the grade layout, each through its own spreadsheet::Application whose
 * WindowWaiting shows a note while another program holds the file. Save As builds a new
 * three-sheet workbook and writes every layout step. Save reopens the current file and rewrites
 * only its value cells. Open first reads every value cell into a StoredValues, closes the
 * workbook, and only then hands each page its texts in openOrder(). On any failure the reason left
 * in Application::failure() is shown in a warning and no page is changed.
 */
#include "gradeworkbook.h"

#include "gradelayout.h"
#include "operations/pageoperations.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "runtime/page.h"
#include "runtime/waitnote.h"
#include "school/sharedfields.h"
#include "spreadsheet.h"

#include <map>

namespace {

const QString fileFilter = QStringLiteral("Excel Çalışma Kitabı (*.xls)|*.xls");
const QString missingName =
    QStringLiteral("'Öğrenci Adı' boş bırakılamaz. Lütfen 'Öğrenci Adı'nı girerek tekrar ddeneyiniz.");

// References to the home page's control names; they are read from the home page in Save and looked
// up among the home page's stored cells for the pupil header in Open.
const QString& nameBox = HomeField::name;
const QString& classBox = HomeField::className;

// With no reason the message is the bare phrase and a full stop; with one it is "phrase: reason.",
// for example "Çalışma kitabı açılamadı: dosya bulunamadı.".
void warn(const QString& what, const QString& reason)
{
    dialogs().warning(reason.isEmpty() ? what + u'.' : QStringLiteral("%1: %2.").arg(what, reason));
}
void warnNotSaved(const QString& reason) { warn(QStringLiteral("Çalışma kitabı kaydedilemedi"), reason); }
void warnNotOpened(const QString& reason) { warn(QStringLiteral("Çalışma kitabı açılamadı"), reason); }

// Waits for another program that has the workbook in use with the window
// alive, and a note that says so.
class WindowWaiting final : public xls::Waiting {
public:
    // Each wait that the .xls layer spends is handed to the note, and over() ends it.
    void pause(std::chrono::milliseconds moment) override { m_note.pause(moment); }
    void over() override { m_note.over(); }

private:
    // The %1 is filled with xls::waitSeconds once, when the note is built.
    WaitNote m_note{QStringLiteral("Bu çalışma kitabını şu anda başka bir program kullanıyor. Bırakması "
                                   "bekleniyor (en çok %1 saniye)...")
                        .arg(xls::waitSeconds)};
};

// A page or control that does not exist gives the empty text, so its value cell is written empty
// rather than the save failing.
QString fieldText(PageOperations& pages, const QString& pageName, const QString& control)
{
    Page* page = pages.page(pageName);
    return page && page->control(control) ? page->text(control) : QString();
}

// Writes the layout's steps into the workbook: every step, or the value
// cells only. Stops at the first step that fails.
bool writeWorkbook(PageOperations& pages, spreadsheet::Workbook& book, bool withLayout)
{
    // The worksheet is fetched only when a step's position differs from the last one; 0 makes the
    // first step fetch its worksheet.
    spreadsheet::Worksheet* sheet = nullptr;
    int sheetPosition = 0;
    for (const LayoutStep& step : gradeWorkbookLayout()) {
        // Save passes false, so the widths, merges and fixed texts already in the opened file stay
        // as they were read.
        if (!withLayout && step.kind != LayoutStep::Kind::Value)
            continue;
        if (step.sheet != sheetPosition) {
            sheet = book.worksheet(step.sheet);
            if (!sheet)
                return false;
            sheetPosition = step.sheet;
        }
        // An address that does not parse fails here, with the reason already set by
        // Worksheet::range.
        std::optional<spreadsheet::Range> range = sheet->range(step.address);
        if (!range)
            return false;
        bool done = false;
        switch (step.kind) {
        case LayoutStep::Kind::Width:
            done = range->setColumnWidth(step.width);
            break;
        case LayoutStep::Kind::Merge:
            done = range->merge();
            break;
        case LayoutStep::Kind::Text:
            done = range->setValue(step.text);
            break;
        case LayoutStep::Kind::Value:
            // An empty field text empties the cells of the range instead of writing an empty text.
            done = range->setValue(fieldText(pages, step.page, step.control));
            break;
        }
        // Steps already taken stay in the workbook in memory, but the callers store it only when
        // this returns true.
        if (!done)
            return false;
    }
    return true;
}

// The value cells of a workbook, read before any page changes: the texts of
// each page's cells on each worksheet, by the fields they were written from.
class StoredValues {
public:
    // Every value cell is read before Open touches any page, so a missing worksheet or an
    // unreadable cell fails the whole read and leaves every page as it was.
    bool read(spreadsheet::Workbook& book)
    {
        for (const LayoutStep& step : gradeWorkbookLayout()) {
            if (step.kind != LayoutStep::Kind::Value)
                continue;
            spreadsheet::Worksheet* sheet = book.worksheet(step.sheet);
            if (!sheet)
                return false;
            std::optional<spreadsheet::Range> range = sheet->range(step.address);
            // A bad address and a cell that cannot be given as text both end the read.
            std::optional<QString> text = range ? range->value() : std::nullopt;
            if (!text)
                return false;
            // The cells of one page on one worksheet collect as (control, text) pairs in layout
            // order.
            m_values[{step.sheet, step.page}].append({step.control, *text});
        }
        return true;
    }

    // What one step of Open gives a page back.
    StoredTexts textsFor(const RestoreStep& step, const QString& page, const PageFields& fields) const
    {
        // The header pairs give the page's own name and class fields the texts of the home page's
        // name and class cells on the step's worksheet.
        const std::pair name{fields.name, homeText(step.sheet, nameBox)};
        const std::pair className{fields.className, homeText(step.sheet, classBox)};
        StoredTexts texts;
        // Header::None leaves the header out, and the page gets only its value cells, if any.
        if (step.header == RestoreStep::Header::NameFirst)
            texts = {name, className};
        else if (step.header == RestoreStep::Header::ClassFirst)
            texts = {className, name};
        if (step.values)
            texts += values(step.sheet, page);
        return texts;
    }

private:
    StoredTexts values(int sheet, const QString& page) const
    {
        const auto found = m_values.find({sheet, page});
        // A page with no value cells on that worksheet gets an empty list.
        return found == m_values.end() ? StoredTexts() : found->second;
    }
    QString homeText(int sheet, const QString& control) const
    {
        return storedTextFor(values(sheet, homePage), control);
    }

    std::map<std::pair<int, QString>, StoredTexts> m_values;
};

} // namespace

bool GradeWorkbook::saveAs(PageOperations& pages, WorkbookSession& session)
{
    // The dialog starts at the current file; a cancelled dialog or an empty name returns false
    // without a warning.
    const std::optional<QString> file = dialogs().saveFileName(fileFilter, session.currentFile());
    if (!file || file->isEmpty())
        return false;
    WindowWaiting waiting;
    spreadsheet::Application application(&waiting);
    // The new workbook's three worksheets are the positions 1 to 3 that the layout writes.
    spreadsheet::Workbook* book = application.addWorkbook();
    spreadsheet::Workbook* active = nullptr;
    // Until it is closed the active workbook is the one just added; on failure the Application's
    // destructor closes it without storing.
    if (!writeWorkbook(pages, *book, true) || !(active = application.activeWorkbook()) || !active->saveAs(*file)) {
        warnNotSaved(application.failure());
        return false;
    }
    // The file has already been stored, so closing without storing loses nothing.
    application.quit();
    session.resetEveryPage(pages.home());
    return true;
}

void GradeWorkbook::save(PageOperations& pages, WorkbookSession& session)
{
    Page* home = pages.home();
    // Save needs a pupil name on the home page; without one nothing is written and the user is
    // sent back to the name box.
    if (home->text(nameBox).isEmpty()) {
        dialogs().warning(missingName);
        home->showPage();
        // In the read-me view the name box is hidden and keeps no focus.
        if (TextBox* box = home->textBox(nameBox); box && !box->isHidden())
            box->setFocus();
        return;
    }
    const QString file = session.currentFile();
    if (file.isEmpty()) {
        // Save As reports its own cancel or failure, so its result is not checked here.
        saveAs(pages, session);
        return;
    }
    WindowWaiting waiting;
    spreadsheet::Application application(&waiting);
    // The existing file is read in full and written back with only its value cells changed.
    spreadsheet::Workbook* book = application.openWorkbook(file);
    if (!book || !writeWorkbook(pages, *book, false) || !book->save()) {
        warnNotSaved(application.failure());
        return;
    }
    // The year-end page is hidden and the home page shown only after the file has been stored.
    if (Page* yearEnd = pages.page(yearEndPage))
        yearEnd->hidePage();
    home->showPage();
    application.quit();
    session.resetEveryPage(home);
}

void GradeWorkbook::open(PageOperations& pages, WorkbookSession& session)
{
    // The exit routine may save the current workbook first; cancelling it ends Open before any
    // dialog.
    if (session.exitRoutine(WorkbookSession::ExitMode::ForOpen) == WorkbookSession::ExitOutcome::Cancelled)
        return;
    const std::optional<QString> file = dialogs().openFileName(fileFilter, session.currentFile());
    if (!file || file->isEmpty())
        return;
    WindowWaiting waiting;
    spreadsheet::Application application(&waiting);
    spreadsheet::Workbook* book = application.openWorkbook(*file);
    StoredValues stored;
    if (!book || !stored.read(*book)) {
        warnNotOpened(application.failure());
        return;
    }
    // The stored texts are copies, so the workbook is closed before any page is restored.
    book->close();
    application.quit();
    // The file becomes current only once every value cell has been read.
    session.setCurrentFile(*file);

    // Pages that the session does not have are skipped.
    for (const RestoreStep& step : openOrder())
        for (const QString& name : step.pages)
            if (Page* page = pages.page(name))
                page->restoreTexts(stored.textsFor(step, name, pages.fieldsOf(name)));

    if (Page* yearEnd = pages.page(yearEndPage))
        yearEnd->hidePage();
    pages.home()->showPage();
}
