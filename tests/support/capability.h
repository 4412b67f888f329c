#pragma once

// A test that needs something of the machine it runs on, a program
// (soffice, java) or a kernel feature (a mount namespace of its own), skips
// where that is missing. A run that must not skip, as scripts/test.sh and so
// CI make it (NOTHESAP_NO_SKIP=1), fails there instead: a machine that lacks
// them cannot pass quietly.

#include <QTest>

namespace capability {

inline bool mustNotSkip() { return qEnvironmentVariable("NOTHESAP_NO_SKIP") == u"1"; }

} // namespace capability

// Skips the test function for `reason` (a const char*), or fails it on a
// run that must not skip.
#define NOTHESAP_SKIP_FOR_MACHINE(reason)                                                                              \
    do {                                                                                                               \
        if (capability::mustNotSkip())                                                                                 \
            QFAIL(reason);                                                                                             \
        QSKIP(reason);                                                                                                 \
    } while (false)
