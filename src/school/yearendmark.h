#pragma once

#include <QString>
#include <optional>

// The eighth-grade year-end mark from the two term AOPs: the mean of their
// absolute values, rounded to four decimals; nothing when either is not
// given or their sum leaves the range of numbers. A term average page writes
// it onto the year-end page as its term AOP changes, and the year-end page's
// Hesapla takes it again.
std::optional<QString> yearEndMark(const QString& termIAop, const QString& termIIAop);
