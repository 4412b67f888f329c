#pragma once

#include "runtime/pageregistry.h"
#include "shell/shell.h"
#include "workbook/gradeworkbook.h"

// The program, the one place that knows every page kind: every page added
// in start-up order, the shell's operations over them, the grade workbook
// behind Save As, Save and Open, and the start-up itself.
class Program {
public:
    Program();
    // The program with another workbook behind Save As, Save and Open.
    explicit Program(WorkbookOperations& workbook);
    ~Program();

    // Sets the pages' font, loads Qt's Turkish texts, creates the home page,
    // whose initialisation creates every other page hidden, widens the
    // subject pages' forward buttons and shows the home page.
    void start();

    Shell& shell() { return m_shell; }
    PageRegistry& registry() { return m_registry; }

private:
    // Adds every page in start-up order and lets the registry reach the shell.
    void assemble();

    GradeWorkbook m_gradeWorkbook;
    PageRegistry m_registry;
    Shell m_shell;
};
