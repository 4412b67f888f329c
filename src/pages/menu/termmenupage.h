#pragma once

#include "runtime/page.h"

#include <QStringList>
#include <array>

class PageOperations;

// What a click of one of a term menu page's buttons does: it hides these
// pages in order, shows one page, then hides the pages after it.
struct MenuButtonSteps {
    QStringList hideBefore;
    QString show;
    QStringList hideAfter;
};

// Everything in which the two term menu pages differ.
struct TermMenuDesign {
    QString page; // "Form2"
    QString caption; // the window caption
    QString heading; // Label1
    QString otherTermCaption; // Command14, to the other term's menu page
    std::array<MenuButtonSteps, 15> buttons; // Command1 to Command15
};

// The Term I and the Term II menu page: the pupil header and fifteen buttons
// to the term's subject pages, its average page, the home page, the other
// term's menu page and the year-end page.
class TermMenuPage : public Page {
    Q_OBJECT
public:
    TermMenuPage(PageOperations& operations, const TermMenuDesign& design);
    void initialise() override;

private:
    void runSteps(const MenuButtonSteps& steps);

    PageOperations& m_operations;
    const TermMenuDesign& m_design;
};

// Adds the Term I and Term II menu pages, Form2 and Form14.
void addTermMenuPages(PageOperations& operations);
