#pragma once

#include "pagefields.h"

#include <QString>
#include <functional>

class Page;

// What Save As, Save and Open are to the rest of the program; the grade
// workbook provides them.
class WorkbookOperations {
public:
    virtual ~WorkbookOperations() = default;
    // True when the workbook was written (and every page reset).
    virtual bool saveAs() = 0;
    virtual void save() = 0;
    virtual void open() = 0;
};

// The operations that every page shares, as the page kinds and the grade
// workbook call them: the pages by name, navigation, the pupil header, the
// items of the Dosya, Düzen and Yardım menus, and the reset of every page.
// The shell provides them; a page kind knows no other page kind.
class SharedOperations {
public:
    enum class ExitMode { Leave, ForOpen };
    enum class ExitOutcome { Cancelled, Saved, NotSaved };
    using PageFactory = std::function<Page*()>;

    virtual ~SharedOperations() = default;

    // Each page kind adds its pages, in start-up order, with the fields that
    // the operations over every page touch on them.
    virtual void addPage(const QString& name, PageFactory make, const PageFields& fields) = 0;
    // The page by name, created hidden if it was closed; nullptr if the
    // program has no such page.
    virtual Page* page(const QString& name) = 0;
    virtual Page* home() = 0;
    virtual const PageFields& fieldsOf(const QString& page) const = 0;

    // Hides `from`, then shows the target (the go-to menu and most buttons).
    virtual void goTo(Page* from, const QString& target) = 0;
    // Shows the home page first, then hides `from`.
    virtual void goHome(Page* from) = 0;

    // The pupil header: every change of the home page's name or class box is
    // copied, unchanged, into the header fields of every page, in start-up
    // order.
    virtual void copyName(const QString& text) = 0;
    virtual void copyClass(const QString& text) = 0;

    // The reset of every page; ends by hiding the year-end page and showing
    // `showAfter` (nullptr: no page is shown or hidden). It also forgets the
    // current file, so that a later Save cannot write over another workbook.
    virtual void resetEveryPage(Page* showAfter) = 0;
    // Düzen > Yenile on `page`: the reset of every page, ending as the
    // page's kind says (ResetEnding).
    virtual void resetFrom(Page* page) = 0;

    // The close guard of every page: true lets the window close. Yes runs
    // Save As, and a Save As that did not complete keeps the window open.
    virtual bool closeGuard(Page* page) = 0;

    // Dosya > Yeni on `page`.
    virtual void newOperation(Page* page) = 0;
    // The grade workbook's Save As, Save and Open.
    virtual bool saveAs() = 0;
    virtual void save() = 0;
    virtual void open() = 0;
    // The workbook last opened; Save writes into it.
    virtual QString currentFile() const = 0;
    virtual void setCurrentFile(const QString& file) = 0;
    // The exit routine. In Leave mode it ends the program unless cancelled
    // or saved; in ForOpen mode No resets every page and returns.
    virtual ExitOutcome exitRoutine(ExitMode mode) = 0;
    // Dosya > Çıkış on `page`: the exit routine; after a completed Save As
    // the page hides itself.
    virtual void exitFrom(Page* page) = 0;

    // The edit menu, on the focused control of `page`.
    virtual void cut(Page* page) = 0;
    virtual void copy(Page* page) = 0;
    virtual void paste(Page* page) = 0;
    // Selects the whole text of the boxes its page kind names for it.
    virtual void selectAll(Page* page) = 0;

    // Yardım: the about and contact boxes.
    virtual void aboutBox() = 0;
    virtual void contactBox() = 0;
};
