#pragma once

#include "shell/shell.h"

// Stands in for the grade workbook: Save As completes or not as told, and a
// completed one resets every page and shows the home page, as the real one does.
class FakeWorkbook : public WorkbookOperations {
public:
    explicit FakeWorkbook(Shell& shell) : m_shell(shell) { shell.setWorkbook(this); }
    bool completes = true;
    int saveAsCalls = 0;
    bool saveAs() override
    {
        ++saveAsCalls;
        if (completes)
            m_shell.resetEveryPage(m_shell.home());
        return completes;
    }
    void save() override {}
    void open() override {}

private:
    Shell& m_shell;
};
