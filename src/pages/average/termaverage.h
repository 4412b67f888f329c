#pragma once

#include "school/subjecttable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The term average computation, apart from the page: what Hesapla of a term
// average page writes, which boxes it shows and where it leaves the focus,
// from the texts it reads.
namespace TermAverage {

// A score field for each subject with a common exam.
constexpr int scoreFieldCount = commonExamSubjects;

// Score field 1 to 6: its upper bound, the largest weighted score of its
// common-exam subject.
int scoreUpperBound(int field);

// The first score field whose text is not a number from 0 to its upper
// bound; 0 when all six are.
int failingScoreField(const std::array<QString, scoreFieldCount>& scores);

// A score the user typed in place of a fed one: a number from 0 to 100.
bool isPlainScore(const QString& text);
// The term AOP as the user may leave it: empty, or a number from 0 to 100.
bool isTermAop(const QString& text);

struct Inputs {
    std::array<QString, scoreFieldCount> scores;
    // Score field K holds a weighted score taken over from its subject page.
    std::array<bool, scoreFieldCount> fed{};
    // The AOP shares of the term's subject pages, in subject order.
    QStringList aopShares;
    QString termAop; // the term AOP field before the computation
};

struct Outcome {
    int failedField = 0; // the score field reported, emptied and focused; nothing else happens
    std::optional<QString> termOsp; // written into the term OSP field
    bool mixedOrigins = false; // fed and typed scores together: the term OSP stays
    std::optional<QString> termAop; // written into the term AOP field
    bool aopIncomplete = false; // some AOP shares are given, not all, and the term AOP is empty
    bool focusOnTermAop = false; // the term AOP ends empty: the focus goes there, not to score field 1
};

Outcome compute(const Inputs& inputs);

} // namespace TermAverage
