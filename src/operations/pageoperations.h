#pragma once

#include "menuvariant.h"
#include "pagefields.h"

#include "school/pagenames.h"

#include <QString>
#include <functional>

class CommonExamFeedPage;
class Page;

// What the page kinds, and the grade workbook, ask of the pages around
// them: the pages by name, navigation, the pupil header and the common-exam
// feed. The shell provides them; a page kind knows no other page kind.
class PageOperations {
public:
    using PageFactory = std::function<Page*()>;

    // Each page kind adds its pages, in start-up order, with the fields that
    // the operations over every page touch on them.
    virtual void addPage(const QString& name, PageFactory make, const PageFields& fields) = 0;
    // A term's average page, named termAveragePage(term), added like any
    // other page; it takes the common-exam feed of the term's subject pages.
    using FeedPageFactory = std::function<CommonExamFeedPage*()>;
    virtual void addTermAveragePage(Term term, FeedPageFactory make, const PageFields& fields) = 0;
    // The page by name, created hidden if it was closed; nullptr if the
    // program has no such page.
    virtual Page* page(const QString& name) = 0;
    virtual Page* home() = 0;
    virtual const PageFields& fieldsOf(const QString& page) const = 0;

    // Hides `from`, then shows the target (the go-to menu and most buttons).
    virtual void goTo(Page* from, const QString& target) = 0;
    // Shows the home page first, then hides `from`.
    virtual void goHome(Page* from) = 0;

    // The pupil header: every change of the home page's name or class box is
    // copied, unchanged, into the header fields of every page, in start-up
    // order.
    virtual void copyName(const QString& text) = 0;
    virtual void copyClass(const QString& text) = 0;

    // A subject's weighted common-exam score, written into score field
    // `scoreField` of its term's average page, which is created first if it
    // was closed.
    virtual void feedCommonExam(Term term, int scoreField, const QString& score) = 0;

    // Gives the page the shared menu bar, the pop-up menu and the close
    // guard (addSharedMenu), connected to the shell's commands.
    virtual void addSharedMenu(Page* page, const MenuVariant& variant,
                               GoHomeOrder homeOrder = GoHomeOrder::ShowHomeFirst) = 0;

protected:
    ~PageOperations() = default;
};
