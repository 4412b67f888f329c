#pragma once

#include "runtime/page.h"

#include <QString>

// A term average page as the common-exam feed reaches it
// (PageOperations::feedCommonExam): a change of a subject page's
// common-exam mark writes the weighted score into the subject's score
// field, remembered as fed (already weighted) until the field changes in
// any other way. The page is added as one (addTermAveragePage), so that the
// feed reaches it by its type and never through a cast that could miss it.
class CommonExamFeedPage : public Page {
public:
    using Page::Page;
    virtual void feedScore(int scoreField, const QString& score) = 0;
};
