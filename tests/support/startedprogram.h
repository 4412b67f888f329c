#pragma once

#include "app/program.h"

// The program as the user finds it: started, every page made, the home
// page shown; with the grade workbook, or with the workbook given.
class StartedProgram : public Program {
public:
    StartedProgram() { start(); }
    explicit StartedProgram(WorkbookOperations& workbook) : Program(workbook) { start(); }
};
