#pragma once

#include "operations/menucommands.h"
#include "operations/pageoperations.h"
#include "operations/workbooksession.h"
#include "runtime/pageregistry.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class CommonExamFeedPage;

// The operations that every page shares, over the registry of the pages:
// navigation, the pupil header, the common-exam feed, the reset of every
// page, the unsaved-changes questions, the edit menu, the about and contact
// boxes and the way out of the program, with the grade workbook behind Save
// As, Save and Open. They reach a page's fields only as its page kind names
// them.
class Shell : public QObject, public PageOperations, public MenuCommands, public WorkbookSession {
    Q_OBJECT
public:
    Shell(PageRegistry& registry, WorkbookOperations& workbook);

    void addPage(const QString& name, PageFactory make, const PageFields& fields) override;
    void addTermAveragePage(Term term, FeedPageFactory make, const PageFields& fields) override;
    Page* page(const QString& name) override { return m_registry.page(name); }
    Page* home() override;
    const PageFields& fieldsOf(const QString& page) const override;

    void goTo(Page* from, const QString& target) override;
    void goHome(Page* from) override;

    void copyName(const QString& text) override;
    void copyClass(const QString& text) override;

    void feedCommonExam(Term term, int scoreField, const QString& score) override;
    void addSharedMenu(Page* page, const MenuVariant& variant, GoHomeOrder homeOrder) override;

    void resetEveryPage(Page* showAfter) override;
    void resetFrom(Page* page) override;
    bool anythingEntered();
    bool closeGuard(Page* page) override;

    void newOperation(Page* page) override;
    ExitOutcome exitRoutine(ExitMode mode) override;
    void exitFrom(Page* page) override;

    void aboutBox() override;
    void contactBox() override;
    static QString contactText();

    void cut(Page* page) override;
    void copy(Page* page) override;
    void paste(Page* page) override;
    void selectAll(Page* page) override;

    bool saveAs() override;
    void save() override;
    void open() override;

    QString currentFile() const override { return m_currentFile; }
    void setCurrentFile(const QString& file) override { m_currentFile = file; }

    // Closes every page without its close guard and ends the event loop.
    void endProgram();
    bool ended() const { return m_ended; }

private:
    void copyHeader(const QString& text, QString PageFields::*field);

    PageRegistry& m_registry;
    WorkbookOperations& m_workbook;
    QHash<QString, PageFields> m_fields;
    // Each term's average page as its factory last made it.
    QHash<Term, QPointer<CommonExamFeedPage>> m_feeds;
    QString m_currentFile;
    bool m_ended = false;
};
