#include "termaverage.h"

#include "runtime/numbertext.h"

#include <algorithm>
#include <cmath>

namespace TermAverage {

namespace {

bool inRange(const QString& text, double upper)
{
    const std::optional<double> value = NumberText::parse(text);
    return value && *value >= 0 && *value <= upper;
}

QString rounded(double value) { return NumberText::format(NumberText::roundTo4(value)); }

// Fed scores carry their weights already; typed ones get them here.
QString termOsp(const Inputs& inputs, bool weighted)
{
    double sum = 0;
    for (int k = 0; k < scoreFieldCount; ++k) {
        const double x = std::fabs(NumberText::parse(inputs.scores[k]).value_or(0));
        sum += weighted ? x : scoreWeight(k + 1) * x;
    }
    return rounded(sum / 18 * 7);
}

std::optional<QString> termAop(const QStringList& shares)
{
    if (shares.isEmpty())
        return std::nullopt;
    double sum = 0;
    for (const QString& share : shares) {
        const std::optional<double> value = NumberText::parse(share);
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

int scoreWeight(int field) { return field <= 3 ? 4 : 2; }
int scoreUpperBound(int field) { return 100 * scoreWeight(field); }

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
    if (fedCount == scoreFieldCount)
        outcome.termOsp = termOsp(inputs, true);
    else if (fedCount == 0)
        outcome.termOsp = termOsp(inputs, false);
    else
        outcome.mixedOrigins = true;

    outcome.termAop = termAop(inputs.aopShares);
    if (!outcome.termAop && inputs.termAop.isEmpty()) {
        outcome.focusOnTermAop = true;
        outcome.aopIncomplete = std::any_of(inputs.aopShares.begin(), inputs.aopShares.end(),
                                            [](const QString& share) { return !share.isEmpty(); });
    }
    return outcome;
}

std::optional<QString> yearEndMark(const QString& termIAop, const QString& termIIAop)
{
    const std::optional<double> first = NumberText::parse(termIAop);
    const std::optional<double> second = NumberText::parse(termIIAop);
    if (!first || !second)
        return std::nullopt;
    const double sum = std::fabs(*first) + std::fabs(*second);
    if (!std::isfinite(sum))
        return std::nullopt;
    return rounded(sum / 2);
}

} // namespace TermAverage
