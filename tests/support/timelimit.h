#pragma once

// How long a test lets the program take, where it promises to answer within
// a time: the time as the program is built for use. Built with the
// sanitizers, which check every memory access and so run several times
// slower, it is given as many times more, so that a busy machine does not
// fail it; a cost that grows out of bounds still fails the ordinary build.

#include <QElapsedTimer>
#include <QString>
#include <QTest>

namespace timelimit {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr qint64 slowdown = 4;
#else
inline constexpr qint64 slowdown = 1;
#endif

inline constexpr qint64 of(qint64 milliseconds) { return milliseconds * slowdown; }

} // namespace timelimit

// Fails the test function when `timer` has run for `milliseconds` or more
// (times the sanitizers' slowdown), saying how long it took.
#define NOTHESAP_VERIFY_WITHIN(timer, milliseconds)                                                                    \
    QVERIFY2(                                                                                                          \
        (timer).elapsed() < timelimit::of(milliseconds),                                                               \
        qPrintable(QStringLiteral("%1 ms, more than %2").arg((timer).elapsed()).arg(timelimit::of(milliseconds))))
