#pragma once

#include "runtime/page.h"

class Label;
class PageOperations;

// The home page Form1: the pupil's name and class, the way to the term menu
// pages and the year-end page, and a read-me view with a short guide.
class HomePage : public Page {
    Q_OBJECT
public:
    explicit HomePage(PageOperations& operations);
    void initialise() override;

    // The read-me view hides the pupil header and shows the guide.
    void showReadMe(bool shown);
    bool readMeShown() const { return m_readMeShown; }

private:
    PageOperations& m_operations;
    bool m_readMeShown = false;
};

// Adds the home page, the first page of the start-up order.
void addHomePage(PageOperations& operations);
