/*
 * Parses both term AOPs and returns the mean of their absolute values, rounded and formatted.
 */
#include "yearendmark.h"

#include "runtime/numbertext.h"

#include <cmath>

std::optional<QString> yearEndMark(const QString& termIAop, const QString& termIIAop)
{
    const std::optional<double> first = NumberText::parse(termIAop);
    const std::optional<double> second = NumberText::parse(termIIAop);
    if (!first || !second)
        return std::nullopt;
    // A negative entry counts by its size: -80 and 90 give 85.
    const double sum = std::fabs(*first) + std::fabs(*second);
    if (!std::isfinite(sum))
        return std::nullopt;
    return NumberText::format(NumberText::roundTo4(sum / 2));
}
