// processReplacing allocates nothing: every operator new on the rendering thread is counted
// while the engine runs its heaviest load, with notes, MIDI out and parameter changes.
#include "tests/core/EngineHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "bench/engine/EngineSetups.h"

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;

void* countedAllocation(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting)
        ++allocations;
    return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(NoAllocationTest, RenderingAllocatesNothing)
{
    EngineHarness engine(1024);
    engine_setups::worstCase(engine.effect());
    engine.midi.reserve(1 << 20);  // the recording host's own storage, made beforehand

    VstTimeInfo time{};
    time.tempo = 133.0;
    time.flags = kVstTempoValid | kVstPpqPosValid | kVstTransportPlaying;
    const int blockSizes[] = {1, 16, 17, 333, 1024};
    long counted = 0;
    for (int round = 0; round < 60; ++round) {
        // Every clock mode, with and without host time, and a parameter change between blocks.
        engine.setParameter(ostin::kClockMode, (round % 3) / 2.0f);
        engine.setParameter(ostin::kPlayStop, 1.0f);
        engine.setParameter(ostin::voiceParameter(round % 7, ostin::kVoiceAmpDecayTime), 0.2f + 0.01f * round);
        time.ppqPos = 0.37 * round;
        engine.setTimeInfo(round % 4 == 3 ? nullptr : &time);
        for (int frames : blockSizes) {
            counting = true;
            allocations = 0;
            engine.process(frames);
            counting = false;
            counted += allocations;
        }
    }
    EXPECT_EQ(counted, 0);
    EXPECT_FALSE(engine.midi.empty());
}

// The rendering thread makes the program changes and restores that other threads hand it, at
// the start of a block; that work allocates nothing either.
TEST(NoAllocationTest, ProgramChangesTakenByTheRenderingThreadAllocateNothing)
{
    EngineHarness engine(256);
    engine_setups::worstCase(engine.effect());
    engine.midi.reserve(1 << 20);
    Ostin& effect = engine.effect();
    void* data = nullptr;
    const int32_t bankSize = effect.getChunk(&data, false);
    std::vector<unsigned char> bank(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + bankSize);

    std::atomic<bool> done{false};
    std::atomic<long> counted{0};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        while (!done.load()) {
            counting = true;
            allocations = 0;
            engine.process(64);
            counting = false;
            counted.fetch_add(allocations);
            blocks.fetch_add(1);
        }
    });
    // Changes go to a rendering thread that runs.
    while (blocks.load() < 10)
        std::this_thread::yield();
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 2)
            effect.setChunk(bank.data(), bankSize, false);
        else
            effect.setChunk(bank.data() + (i % 43) * 836, 836, true);
        effect.setProgram(i % 43);
    }
    done.store(true);
    audio.join();
    EXPECT_EQ(counted.load(), 0);
}

}  // namespace
