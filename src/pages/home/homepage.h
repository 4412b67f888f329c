#pragma once

#include "runtime/page.h"

class Label;
class Shell;

// The home page Form1: the pupil's name and class, the way to the term menu
// pages and the year-end page, and a read-me view with a short guide.
class HomePage : public Page {
    Q_OBJECT
public:
    explicit HomePage(Shell& shell);
    void initialise() override;

    // The read-me view hides the pupil header and shows the guide.
    void showReadMe(bool shown);
    bool readMeShown() const { return m_readMeShown; }

private:
    Shell& m_shell;
    bool m_readMeShown = false;
};

void registerHomePage(Shell& shell);
