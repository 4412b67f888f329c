#include "gradeworkbook.h"

#include "gradelayout.h"
#include "operations/pageoperations.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "runtime/page.h"
#include "school/markentries.h"
#include "school/sharedfields.h"
#include "school/subjecttable.h"
#include "spreadsheet.h"

#include <map>
#include <tuple>

namespace {

const QString fileFilter = QStringLiteral("Excel Çalışma Kitabı (*.xls)|*.xls");
const QString missingName =
    QStringLiteral("'Öğrenci Adı' boş bırakılamaz. Lütfen 'Öğrenci Adı'nı girerek tekrar ddeneyiniz.");

bool isMarkBox(const QString& control)
{
    for (int n = 1; n <= markEntryCount; ++n)
        if (control == markBox(n))
            return true;
    return false;
}

const QString& nameBox = HomeField::name;
const QString& classBox = HomeField::className;

void warn(const QString& what, const QString& reason)
{
    dialogs().warning(reason.isEmpty() ? what + u'.' : QStringLiteral("%1: %2.").arg(what, reason));
}
void warnNotSaved(const QString& reason) { warn(QStringLiteral("Çalışma kitabı kaydedilemedi"), reason); }
void warnNotOpened(const QString& reason) { warn(QStringLiteral("Çalışma kitabı açılamadı"), reason); }

QString fieldText(PageOperations& pages, const QString& pageName, const QString& control)
{
    Page* page = pages.page(pageName);
    return page && page->control(control) ? page->text(control) : QString();
}

void writeField(Page* page, const QString& control, const QString& text)
{
    if (page && page->control(control))
        page->setText(control, text);
}

void setTick(Page* page, int entry, int value)
{
    if (CheckBox* box = page->checkBox(markTick(entry)))
        box->setValue(value);
}

// Writes the layout's steps into the workbook: every step, or the value
// cells only. Stops at the first step that fails.
bool writeWorkbook(PageOperations& pages, spreadsheet::Workbook& book, bool withLayout)
{
    spreadsheet::Worksheet* sheet = nullptr;
    int sheetPosition = 0;
    for (const LayoutStep& step : gradeWorkbookLayout()) {
        if (!withLayout && step.kind != LayoutStep::Kind::Value)
            continue;
        if (step.sheet != sheetPosition) {
            sheet = book.worksheet(step.sheet);
            if (!sheet)
                return false;
            sheetPosition = step.sheet;
        }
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
            done = range->setValue(fieldText(pages, step.page, step.control));
            break;
        }
        if (!done)
            return false;
    }
    return true;
}

// The value cells of a workbook, read before any page changes: the text of
// each, by its worksheet and the field it was written from.
class StoredValues {
public:
    bool read(spreadsheet::Workbook& book)
    {
        for (const LayoutStep& step : gradeWorkbookLayout()) {
            if (step.kind != LayoutStep::Kind::Value)
                continue;
            spreadsheet::Worksheet* sheet = book.worksheet(step.sheet);
            if (!sheet)
                return false;
            std::optional<spreadsheet::Range> range = sheet->range(step.address);
            std::optional<QString> text = range ? range->value() : std::nullopt;
            if (!text)
                return false;
            m_texts[{step.sheet, step.page, step.control}] = *text;
        }
        return true;
    }

    QString text(int sheet, const QString& page, const QString& control) const
    {
        const auto found = m_texts.find({sheet, page, control});
        return found == m_texts.end() ? QString() : found->second;
    }
    QString name(int sheet) const { return text(sheet, homePage, nameBox); }
    QString className(int sheet) const { return text(sheet, homePage, classBox); }

private:
    std::map<std::tuple<int, QString, QString>, QString> m_texts;
};

// A subject page gets back its row: every entry ticked, the header, the mark
// boxes, the result boxes, then the entries whose cell was empty unticked.
void restoreSubjectPage(PageOperations& pages, const StoredValues& stored, int sheet, const QString& pageName)
{
    Page* page = pages.page(pageName);
    if (!page)
        return;
    auto cell = [&](const QString& control) { return stored.text(sheet, pageName, control); };
    for (int n = 1; n <= markEntryCount; ++n)
        setTick(page, n, 1);
    const PageFields& header = pages.fieldsOf(pageName);
    writeField(page, header.className, stored.className(sheet));
    writeField(page, header.name, stored.name(sheet));
    for (int n = 1; n <= markEntryCount; ++n)
        writeField(page, markBox(n), cell(markBox(n)));
    for (const LayoutStep& step : gradeWorkbookLayout())
        if (step.kind == LayoutStep::Kind::Value && step.sheet == sheet && step.page == pageName
            && !isMarkBox(step.control))
            writeField(page, step.control, cell(step.control));
    bool given[markEntryCount + 1] = {};
    for (int n = 1; n <= markEntryCount; ++n)
        given[n] = !cell(markBox(n)).isEmpty();
    for (int n = 1; n <= markEntryCount; ++n) {
        if (given[n])
            continue;
        setTick(page, n, 0);
        // Unticking an entry may untick others with it (exam 1 takes exam 2
        // along); an entry whose cell held a text gets it back.
        for (int m = 1; m <= markEntryCount; ++m) {
            CheckBox* box = page->checkBox(markTick(m));
            if (given[m] && box && box->value() == 0) {
                box->setValue(1);
                writeField(page, markBox(m), cell(markBox(m)));
            }
        }
    }
}

} // namespace

