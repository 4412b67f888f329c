#pragma once

#include "operations/workbooksession.h"

// The grade workbook behind Dosya > Farklı Kaydet, Kaydet and Aç of every
// page: the session's pages written into a workbook file and read back.
class GradeWorkbook : public WorkbookOperations {
public:
    // Asks for a file name, writes the whole workbook there, then empties
    // every page. False when the dialog was cancelled or the writing failed.
    bool saveAs(PageOperations& pages, WorkbookSession& session) override;
    // Writes the fields again into the current file, then empties every
    // page; without a current file it is Save As.
    void save(PageOperations& pages, WorkbookSession& session) override;
    // Offers to save first, asks for a workbook and restores every page
    // from it.
    void open(PageOperations& pages, WorkbookSession& session) override;
};
