#pragma once

#include <QString>

// A term average page as the common-exam feed reaches it
// (PageOperations::feedCommonExam): a change of a subject page's
// common-exam mark writes the weighted score into the subject's score
// field, remembered as fed (already weighted) until the field changes in
// any other way.
class CommonExamFeed {
public:
    virtual void feedScore(int scoreField, const QString& score) = 0;

protected:
    ~CommonExamFeed() = default;
};
