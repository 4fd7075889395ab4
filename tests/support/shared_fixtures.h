// The fixtures kept in the shared tree beside the source tree
// (../shared/fixtures, checked when the build is configured); a bare clone
// has none, and the tests that read them skip, saying what is missing.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

inline std::string sharedFixture(const std::string& name) {
    return std::string(TOBRIK_SHARED_FIXTURES_DIR) + "/" + name;
}

// Skips the test when the shared file or folder `name` is not there.
#define REQUIRE_SHARED_FIXTURE(name)                                                               \
    do {                                                                                           \
        if (!std::filesystem::exists(sharedFixture(name)))                                         \
            GTEST_SKIP() << "needs the shared fixture " << sharedFixture(name)                     \
                         << " (the shared tree beside the source tree, ../shared)";                \
    } while (false)
