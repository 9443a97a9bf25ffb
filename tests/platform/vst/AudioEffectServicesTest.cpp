// Calls the effect makes to its host: automation, edit gestures, MIDI, time information.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/vst/ProbeEffect.h"

namespace {

// Runs a ProbeEffect against a stand-alone host callback that logs its arguments in hostCalls, so
// a test can compare what the effect sent with what it was asked to send. The log, the canned time
// answer and the watched probe are globals because recordingHost is a plain function; the fixture
// resets them before its tests. The last test skips the fixture and passes a null callback to
// check how the same services answer without a host.
struct HostCall {
    int32_t opcode;
    int32_t index;
    intptr_t value;
    void* ptr;
    float opt;
};

std::vector<HostCall> hostCalls;
VstTimeInfo hostTime = {};
intptr_t timeAnswer = 0;
ProbeEffect* watched = nullptr;
// Holds the probe's call count as seen from inside the automate callback; -1 means that callback
// has not run.
int32_t parameterCallsAtAutomate = -1;

intptr_t VSTCALLBACK recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    hostCalls.push_back({opcode, index, value, ptr, opt});
    if (opcode == audioMasterAutomate && watched != nullptr)
        parameterCallsAtAutomate = watched->calls;
    if (opcode == audioMasterGetTime)
        return timeAnswer;
    if (opcode == audioMasterProcessEvents || opcode == audioMasterCanDo)
        return 1;
    return 0;
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The probe member is constructed before SetUp runs, so clearing here also drops anything
        // its constructor sent to the host.
        hostCalls.clear();
        timeAnswer = 0;
        watched = &probe;
        parameterCallsAtAutomate = -1;
    }
    void TearDown() override { watched = nullptr; }
    ProbeEffect probe{recordingHost};
};

TEST_F(ServicesTest, AutomationSetsTheParameterBeforeTellingTheHost)
{
    probe.setParameterAutomated(5, 0.3f);
    EXPECT_EQ(probe.lastIndex, 5);
    EXPECT_EQ(probe.lastValue, 0.3f);
    ASSERT_EQ(hostCalls.size(), 1u);
    EXPECT_EQ(hostCalls[0].opcode, audioMasterAutomate);
    EXPECT_EQ(hostCalls[0].index, 5);
    EXPECT_EQ(hostCalls[0].opt, 0.3f);
    // The count was already 1 when the host heard of the change, which proves the order; checking
    // lastValue afterwards could not.
    EXPECT_EQ(parameterCallsAtAutomate, 1);
}

TEST_F(ServicesTest, EditGesturesCarryTheParameterIndex)
{
    probe.beginEdit(7);
    probe.endEdit(7);
    ASSERT_EQ(hostCalls.size(), 2u);
    EXPECT_EQ(hostCalls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(hostCalls[1].opcode, audioMasterEndEdit);
    EXPECT_EQ(hostCalls[0].index, 7);
    EXPECT_EQ(hostCalls[1].index, 7);
}

TEST_F(ServicesTest, WantEventsAsksForMidiWithTheFilter)
{
    probe.wantEvents(1);
    ASSERT_EQ(hostCalls.size(), 1u);
    EXPECT_EQ(hostCalls[0].opcode, audioMasterWantMidi);
    EXPECT_EQ(hostCalls[0].value, 1);
}

TEST_F(ServicesTest, TimeInfoIsTheHostsRecordOrNull)
{
    EXPECT_EQ(probe.getTimeInfo(0x602), nullptr);
    timeAnswer = reinterpret_cast<intptr_t>(&hostTime);
    EXPECT_EQ(probe.getTimeInfo(0x602), &hostTime);
    EXPECT_EQ(hostCalls.back().opcode, audioMasterGetTime);
    EXPECT_EQ(hostCalls.back().value, 0x602);
}

TEST_F(ServicesTest, EventsGoToTheHostUnchanged)
{
    VstEvents events = {};
    EXPECT_TRUE(probe.sendVstEventsToHost(&events));
    EXPECT_EQ(hostCalls.back().opcode, audioMasterProcessEvents);
    EXPECT_EQ(hostCalls.back().ptr, &events);
    EXPECT_FALSE(probe.sendVstEventsToHost(nullptr));
    // The size is still 1 from the first send, so the null list was refused before reaching the
    // callback.
    EXPECT_EQ(hostCalls.size(), 1u);
}

TEST(ServicesWithoutHost, EveryServiceIsANoOp)
{
    ProbeEffect lonely(nullptr);
    lonely.setParameterAutomated(1, 0.5f);
    lonely.beginEdit(1);
    lonely.wantEvents();
    EXPECT_EQ(lonely.getTimeInfo(0), nullptr);
    EXPECT_EQ(lonely.canHostDo("sendVstEvents"), 0);
    // Without a host the parameter is still set; what falls away is the notification.
    EXPECT_EQ(lonely.lastValue, 0.5f);
}

}  // namespace
