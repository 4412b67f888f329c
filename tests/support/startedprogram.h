#pragma once

#include "app/program.h"

// The program as the user finds it: started, every page made, the home
// page shown.
class StartedProgram : public Program {
public:
    StartedProgram() { start(); }
};
