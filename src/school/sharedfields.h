#pragma once

#include "pagenames.h"

#include <QString>
#include <array>

// The fields by which one page reads or fills another page; every other
// field is its own page's business.

// The home page, where the pupil header is typed.
namespace HomeField {
inline const QString name = QStringLiteral("Text1");
inline const QString className = QStringLiteral("Text2");
} // namespace HomeField

// A subject page's seven result boxes, in the order Hesapla writes them.
namespace SubjectField {
enum Result { projectAverage, diekAverage, taskAverage, pbycAverage, termMark, aopShare, ospShare };
inline const std::array<QString, 7> results = {
    QStringLiteral("Text21"), QStringLiteral("text22"), QStringLiteral("Text23"), QStringLiteral("Text24"),
    QStringLiteral("Text25"), QStringLiteral("Text32"), QStringLiteral("Text34")};
} // namespace SubjectField

// A term average page's term AOP and term OSP, which go on to the year-end
// page.
namespace TermAverageField {
inline const QString termAop = QStringLiteral("Text7");
inline const QString termOsp = QStringLiteral("Text8");
} // namespace TermAverageField

// The year-end page's fields that the term average pages fill: the
// eighth-grade mark and the two term OSPs.
namespace YearEndField {
inline const QString eighthGradeMark = QStringLiteral("Text3");
inline QString termOsp(Term term) { return term == Term::I ? QStringLiteral("Text4") : QStringLiteral("Text5"); }
} // namespace YearEndField
