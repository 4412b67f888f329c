#pragma once

#include "operations/pageoperations.h"
#include "operations/workbooksession.h"

// Stands in for the grade workbook: Save As completes or not as told, and a
// completed one resets every page and shows the home page, as the real one does.
class FakeWorkbook : public WorkbookOperations {
public:
    bool completes = true;
    int saveAsCalls = 0;
    bool saveAs(PageOperations& pages, WorkbookSession& session) override
    {
        ++saveAsCalls;
        if (completes)
            session.resetEveryPage(pages.home());
        return completes;
    }
    void save(PageOperations&, WorkbookSession&) override {}
    void open(PageOperations&, WorkbookSession&) override {}
};
