// The audio thread reads values while host and editor threads write them.
#include "params/OstinParameterManager.h"
#include "params/ParameterLayout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
TEST(ParamManagerThreads, ReadsDuringWritesSeeOnlyRegisteredValues)
{
    OstinParameterManager params;
    std::atomic<bool> running{true};
    // The reader only counts failures; the assertion runs on the main thread after all threads
    // have ended.
    std::atomic<int> bad{0};

    std::thread audio([&] {
        char text[16];
        while (running.load())
            for (int i = -1; i <= ostin::kParameterCount; ++i)
            {
                const float engine = params.getEngineValue(i);
                params.getDisplay(i, text, 8);
                if (!std::isfinite(engine) || params.getNormalized(i) < 0.0f || params.getNormalized(i) > 1.0f)
                    ++bad;
            }
    });
    auto writer = [&](int seed) {
        for (int round = 0; round < 20000; ++round)
        {
            // Gives -1 up to kParameterCount; the seed shifts the two writers against each other.
            const int index = (round * 7 + seed) % (ostin::kParameterCount + 2) - 1;
            params.setNormalized(index, static_cast<float>((round + seed) % 101) / 100.0f);
            // Flips the sync mode every 50 rounds, changing how the value is converted while it is
            // being read.
            if (round % 50 == 0)
                params.setTempoSynced(ostin::kLeftDelayTime, (round / 50) % 2 == 0);
        }
    };
    std::thread host(writer, 0);
    std::thread editor(writer, 3);
    host.join();
    editor.join();
    // The reader stops only after both writers have finished, so it keeps reading during all their
    // writes.
    running.store(false);
    audio.join();
    EXPECT_EQ(0, bad.load());
    EXPECT_EQ(ostin::kParameterCount, params.getParameterCount());
}
} // namespace
