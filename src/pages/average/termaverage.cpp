/*
 * Turns the texts of a term average page into what its Hesapla writes. compute first rejects the
 * first score outside its range and stops there. Otherwise it produces a term OSP only when the
 * six scores are all fed or all typed. It then sums the subject pages' AOP shares into the term
 * AOP and sets the flags the page uses for its warnings and focus.
 */
#include "termaverage.h"

#include "runtime/numbertext.h"

#include <algorithm>
#include <cmath>

namespace TermAverage {

namespace {

bool inRange(const QString& text, double upper)
{
    const std::optional<double> value = NumberText::parse(text);
    // A text that NumberText::parse cannot read, the empty text included, is out of range.
    return value && *value >= 0 && *value <= upper;
}

QString rounded(double value) { return NumberText::format(NumberText::roundTo4(value)); }

// Fed scores carry their weights already; typed ones get them here. The
// term OSP is out of 700: the sum over the weights' total, times 7.
QString termOsp(const Inputs& inputs, bool weighted)
{
    double sum = 0;
    int weights = 0;
    for (int k = 0; k < scoreFieldCount; ++k) {
        const int weight = commonExam(k + 1).weight;
        // compute calls this only after every score passed failingScoreField, so the value_or(0)
        // fallback is not reached from there.
        const double x = std::fabs(NumberText::parse(inputs.scores[k]).value_or(0));
        sum += weighted ? x : weight * x;
        weights += weight;
    }
    // If all six typed scores are 100, the sum is 100 times the weights' total, and sum / weights
    // * 7 gives 700. Fed scores at their upper bound, 100 * weight each, give the same 700.
    return rounded(sum / weights * 7);
}

std::optional<QString> termAop(const QStringList& shares)
{
    // No shares means no term AOP, so the page leaves that field as it is.
    if (shares.isEmpty())
        return std::nullopt;
    double sum = 0;
    for (const QString& share : shares) {
        const std::optional<double> value = NumberText::parse(share);
        // One share that does not parse, an empty one included, makes the whole term AOP missing.
        if (!value)
            return std::nullopt;
        sum += std::fabs(*value);
    }
    // Shares too large to add up are as good as missing.
    if (!std::isfinite(sum))
        return std::nullopt;
    return rounded(sum);
}

} // namespace

// Fields are numbered from 1, as commonExam takes them.
int scoreUpperBound(int field) { return 100 * commonExam(field).weight; }

int failingScoreField(const std::array<QString, scoreFieldCount>& scores)
{
    for (int k = 0; k < scoreFieldCount; ++k)
        if (!inRange(scores[k], scoreUpperBound(k + 1)))
            return k + 1;
    return 0;
}

bool isPlainScore(const QString& text) { return inRange(text, 100); }
bool isTermAop(const QString& text) { return text.isEmpty() || inRange(text, 100); }

Outcome compute(const Inputs& inputs)
{
    Outcome outcome;
    outcome.failedField = failingScoreField(inputs.scores);
    if (outcome.failedField)
        return outcome;

    const auto fedCount = std::count(inputs.fed.begin(), inputs.fed.end(), true);
    // A count between 1 and 5 writes no term OSP and only sets mixedOrigins.
    if (fedCount == scoreFieldCount)
        outcome.termOsp = termOsp(inputs, true);
    else if (fedCount == 0)
        outcome.termOsp = termOsp(inputs, false);
    else
        outcome.mixedOrigins = true;

    outcome.termAop = termAop(inputs.aopShares);
    // The focus moves to the term AOP only when no AOP could be computed and the user typed none.
    // The extra warning is for the case where at least one share text is non-empty.
    if (!outcome.termAop && inputs.termAop.isEmpty()) {
        outcome.focusOnTermAop = true;
        outcome.aopIncomplete = std::any_of(inputs.aopShares.begin(), inputs.aopShares.end(),
                                            [](const QString& share) { return !share.isEmpty(); });
    }
    return outcome;
}

} // namespace TermAverage
