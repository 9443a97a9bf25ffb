// MIDI input through the built plug-in: the key map, velocities, controllers driven by the
// assignments file, and event lists no host should send.
#include "tests/integration/bank/BankHostTest.h"

#include <climits>
#include <cstddef>
#include <cstdio>
#include <filesystem>

#include "params/ParameterLayout.h"
#include "tests/support/Unprivileged.h"
#include "tools/host/PluginLibrary.h"

using namespace ostin;

namespace {

class MidiInputTest : public BankHostTest {
protected:
    // Init: seven equal voices, each sounding on its own output pair; no clock runs.
    void loadInit()
    {
        load();
        selectProgram(kInitProgram);
    }

    // The peak of each voice's own output after these events.
    std::vector<float> voicePeaks(int32_t frames = 4096)
    {
        const auto out = render(frames);
        std::vector<float> peaks;
        for (int v = 0; v < kVoiceCount; ++v)
            peaks.push_back(peak(out[2 * v + 2]));
        return peaks;
    }

    intptr_t sendEvents(VstEvents* events) { return host.dispatch(effProcessEvents, 0, 0, events); }

    static VstMidiEvent midiEvent(uint8_t status, uint8_t data1, uint8_t data2, int32_t byteSize = 32)
    {
        VstMidiEvent e{};
        e.type = kVstMidiType;
        e.byteSize = byteSize;
        e.midiData[0] = static_cast<char>(status);
        e.midiData[1] = static_cast<char>(data1);
        e.midiData[2] = static_cast<char>(data2);
        return e;
    }
};

TEST_F(MidiInputTest, SevenKeysPlayTheirVoicesOnAnyChannel)
{
    const int keys[7] = {60, 62, 64, 65, 67, 69, 71};
    for (int v = 0; v < kVoiceCount; ++v)
        for (int channel : {0, 9, 15}) {
            SCOPED_TRACE(testing::Message() << "key " << keys[v] << " channel " << channel);
            loadInit();
            host.queueMidi(0, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(keys[v]), 127);
            const std::vector<float> peaks = voicePeaks();
            for (int other = 0; other < kVoiceCount; ++other)
                EXPECT_EQ(peaks[other] > 0.0f, other == v) << "voice " << other;
        }
}

TEST_F(MidiInputTest, OtherNotesNoteOffsAndZeroVelocitiesPlayNothing)
{
    const struct {
        uint8_t status, note, velocity;
    } silent[] = {{0x90, 61, 127}, {0x90, 72, 127}, {0x90, 59, 127}, {0x90, 64, 0},
                  {0x80, 60, 127}, {0xA0, 60, 127}, {0xE0, 60, 127}, {0xB0, 60, 127}};
    for (const auto& m : silent) {
        loadInit();
        host.queueMidi(0, m.status, m.note, m.velocity);
        for (float p : voicePeaks())
            EXPECT_EQ(p, 0.0f) << int(m.status) << " " << int(m.note) << " " << int(m.velocity);
    }
}

// A velocity-0 note-on is not a note-off: a sounding voice rings on untouched.
TEST_F(MidiInputTest, ZeroVelocityLeavesASoundingVoiceAlone)
{
    loadInit();
    host.queueMidi(0, 0x90, 64, 127);
    const auto plain = render(8192);
    loadInit();
    host.queueMidi(0, 0x90, 64, 127);
    render(512);
    host.queueMidi(0, 0x90, 64, 0);
    const auto rest = render(8192 - 512);
    EXPECT_TRUE(std::equal(rest[6].begin(), rest[6].end(), plain[6].begin() + 512));
}

TEST_F(MidiInputTest, VelocityScalesTheVoiceByItsSquare)
{
    loadInit();
    host.queueMidi(0, 0x90, 60, 127);
    const float full = voicePeaks()[0];
    loadInit();
    host.queueMidi(0, 0x90, 60, 64);
    const float half = voicePeaks()[0];
    ASSERT_GT(full, 0.1f);
    EXPECT_NEAR(half / full, (64.0 / 127) * (64.0 / 127), 1e-4);
}

// A key played again while its voice sounds takes the new velocity from that block on, as if
// the first note had had it too (Init's voices do not modulate one another).
TEST_F(MidiInputTest, RetriggeredVoiceTakesTheNewVelocityAtOnce)
{
    const auto retriggered = [&](uint8_t firstVelocity) {
        loadInit();
        host.queueMidi(0, 0x90, 64, firstVelocity);
        render(512);
        host.queueMidi(0, 0x90, 64, 64);
        return render(4096)[6];
    };
    const std::vector<float> fromLoud = retriggered(127);
    const std::vector<float> fromSame = retriggered(64);
    ASSERT_GT(peak(fromSame), 0.01f);
    EXPECT_TRUE(std::equal(fromLoud.begin(), fromLoud.end(), fromSame.begin()));
}

TEST_F(MidiInputTest, ControllerDrivesEveryParameterAssignedToIt)
{
    writeAssignments("168 7\n177 7\n175 74\n");
    loadInit();
    host.queueMidi(0, 0xB3, 7, 127);
    host.process(64);
    EXPECT_EQ(host.getParameter(kMasterLevel), 1.0f);
    EXPECT_EQ(host.getParameter(kFxLevel), 1.0f);
    host.queueMidi(0, 0xB0, 7, 0);
    host.queueMidi(0, 0xB0, 74, 127);
    host.process(64);
    EXPECT_EQ(host.getParameter(kMasterLevel), 0.0f);
    EXPECT_EQ(host.getParameter(kFxLevel), 0.0f);
    EXPECT_EQ(host.getParameter(kFilterFrequency), 1.0f);
    // Controllers change parameters without telling the host.
    EXPECT_TRUE(host.automation().empty());
}

// 123 (all notes off) and 126 are channel-mode messages, never parameter controls, even
// when a hand-edited file names them.
TEST_F(MidiInputTest, ModeControllersAndBrokenDataBytesAreNeverApplied)
{
    writeAssignments("176 123\n176 126\n176 5\n");
    loadInit();
    const float width = host.getParameter(kFilterWidth);
    host.queueMidi(0, 0xB0, 123, 127);
    host.queueMidi(0, 0xB0, 126, 127);
    host.queueMidi(0, 0xB0, 5 + 128, 127);
    host.process(64);
    EXPECT_EQ(host.getParameter(kFilterWidth), width);
    // A value byte above 127 still lands inside 0..1.
    host.queueMidi(0, 0xB0, 5, 200);
    host.process(64);
    EXPECT_EQ(host.getParameter(kFilterWidth), 1.0f);
}

TEST_F(MidiInputTest, MissingOrDamagedAssignmentsFileLeavesControllersUnassigned)
{
    for (const char* text : {"", "garbage\n\n1 2 3 x\n", "-1 7\n999 7\n176 -1\n176 300\n"}) {
        writeAssignments(text);
        loadInit();
        const float width = host.getParameter(kFilterWidth);
        for (int c = 0; c < 128; ++c)
            host.queueMidi(0, 0xB0, static_cast<uint8_t>(c), 0);
        host.process(64);
        EXPECT_EQ(host.getParameter(kFilterWidth), width) << text;
    }
}

// A settings folder this user may read but not write (a shared or managed configuration) still
// drives its controllers: a folder of the user's own made read-only, and one another account owns.
TEST_F(MidiInputTest, ReadOnlySettingsFolderStillDrivesItsControllers)
{
    namespace fs = std::filesystem;
    struct Folder {
        const char* name;
        bool own;
        fs::perms mode;
    };
    const Folder folders[] = {{"own folder, mode 555", true, fs::perms(0555)},
                              {"another account's folder, mode 755", false, fs::perms(0755)}};
    for (const Folder& folder : folders) {
        SCOPED_TRACE(folder.name);
        if (!folder.own && !unprivileged::isRoot()) {
            std::printf("skipped as this account: %s\n", folder.name);
            continue;
        }
        writeAssignments("175 74\n168 7\n");
        const fs::path settings = config.path() / "Brightmoor";
        fs::permissions(config.path(), fs::perms(0755));
        fs::permissions(settings / "Ostin MIDI Assignments.txt", fs::perms(0644));
        if (folder.own) {
            ASSERT_TRUE(unprivileged::giveToChild(settings));
        }
        fs::permissions(settings, folder.mode);
        // Loaded here, so the child finds the binary in memory even where the build folder is
        // closed to its account; only the settings folder is met as that account.
        PluginLibrary preloaded;
        ASSERT_TRUE(preloaded.load(OSTIN_PLUGIN_PATH)) << preloaded.error();
        const std::string answer = unprivileged::run([]() -> std::string {
            TestHost user;
            if (!user.load(OSTIN_PLUGIN_PATH))
                return "not loaded: " + user.error();
            user.open();
            for (uint8_t value : {0, 127}) {
                user.queueMidi(0, 0xB0, 74, value);
                user.queueMidi(0, 0xB0, 7, value);
                user.process(64);
                const float expected = value / 127.0f;
                if (user.getParameter(kFilterFrequency) != expected || user.getParameter(kMasterLevel) != expected)
                    return "the controllers are not assigned";
            }
            return "";
        });
        EXPECT_EQ(answer, "");
        fs::permissions(settings, fs::perms(0755));
    }
}

// Event lists come from outside: none of these may be read past its end or play anything.
TEST_F(MidiInputTest, MalformedEventListsAreSkippedSafely)
{
    loadInit();
    VstMidiEvent shortEvent = midiEvent(0x90, 60, 127, 8);
    VstMidiEvent sysexTyped = midiEvent(0x90, 62, 127);
    sysexTyped.type = kVstSysExType;
    VstMidiEvent unknownType = midiEvent(0x90, 64, 127);
    unknownType.type = 99;
    VstMidiEvent good = midiEvent(0x90, 71, 127);

    struct List {
        int32_t numEvents;
        intptr_t reserved;
        VstEvent* events[6];
    };
    List list{5, 0, {nullptr, reinterpret_cast<VstEvent*>(&shortEvent), reinterpret_cast<VstEvent*>(&sysexTyped),
                     reinterpret_cast<VstEvent*>(&unknownType), reinterpret_cast<VstEvent*>(&good), nullptr}};
    EXPECT_EQ(sendEvents(reinterpret_cast<VstEvents*>(&list)), 1);
    // The entry refuses what it can tell is no list; the rest reaches the effect.
    sendEvents(nullptr);
    for (int32_t count : {0, -1, INT_MIN}) {
        list.numEvents = count;
        sendEvents(reinterpret_cast<VstEvents*>(&list));
    }
    const std::vector<float> peaks = voicePeaks();
    for (int v = 0; v < kVoiceCount; ++v)
        EXPECT_EQ(peaks[v] > 0.0f, v == 6) << "voice " << v;
}

// A count far beyond any real list is read only as far as the longest list a host sends.
TEST_F(MidiInputTest, HugeEventCountStopsAtTheLongestRealList)
{
    loadInit();
    constexpr size_t kLongest = 4096;
    std::vector<uint8_t> memory(sizeof(VstEvents) + kLongest * sizeof(VstEvent*), 0);
    auto* events = reinterpret_cast<VstEvents*>(memory.data());
    VstMidiEvent key = midiEvent(0x90, 67, 127);
    // Hosts allocate past the declared two entries; so does this list.
    VstEvent* keyEvent = reinterpret_cast<VstEvent*>(&key);
    std::memcpy(memory.data() + offsetof(VstEvents, events) + (kLongest - 1) * sizeof(VstEvent*), &keyEvent,
                sizeof keyEvent);
    events->numEvents = INT_MAX;
    EXPECT_EQ(sendEvents(events), 1);
    EXPECT_GT(voicePeaks()[4], 0.0f);
}

}  // namespace
