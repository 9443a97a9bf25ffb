// A freshly loaded, opened Ostin.so for each test, driven through the test host.
#pragma once

#include <gtest/gtest.h>

#include "tools/host/TestHost.h"

class OstinPlugin : public ::testing::Test {
protected:
    static constexpr int32_t kParameters = 183;
    static constexpr int32_t kPrograms = 43;
    static constexpr int32_t kOutputs = 16;

    void SetUp() override
    {
        ASSERT_TRUE(host.load(OSTIN_PLUGIN_PATH)) << host.error();
        host.open();
    }

    AEffect* effect() { return host.effect(); }

    TestHost host;
};
