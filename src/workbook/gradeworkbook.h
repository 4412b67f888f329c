#pragma once

#include "shell/shell.h"

#include <QObject>

// The grade workbook operations of the home page: Save As
// (mnufarklikaydet_click), Save (mnukaydet_click) and Open (mnuac_click).
class GradeWorkbook : public QObject, public WorkbookOperations {
    Q_OBJECT
public:
    explicit GradeWorkbook(Shell& shell);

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
    Shell& m_shell;
};

// Gives the shell Save As, Save and Open of the grade workbook.
void installGradeWorkbook(Shell& shell);
