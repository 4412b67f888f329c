#pragma once

#include <QString>

// A term average page as the subject pages feed it: a change of a subject's
// common-exam mark writes the weighted score into the subject's score
// field, remembered as fed (already weighted) until the field changes in
// any other way.
class CommonExamFeed {
public:
    virtual void feedScore(int scoreField, const QString& score) = 0;

protected:
    ~CommonExamFeed() = default;
};
