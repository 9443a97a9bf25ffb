// The hand-over of whole-program changes: who applies a change, when submit returns, and that
// the audio thread is refused, not kept waiting, while another thread applies one.
#include "core/ProgramHandoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// An audio thread that keeps calling, as a host does while it plays; it notes where it applied.
class AudioThread {
public:
    explicit AudioThread(ProgramHandoff& shared) : handoff(shared), thread([this] { run(); }) {}
    ~AudioThread()
    {
        stop.store(true);
        thread.join();
    }
    std::thread::id id() const { return thread.get_id(); }
    void waitForCalls(int n)
    {
        while (calls.load() < n)
            std::this_thread::yield();
    }

    std::atomic<std::thread::id> appliedOn{};

private:
    void run()
    {
        while (!stop.load()) {
            if (handoff.enterAudio()) {
                if (ProgramHandoff::Ticket* ticket = handoff.takePending()) {
                    appliedOn.store(std::this_thread::get_id());
                    ProgramHandoff::markApplied(*ticket);
                }
                handoff.leaveAudio();
            }
            calls.fetch_add(1);
            std::this_thread::sleep_for(200us);
        }
    }

    ProgramHandoff& handoff;
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread thread;
};

TEST(ProgramHandoffTest, WithoutProcessingTheCallerAppliesAtOnce)
{
    ProgramHandoff handoff;
    ProgramHandoff::Ticket ticket;
    std::thread::id appliedOn;
    handoff.submit(ticket, 10s, [&](ProgramHandoff::Ticket&) { appliedOn = std::this_thread::get_id(); });
    EXPECT_EQ(appliedOn, std::this_thread::get_id());
    // Processing on, but no audio call yet: still at once.
    handoff.setProcessing(true);
    handoff.submit(ticket, 10s, [&](ProgramHandoff::Ticket&) { appliedOn = std::this_thread::get_id(); });
    EXPECT_EQ(appliedOn, std::this_thread::get_id());
}

TEST(ProgramHandoffTest, WhileTheAudioThreadCallsItAppliesTheChangeAtItsNextCall)
{
    ProgramHandoff handoff;
    handoff.setProcessing(true);
    AudioThread audio(handoff);
    audio.waitForCalls(3);
    for (int i = 0; i < 20; ++i) {
        ProgramHandoff::Ticket ticket;
        audio.appliedOn.store(std::thread::id());
        bool appliedHere = false;
        handoff.submit(ticket, 10s, [&](ProgramHandoff::Ticket&) { appliedHere = true; });
        EXPECT_FALSE(appliedHere);
        EXPECT_TRUE(ticket.applied.load()) << "submit returns only once the change is made";
        EXPECT_EQ(audio.appliedOn.load(), audio.id());
    }
}

TEST(ProgramHandoffTest, AnAudioThreadThatStoppedCallingIsNotWaitedFor)
{
    ProgramHandoff handoff;
    handoff.setProcessing(true);
    { AudioThread audio(handoff); audio.waitForCalls(3); }
    ProgramHandoff::Ticket ticket;
    bool refused = false;
    handoff.submit(ticket, 20ms, [&](ProgramHandoff::Ticket&) {
        // An audio call that comes now is turned away at once.
        std::thread late([&] { refused = !handoff.enterAudio(); });
        late.join();
    });
    EXPECT_TRUE(refused);
    // Afterwards the audio thread enters again.
    EXPECT_TRUE(handoff.enterAudio());
    handoff.leaveAudio();
}

TEST(ProgramHandoffTest, TheAudioThreadBetweenItsCallsAppliesAtOnce)
{
    ProgramHandoff handoff;
    handoff.setProcessing(true);
    ASSERT_TRUE(handoff.enterAudio());
    handoff.leaveAudio();
    ProgramHandoff::Ticket ticket;
    bool applied = false;
    // Waiting for itself, it would never return.
    handoff.submit(ticket, std::chrono::hours(1), [&](ProgramHandoff::Ticket&) { applied = true; });
    EXPECT_TRUE(applied);
}

TEST(ProgramHandoffTest, SuspendingWhileAChangeWaitsLetsTheCallerApplyIt)
{
    ProgramHandoff handoff;
    handoff.setProcessing(true);
    {
        // One call from a thread of its own, then silence: the host suspends.
        std::thread audio([&] {
            handoff.enterAudio();
            handoff.leaveAudio();
        });
        audio.join();
    }
    std::thread suspender([&] {
        std::this_thread::sleep_for(5ms);
        handoff.setProcessing(false);
    });
    ProgramHandoff::Ticket ticket;
    std::thread::id appliedOn;
    handoff.submit(ticket, std::chrono::hours(1), [&](ProgramHandoff::Ticket&) { appliedOn = std::this_thread::get_id(); });
    suspender.join();
    EXPECT_EQ(appliedOn, std::this_thread::get_id());
}

}  // namespace
