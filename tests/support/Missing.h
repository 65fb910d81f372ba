#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace frosting::test {

/// A developer on a machine without some piece (no GL driver, no Xvfb, no built art) may set
/// FROSTING_ALLOW_SKIPS=1 to have the tests that need it skip; everywhere else a missing piece fails.
inline bool SkipsAllowed() {
    const char* v = std::getenv("FROSTING_ALLOW_SKIPS");
    return v && *v && std::string_view(v) != "0";
}

} // namespace frosting::test

/// Ends the test because a piece of the machine it needs is missing: a failure naming the piece, or a skip when
/// the developer asked for skips. The argument streams: FROSTING_MISSING("the built atlas in " << dir);
#define FROSTING_MISSING(what)                                                                                         \
    do {                                                                                                               \
        if (::frosting::test::SkipsAllowed()) {                                                                        \
            GTEST_SKIP() << "missing " << what;                                                                        \
        } else {                                                                                                       \
            FAIL() << "missing " << what << " (FROSTING_ALLOW_SKIPS=1 skips this on a partial machine)";               \
        }                                                                                                              \
    } while (false)
