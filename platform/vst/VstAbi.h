// The VST 2.4 binary interface: records, opcodes, flags and limits as hosts use them.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// 32-bit Windows has several calling conventions, and caller and callee must agree on who cleans
// the stack, so cdecl is spelled out. The macro is empty elsewhere because the platform's default
// C convention applies.
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

// Four-character code, first character in the most significant byte.
constexpr int32_t vstFourCC(char a, char b, char c, char d)
{
    // Each character goes through unsigned char first, since a byte above 0x7F in a signed char
    // would sign-extend and overwrite the higher bytes. The shifts are done unsigned so that the
    // top byte may reach the sign bit. For example 'V', 's', 't', 'P' gives 0x56737450.
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

constexpr int32_t kEffectMagic = vstFourCC('V', 's', 't', 'P');

// Declared ahead because the function types below take an AEffect pointer, while the record itself
// stores pointers of those types.
struct AEffect;

extern "C" {
// One entry point serves every host request: the opcode decides what index, value, ptr and opt
// mean. The result is pointer-sized because some answers are addresses, such as the time record
// for audioMasterGetTime.
typedef intptr_t(VSTCALLBACK* audioMasterCallback)(AEffect* effect, int32_t opcode, int32_t index,
                                                   intptr_t value, void* ptr, float opt);
typedef intptr_t(VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, int32_t opcode, int32_t index,
                                                     intptr_t value, void* ptr, float opt);
typedef void(VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                              int32_t sampleFrames);
typedef void(VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs,
                                                    double** outputs, int32_t sampleFrames);
typedef void(VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, int32_t index, float parameter);
typedef float(VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, int32_t index);
typedef AEffect*(VSTCALLBACK* VstPluginMainProc)(audioMasterCallback host);
}

// The record shared between plug-in and host. Field order and types are the contract, so adding,
// removing or reordering a field breaks hosts; the asserts at the end of the file stop the build
// if an offset moves. Function pointers here must keep the VSTCALLBACK convention.
struct AEffect {
    int32_t magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;  // deprecated accumulating process
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    intptr_t resvd1;  // reserved for the host
    intptr_t resvd2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object;  // the plug-in's own object
    void* user;
    int32_t uniqueID;
    int32_t version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Fills the record up to its fixed size: 136 + 56 = 192 bytes on 64-bit targets and 88 + 56 =
    // 144 on 32-bit ones.
    char future[56];
};

// The generic form of an event. Its first four fields match those of VstMidiEvent, so read type
// before casting the pointer. The 16 data bytes cover the same space as noteLength to reserved2
// there.
struct VstEvent {
    int32_t type;
    int32_t byteSize;
    // Position of the event in sample frames from the start of the block it belongs to.
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};

// A variable-length record: loop up to numEvents, not to the declared array size, and don't copy
// it by sizeof. With five events on a 64-bit target it takes 16 + 5 * 8 = 56 bytes, while sizeof
// gives 32.
struct VstEvents {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[2];  // hosts allocate numEvents entries
};

// The MIDI reading of a VstEvent whose type is kVstMidiType. It has the same 32-byte size, so one
// pointer array can hold both kinds.
struct VstMidiEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    // Raw MIDI bytes, status first. Where char is signed, a note-on status of 0x90 reads as -112,
    // so convert to unsigned char before comparing or masking.
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// Transport snapshot. Several fields mean something only when their bit in flags is set, so test
// for instance kVstTempoValid before using tempo. Eight doubles and six 32-bit integers make 88
// bytes without padding.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    int32_t samplesToNextClock;
    int32_t flags;
};

struct VstPinProperties {
    char label[64];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[8];
    char future[48];
};

