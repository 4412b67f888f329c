#pragma once

#include "operations/sharedoperations.h"

// The grade workbook behind Dosya > Farklı Kaydet, Kaydet and Aç of every
// page.
class GradeWorkbook : public WorkbookOperations {
public:
    explicit GradeWorkbook(SharedOperations& shell);

    // Asks for a file name, writes the whole workbook there, then empties
    // every page. False when the dialog was cancelled or the writing failed.
    bool saveAs() override;
    // Writes the fields again into the current file, then empties every
    // page; without a current file it is Save As.
    void save() override;
    // Offers to save first, asks for a workbook and restores every page
    // from it.
    void open() override;

private:
    SharedOperations& m_shell;
};
