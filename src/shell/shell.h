#pragma once

#include "runtime/pageregistry.h"

#include <QObject>
#include <QString>

// What Save As, Save and Open are to the rest of the program. The grade
// workbook provides them; until it is there their menu items are disabled.
class WorkbookOperations {
public:
    virtual ~WorkbookOperations() = default;
    // True when the workbook was written (and every page reset).
    virtual bool saveAs() = 0;
    virtual void save() = 0;
    virtual void open() = 0;
};

// The operations that every page shares: navigation, the pupil header, the
// reset of every page, the unsaved-changes questions, the edit menu, the
// about and contact boxes and the way out of the program.
class Shell : public QObject {
    Q_OBJECT
public:
    explicit Shell(PageRegistry& registry);

    PageRegistry& registry() { return m_registry; }
    // The page by name, created hidden if it was closed; nullptr if the
    // program has no such page.
    Page* page(const QString& name) { return m_registry.page(name); }
    Page* home();

    // Hides `from`, then shows the target (the go-to menu and most buttons).
    void goTo(Page* from, const QString& target);
    // Shows the home page first, then hides `from`.
    void goHome(Page* from);

    // The pupil header: every change of the home page's name or class box is
    // copied, unchanged, into these fields of every page, in start-up order.
    void addHeaderFields(const QString& page, const QString& nameField, const QString& classField);
    void copyName(const QString& text);
    void copyClass(const QString& text);

    // The reset of every page; ends by hiding the year-end page and showing
    // `showAfter` (nullptr: no page is shown or hidden). It also forgets the
    // current file, so that a later Save cannot write over another workbook.
    void resetEveryPage(Page* showAfter);

    bool anythingEntered();

    // The close guard of every page: true lets the window close. Yes runs
    // Save As, and a Save As that did not complete keeps the window open.
    bool closeGuard(Page* page);

    // Dosya > Yeni on `page`.
    void newOperation(Page* page);

    enum class ExitMode { Leave, ForOpen };
    enum class ExitOutcome { Cancelled, Saved, NotSaved };
    // The exit routine. In Leave mode it ends the program unless cancelled
    // or saved; in ForOpen mode No resets every page and returns.
    ExitOutcome exitRoutine(ExitMode mode = ExitMode::Leave);
    // Dosya > Çıkış on `page`: the exit routine; after a completed Save As
    // the page hides itself.
    void exitFrom(Page* page);

    void aboutBox();
    void contactBox();
    static QString contactText();

    // The edit menu, on the focused control of `page`.
    void cut(Page* page);
    void copy(Page* page);
    void paste(Page* page);
    // Selects the whole text of the page's own Text1, then of its Text2.
    void selectAll(Page* page);

    void setWorkbook(WorkbookOperations* workbook) { m_workbook = workbook; }
    bool hasWorkbook() const { return m_workbook != nullptr; }
    bool saveAs();
    void save();
    void open();

    QString currentFile() const { return m_currentFile; }
    void setCurrentFile(const QString& file) { m_currentFile = file; }

    // Closes every page without its close guard and ends the event loop.
    void endProgram();
    bool ended() const { return m_ended; }

private:
    struct HeaderFields {
        QString page, nameField, classField;
    };
    void copyHeader(const QString& text, QString HeaderFields::*field);

    PageRegistry& m_registry;
    QList<HeaderFields> m_headerFields;
    WorkbookOperations* m_workbook = nullptr;
    QString m_currentFile;
    bool m_ended = false;
};
