// Fuzzes the effect's entry points for outside data: chunks of both sizes, event lists,
// parameter values, host time and the assignments file; every render must stay finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Ostin.h"

namespace {

// Turns one fuzz input into a fresh effect, one kind of outside data and eight rendered blocks,
// and traps on the first sample that is not finite. The first byte picks the target and whether
// the host time is wild, and Bytes feeds what follows to the matching function. The effect sees
// time through the host callback, which hands out the shared hostTime, so changing that global
// changes what the next block is told. LLVMFuzzerInitialize has to run first, because it sets the
// settings path the runs use.
constexpr int32_t kBlock = 256;
constexpr size_t kProgramBytes = 836;
// Exactly 43 program chunks: 43 x 836 = 35948.
constexpr size_t kBankBytes = 35948;

// Reads the input front to back; past its end every read gives zeros.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    template <typename T>
    T take()
    {
        T value{};
        // at_ never passes size_, so the subtraction cannot wrap. A double taken with three bytes
        // left gets those three and five zero bytes.
        const size_t n = std::min(sizeof value, size_ - at_);
        std::memcpy(&value, data_ + at_, n);
        at_ += n;
        return value;
    }
    // Repeats what is left until length is filled: with a, b, c remaining, length 8 gives
    // abcabcab. at_ stays where it is, so a later take reads these same bytes again.
    std::vector<uint8_t> rest(size_t length)
    {
        std::vector<uint8_t> out(length, 0);
        for (size_t i = 0; i < length && size_ > at_; ++i)
            out[i] = data_[at_ + i % (size_ - at_)];
        return out;
    }
    bool empty() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

VstTimeInfo hostTime;

intptr_t VSTCALLBACK host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode) {
    case 1: return 2400;                                     // audioMasterVersion
    case 7: return reinterpret_cast<intptr_t>(&hostTime);   // audioMasterGetTime
    default: return 0;
    }
}

std::string settingsFile;

void render(Ostin& effect, int blocks)
{
    static std::vector<float> channels[16];
    static float* outputs[16];
    for (int c = 0; c < 16; ++c) {
        channels[c].assign(kBlock, 0.0f);
        outputs[c] = channels[c].data();
    }
    for (int b = 0; b < blocks; ++b) {
        // Advances the position by one block in quarter notes: at 120 bpm, 256 x 120 / 60 / 44100
        // is about 0.0116. Without this all eight blocks would report the same position.
        hostTime.ppqPos += kBlock * hostTime.tempo / 60.0 / 44100.0;
        effect.processReplacing(nullptr, outputs, kBlock);
        for (const auto& channel : channels)
            for (float x : channel)
                if (!std::isfinite(x))
                    __builtin_trap();
    }
}

void fuzzChunk(Ostin& effect, Bytes& in, bool preset)
{
    std::vector<uint8_t> chunk = in.rest(preset ? kProgramBytes : kBankBytes);
    // The true size, one byte short, or zero; the buffer behind the pointer keeps its full length
    // in all three cases.
    const int32_t sizes[] = {static_cast<int32_t>(chunk.size()), static_cast<int32_t>(chunk.size()) - 1, 0};
    effect.setChunk(chunk.data(), sizes[in.take<uint8_t>() % 3], preset);
    void* data = nullptr;
    effect.getChunk(&data, preset);
    char name[64];
    effect.getProgramName(name);
    effect.setProgram(in.take<uint8_t>() % 50);
}

