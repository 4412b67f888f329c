#pragma once

#include "runtime/pageregistry.h"
#include "shell/shell.h"

// The program: every page registered in start-up order, the shell's
// operations over them, and the start-up itself.
class Program {
public:
    Program();
    ~Program();

    // Loads Qt's Turkish texts, creates the home page, whose initialisation
    // creates every other page hidden, and shows the home page.
    void start();

    Shell& shell() { return m_shell; }
    PageRegistry& registry() { return m_registry; }

private:
    PageRegistry m_registry;
    Shell m_shell{m_registry};
};

// Widened on the pages made at start-up; a page made again later keeps the
// forward button's design width.
constexpr int startupForwardButtonWidth = 140;
