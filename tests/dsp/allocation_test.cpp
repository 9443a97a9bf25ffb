// Nothing allocates once constructed: every per-sample and per-block call runs without the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "dsp/BandSection.h"
#include "dsp/LinearRamp.h"
#include "dsp/bmsp_delay_interp.h"
#include "dsp/bmsp_filter_rbj_low_pass.h"
#include "dsp/bmsp_smoother_lag_processor.h"
#include "dsp/ostin_voice.h"

namespace {
// The replaced operators below raise this count. The test compares two readings of it, so
// allocations made before the first reading do not matter.
std::atomic<long> allocations{0};
}

// Replacing the global operator catches allocations in the whole test program, not just in the
// test itself. A size of 0 asks for one byte, because malloc(0) may return null and that would be
// thrown as a failure.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Array forms forward to the single forms, so one array allocation counts once.
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow form has to report failure by returning null, so it cannot forward to the throwing
// one.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Not inlined: the compiler would otherwise pair a new expression with free() and complain.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
// Memory from the operators above comes from malloc, so each replaced delete form has to hand it
// to free.
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(NoAllocation, RenderingTriggeringAndParameterChanges) {
    ostin_voice voices[7];
    bmsp_smoother_lag_processor smoother;
    bmsp_delay_interp delay;
    // Sizing the line allocates, so it stands before the first reading of the counter.
    delay.setLength(96000);
    bmsp_filter_rbj_low_pass filter;
    BandSection low, high;
    LinearRamp ramp;
    ramp.setGlideTime(0.00625f);

    const long before = allocations.load();
    float fm = 0.0f, am = 0.0f;
    for (int block = 0; block < 2000; ++block) {
        for (int v = 0; v < 7; ++v) {
            // Voice v restarts every 50 + 30 * v blocks: voice 0 every 50, voice 6 every 230. The
            // voices are therefore caught at different points of their envelopes.
            if (block % (50 + 30 * v) == 0) voices[v].trigger(1.0f);
            voices[v].setFrequency(100.0f + block % 500);
            voices[v].setAmpDecayTime(100.0f + 10.0f * v);
            voices[v].setAmpDecayCurve(-0.5f + 0.1f * v);
            voices[v].setPitchAmount(0.2f);
            voices[v].setFmFrequency(2.0f);
            voices[v].setFmAmount(1.0f);
            voices[v].setTimbreX(0.3f);
        }
        // The target flips between 200 and 300 each block, long before the 275 steps are over, so
        // the ramp restarts on every call and the delay time keeps moving.
        delay.setDelayMs(ramp.advance(block % 2 ? 300.0f : 200.0f));
        low.setLowPass(3000.0f);
        high.setHighPass(200.0f);
        smoother.setTarget(0.5f);
        smoother.step();
        for (int i = 0; i < 16; ++i) {
            float sum = 0.0f;
            // The voices of one sample share the fm and am worked out from the sum of the sample
            // before, which closes a feedback loop through filter and smoother.
            for (ostin_voice& voice : voices) sum += voice.render(fm, am);
            fm = sum * 100.0f;
            am = filter.process(smoother.process(std::fabs(sum)));
            delay.process(low.process(high.process(sum)));
        }
        if (block % 700 == 0)
            for (ostin_voice& voice : voices) voice.reset();
    }
    EXPECT_EQ(allocations.load(), before);
    // The counter does see allocations: resizing a delay line is one.
    delay.setLength(50000);
    // Without this check, a counter that stood still would let the comparison above pass.
    EXPECT_GT(allocations.load(), before);
}