// Events of any type and size, null entries, and counts that lie about the list.
void fuzzEvents(Ostin& effect, Bytes& in)
{
    const size_t count = in.take<uint8_t>() % 64;
    std::vector<VstMidiEvent> events(count);
    std::vector<uint8_t> list(sizeof(VstEvents) + count * sizeof(VstEvent*), 0);
    for (size_t i = 0; i < count; ++i) {
        VstMidiEvent& e = events[i];
        e.type = in.take<uint8_t>() % 8;
        e.byteSize = in.take<int8_t>();
        e.deltaFrames = in.take<int32_t>();
        for (char& byte : e.midiData)
            byte = in.take<char>();
        VstEvent* entry = in.take<uint8_t>() % 16 == 0 ? nullptr : reinterpret_cast<VstEvent*>(&e);
        std::memcpy(list.data() + offsetof(VstEvents, events) + i * sizeof entry, &entry, sizeof entry);
    }
    auto* header = reinterpret_cast<VstEvents*>(list.data());
    const int8_t lie = in.take<int8_t>();
    // A lie from -128 to -101 becomes a negative count. Otherwise the count is the true one, so
    // the list is not announced as longer than it is.
    header->numEvents = lie < -100 ? lie : static_cast<int32_t>(count);
    effect.processEvents(header);
}

void fuzzParameters(Ostin& effect, Bytes& in)
{
    // The remainder keeps its sign, so indices run from -199 to 199, and the float can be any bit
    // pattern, NaN included.
    for (int i = 0; i < 32 && !in.empty(); ++i) {
        // Mostly real indices, some on either side of the table.
        const int32_t index = in.take<int16_t>() % 200;
        effect.setParameter(index, in.take<float>());
        effect.getParameter(index);
    }
}

// The file is read when an effect is built; controllers then drive what it assigned.
std::unique_ptr<Ostin> fuzzAssignmentsFile(Bytes& in)
{
    const std::vector<uint8_t> text = in.rest(in.take<uint8_t>() * 4u);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the effect below is built and reads it.
    std::ofstream(settingsFile, std::ios::binary).write(reinterpret_cast<const char*>(text.data()),
                                                          static_cast<std::streamsize>(text.size()));
    auto effect = std::make_unique<Ostin>(&host);
    for (int c = 0; c < 128; ++c) {
        VstMidiEvent e{};
        e.type = kVstMidiType;
        e.byteSize = sizeof e;
        e.midiData[0] = static_cast<char>(0xB0);
        e.midiData[1] = static_cast<char>(c);
        e.midiData[2] = static_cast<char>(in.take<uint8_t>());
        VstEvents one{};
        one.numEvents = 1;
        one.events[0] = reinterpret_cast<VstEvent*>(&e);
        effect->processEvents(&one);
    }
    return effect;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string folder = (std::filesystem::temp_directory_path() / "ostin-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place. A folder per process keeps parallel fuzzers from
    // overwriting each other's settings file.
    if (::mkdtemp(folder.data()) == nullptr)
        std::abort();
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    std::filesystem::create_directories(folder + "/Brightmoor");
    settingsFile = folder + "/Brightmoor/Ostin MIDI Assignments.txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    hostTime = VstTimeInfo{};
    hostTime.sampleRate = 44100.0;
    hostTime.tempo = 120.0;
    hostTime.timeSigNumerator = 4;
    hostTime.timeSigDenominator = 4;
    hostTime.flags = 0x602 | 0x2000;
    // The settings file and hostTime outlive a run; resetting both keeps one input's result from
    // depending on the input before it.
    std::remove(settingsFile.c_str());

    // One byte makes two choices: 0x84 has the top bit set, so the host time is fuzzed, and 132 %
    // 5 = 2 sends events.
    const uint8_t selector = in.take<uint8_t>();
    // The host's time information is outside data too: any tempo, position and signature.
    if ((selector & 0x80) != 0) {
        hostTime.tempo = in.take<double>();
        hostTime.ppqPos = in.take<double>();
        hostTime.timeSigDenominator = in.take<int32_t>();
        hostTime.flags = in.take<int32_t>();
    }
    std::unique_ptr<Ostin> effect = selector % 5 == 4 ? fuzzAssignmentsFile(in) : std::make_unique<Ostin>(&host);
    effect->setSampleRate(44100.0f);
    effect->resume();
    switch (selector % 5) {
    case 0: fuzzChunk(*effect, in, true); break;
    case 1: fuzzChunk(*effect, in, false); break;
    case 2: fuzzEvents(*effect, in); break;
    case 3: fuzzParameters(*effect, in); break;
    default: break;
    }
    render(*effect, 8);
    effect->suspend();
    return 0;
}
