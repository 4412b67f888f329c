#pragma once

#include "runtime/page.h"
#include "school/subjecttable.h"

class PageOperations;

// A subject page: fourteen mark entries, seven result boxes, the pupil
// header and five buttons. The 22 pages are this one design; what differs
// between them is their row of the subject table.
class SubjectPage : public Page {
    Q_OBJECT
public:
    SubjectPage(PageOperations& operations, const SubjectRow& row);

    // Takes the layout of the master page and the home page's pupil header.
    void initialise() override;

    // Open gives the page back its row: every entry ticked, the header, the
    // mark boxes and the result boxes, then the entries whose cell was empty
    // unticked.
    void restoreTexts(const StoredTexts& texts) override;

private:
    void addControls();
    void entryClicked(int entry);
    void checkOnLeaving(int entry);
    void feedCommonExam();
    void calculate();
    void clear();

    PageOperations& m_operations;
    const SubjectRow& m_row;
};

// Adds the 22 subject pages of the subject table, in start-up order.
void addSubjectPages(PageOperations& operations);

// The pages made at start-up have a wider forward button than their design
// gives; a page made again later keeps the design width. Called once, when
// the start-up has made every page.
void widenStartupForwardButtons(PageOperations& operations);