// The order is top, left, bottom, right, so positional initialisers written as left, top, right,
// bottom would swap the axes. Width is right - left, and the 16-bit fields limit each coordinate
// to 32767.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// Bits combined in AEffect::flags. A synth with an editor and replacing processing has 1 + 16 +
// 256 = 273.
enum VstAEffectFlags : int32_t {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Values for the type field of an event, which tells how the rest of the record is to be read.
enum VstEventTypes : int32_t { kVstMidiType = 1, kVstSysExType = 6 };
enum VstMidiEventFlags : int32_t { kVstMidiEventIsRealtime = 1 };

// Bits 0 to 3 describe the transport state, while bits 8 to 15 tell which groups of VstTimeInfo
// fields are filled in. Playing with a known tempo is 2 + 1024 = 1026.
enum VstTimeInfoFlags : int32_t {
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

enum VstPinPropertiesFlags : int32_t {
    kVstPinIsActive = 1,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

enum VstPlugCategory : int32_t {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
};

// Nominal text limits; a call never writes past its limit. Parameter strings carry up to
// kVstMaxParamStrLen characters plus a terminator; every other limit is a buffer size in
// bytes, terminator included.
enum VstStringLimits : int32_t {
    kVstMaxProgNameLen = 24,
    // The one limit here that leaves out the terminator; size buffers with kVstParamTextBytes
    // instead.
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
};
// Eight characters plus the terminator make 9 bytes. Passing kVstMaxParamStrLen as the capacity to
// copyVstText would cut the text to seven characters.
constexpr int32_t kVstParamTextBytes = kVstMaxParamStrLen + 1;

// Host → plug-in dispatcher opcodes.
enum VstDispatcherOpcodes : int32_t {
    // The numbers are what crosses the interface, so each is written out. The list has gaps, such
    // as 9 and 16 to 18, and an implicit value after a gap would name the wrong request.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    // A nonzero value switches processing on and zero switches it off.
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    // The plug-in stores the address of its data through ptr and returns the size in bytes. The
    // host doesn't free that memory, so it has to outlive the call.
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// Plug-in → host callback opcodes.
enum VstHostOpcodes : int32_t {
    // A separate numbering from the dispatcher's: 8 is effGetParamName towards the plug-in but
    // audioMasterProcessEvents towards the host, so the two enums must not be mixed.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    // The answer is a VstTimeInfo address carried in the return value, and it can be null.
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
    // Begin and end bracket the automate calls of one user gesture on a parameter, so each begin
    // needs its matching end.
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

constexpr int32_t kVstVersion = 2400;

// Layout checks: hosts read these records by fixed offsets on both targets.
constexpr bool kVst64 = sizeof(void*) == 8;
// Picks the expected number for the current target: vstOffset(192, 144) is 192 with 8-byte
// pointers and 144 with 4-byte ones.
constexpr std::size_t vstOffset(std::size_t on64, std::size_t on32) { return kVst64 ? on64 : on32; }

// Without this, any other pointer size would be checked against the 32-bit column.
static_assert(sizeof(void*) == 8 || sizeof(void*) == 4, "32- or 64-bit targets only");
static_assert(sizeof(AEffect) == vstOffset(192, 144), "AEffect size");
static_assert(offsetof(AEffect, magic) == 0, "AEffect layout");
// The 4-byte magic is followed by 4 bytes of padding on 64-bit targets, because the pointer needs
// 8-byte alignment.
static_assert(offsetof(AEffect, dispatcher) == vstOffset(8, 4), "AEffect layout");
static_assert(offsetof(AEffect, process) == vstOffset(16, 8), "AEffect layout");
static_assert(offsetof(AEffect, setParameter) == vstOffset(24, 12), "AEffect layout");
static_assert(offsetof(AEffect, getParameter) == vstOffset(32, 16), "AEffect layout");
static_assert(offsetof(AEffect, numPrograms) == vstOffset(40, 20), "AEffect layout");
static_assert(offsetof(AEffect, numParams) == vstOffset(44, 24), "AEffect layout");
static_assert(offsetof(AEffect, numInputs) == vstOffset(48, 28), "AEffect layout");
static_assert(offsetof(AEffect, numOutputs) == vstOffset(52, 32), "AEffect layout");
static_assert(offsetof(AEffect, flags) == vstOffset(56, 36), "AEffect layout");
// The same alignment gap appears here: flags ends at 60 and the next pointer-sized field starts at
// 64. On 32-bit targets it follows directly at 40.
static_assert(offsetof(AEffect, resvd1) == vstOffset(64, 40), "AEffect layout");
static_assert(offsetof(AEffect, resvd2) == vstOffset(72, 44), "AEffect layout");
static_assert(offsetof(AEffect, initialDelay) == vstOffset(80, 48), "AEffect layout");
static_assert(offsetof(AEffect, realQualities) == vstOffset(84, 52), "AEffect layout");
static_assert(offsetof(AEffect, offQualities) == vstOffset(88, 56), "AEffect layout");
static_assert(offsetof(AEffect, ioRatio) == vstOffset(92, 60), "AEffect layout");
static_assert(offsetof(AEffect, object) == vstOffset(96, 64), "AEffect layout");
static_assert(offsetof(AEffect, user) == vstOffset(104, 68), "AEffect layout");
static_assert(offsetof(AEffect, uniqueID) == vstOffset(112, 72), "AEffect layout");
static_assert(offsetof(AEffect, version) == vstOffset(116, 76), "AEffect layout");
static_assert(offsetof(AEffect, processReplacing) == vstOffset(120, 80), "AEffect layout");
static_assert(offsetof(AEffect, processDoubleReplacing) == vstOffset(128, 84), "AEffect layout");
static_assert(offsetof(AEffect, future) == vstOffset(136, 88), "AEffect layout");

static_assert(offsetof(VstEvents, numEvents) == 0, "VstEvents layout");
static_assert(offsetof(VstEvents, reserved) == vstOffset(8, 4), "VstEvents layout");
static_assert(offsetof(VstEvents, events) == vstOffset(16, 8), "VstEvents layout");

// Event sizes are equal and hold no pointers, so one number serves both targets.
static_assert(sizeof(VstEvent) == 32, "VstEvent size");
static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent size");
static_assert(offsetof(VstMidiEvent, deltaFrames) == 8, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, noteLength) == 16, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, noteOffset) == 20, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, midiData) == 24, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, detune) == 28, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, noteOffVelocity) == 29, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, reserved2) == 31, "VstMidiEvent layout");

// No pointers here either, hence single offsets.
static_assert(sizeof(VstTimeInfo) == 88, "VstTimeInfo size");
static_assert(offsetof(VstTimeInfo, ppqPos) == 24, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, tempo) == 32, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, cycleEndPos) == 56, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, timeSigDenominator) == 68, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, smpteOffset) == 72, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, samplesToNextClock) == 80, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, flags) == 84, "VstTimeInfo layout");

static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties size");
static_assert(offsetof(VstPinProperties, flags) == 64, "VstPinProperties layout");
static_assert(offsetof(VstPinProperties, arrangementType) == 68, "VstPinProperties layout");
static_assert(offsetof(VstPinProperties, shortLabel) == 72, "VstPinProperties layout");
static_assert(offsetof(VstPinProperties, future) == 80, "VstPinProperties layout");

static_assert(sizeof(ERect) == 8, "ERect size");