bool GradeWorkbook::saveAs(PageOperations& pages, WorkbookSession& session)
{
    const std::optional<QString> file = dialogs().saveFileName(fileFilter, session.currentFile());
    if (!file || file->isEmpty())
        return false;
    spreadsheet::Application application;
    spreadsheet::Workbook* book = application.addWorkbook();
    spreadsheet::Workbook* active = nullptr;
    if (!writeWorkbook(pages, *book, true) || !(active = application.activeWorkbook()) || !active->saveAs(*file)) {
        warnNotSaved(application.failure());
        return false;
    }
    application.quit();
    session.resetEveryPage(pages.home());
    return true;
}

void GradeWorkbook::save(PageOperations& pages, WorkbookSession& session)
{
    Page* home = pages.home();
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
        saveAs(pages, session);
        return;
    }
    spreadsheet::Application application;
    spreadsheet::Workbook* book = application.openWorkbook(file);
    if (!book || !writeWorkbook(pages, *book, false) || !book->save()) {
        warnNotSaved(application.failure());
        return;
    }
    if (Page* yearEnd = pages.page(yearEndPage))
        yearEnd->hidePage();
    home->showPage();
    application.quit();
    session.resetEveryPage(home);
}

void GradeWorkbook::open(PageOperations& pages, WorkbookSession& session)
{
    if (session.exitRoutine(WorkbookSession::ExitMode::ForOpen) == WorkbookSession::ExitOutcome::Cancelled)
        return;
    const std::optional<QString> file = dialogs().openFileName(fileFilter, session.currentFile());
    if (!file || file->isEmpty())
        return;
    spreadsheet::Application application;
    spreadsheet::Workbook* book = application.openWorkbook(*file);
    StoredValues stored;
    if (!book || !stored.read(*book)) {
        warnNotOpened(application.failure());
        return;
    }
    book->close();
    application.quit();
    session.setCurrentFile(*file);

    // Term I: the home page's header, which every page takes over, then the
    // subject pages in page order.
    Page* home = pages.home();
    writeField(home, nameBox, stored.name(1));
    writeField(home, classBox, stored.className(1));
    for (Term term : {Term::I, Term::II}) {
        const int sheet = term == Term::I ? 1 : 2;
        if (term == Term::II) {
            const QString menuPage = termMenuPage(Term::II);
            Page* menu = pages.page(menuPage);
            writeField(menu, pages.fieldsOf(menuPage).name, stored.name(sheet));
            writeField(menu, pages.fieldsOf(menuPage).className, stored.className(sheet));
        }
        QStringList subjectPages;
        for (const LayoutStep& step : gradeWorkbookLayout())
            if (step.kind == LayoutStep::Kind::Value && step.sheet == sheet && step.page != homePage
                && !subjectPages.contains(step.page))
                subjectPages << step.page;
        for (const QString& page : subjectPages)
            restoreSubjectPage(pages, stored, sheet, page);
    }

    // The summary: the term average pages, then the year-end page, whose
    // stored texts win over what the average pages' handlers wrote there.
    for (Term term : {Term::I, Term::II}) {
        Page* average = pages.page(termAveragePage(term));
        const PageFields& header = pages.fieldsOf(termAveragePage(term));
        writeField(average, header.className, stored.className(summarySheet));
        writeField(average, header.name, stored.name(summarySheet));
    }
    for (const LayoutStep& step : gradeWorkbookLayout())
        if (step.kind == LayoutStep::Kind::Value && step.sheet == summarySheet && step.page != homePage)
            writeField(pages.page(step.page), step.control, stored.text(summarySheet, step.page, step.control));

    if (Page* yearEnd = pages.page(yearEndPage))
        yearEnd->hidePage();
    home->showPage();
}
