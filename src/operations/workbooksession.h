#pragma once

#include <QString>

class Page;
class PageOperations;

// What the grade workbook asks of the session it saves and opens: the
// current file, the reset of every page and the exit routine. The shell
// provides it.
class WorkbookSession {
public:
    enum class ExitMode { Leave, ForOpen };
    enum class ExitOutcome { Cancelled, Saved, NotSaved };

    // The workbook last opened; Save writes into it.
    virtual QString currentFile() const = 0;
    virtual void setCurrentFile(const QString& file) = 0;

    // The reset of every page; ends by hiding the year-end page and showing
    // `showAfter` (nullptr: no page is shown or hidden). It also forgets the
    // current file, so that a later Save cannot write over another workbook.
    virtual void resetEveryPage(Page* showAfter) = 0;

    // The exit routine. In Leave mode it ends the program unless cancelled
    // or saved; in ForOpen mode No resets every page and returns.
    virtual ExitOutcome exitRoutine(ExitMode mode) = 0;

protected:
    ~WorkbookSession() = default;
};

// What Save As, Save and Open are to the shell; the grade workbook provides
// them, over the session's pages.
class WorkbookOperations {
public:
    virtual ~WorkbookOperations() = default;
    // True when the workbook was written (and every page reset).
    virtual bool saveAs(PageOperations& pages, WorkbookSession& session) = 0;
    virtual void save(PageOperations& pages, WorkbookSession& session) = 0;
    virtual void open(PageOperations& pages, WorkbookSession& session) = 0;
};
