// Ostin: the effect object a host talks to; owns the parameters and the whole engine.
#pragma once

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "core/HostMidiEvents.h"
#include "core/MidiOutput.h"
#include "core/ModulationBuses.h"
#include "core/NeuronNetwork.h"
#include "core/OstinEditorLink.h"
#include "core/OstinProgram.h"
#include "core/ProgramHandoff.h"
#include "core/Relaxed.h"
#include "core/SequencerClock.h"
#include "core/StereoFxDelay.h"
#include "dsp/bmsp_smoother_lag_processor.h"
#include "dsp/ostin_voice.h"
#include "dsp/ostin_voice_lanes.h"
#include "params/MidiAssignmentTable.h"
#include "params/OstinParameterManager.h"
#include "platform/vst/AudioEffectX.h"

class Ostin : public AudioEffectX {
public:
    static constexpr int kVoices = 7;
    static constexpr int kPrograms = 43;
    static constexpr int kSubBlock = 16;  // glides, coefficients and level smoothers step per sub-block
    static constexpr uint32_t kResetVoice = 1u << 31;

    explicit Ostin(audioMasterCallback host);
    ~Ostin() override;

    // The engine holds SSE values, which need 16-byte alignment; the 32-bit Windows runtime's
    // plain allocation gives only 8 (where the compiler expects 16), so ask for it explicitly.
    static void* operator new(std::size_t size) { return ::operator new(size, std::align_val_t{alignof(Ostin)}); }
    static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept
    {
        return ::operator new(size, std::align_val_t{alignof(Ostin)}, tag);
    }
    static void operator delete(void* p) noexcept { ::operator delete(p, std::align_val_t{alignof(Ostin)}); }

    // Host-facing operations, in the order of the base's slots.
    void suspend() override;                     // any thread, processing off: silences the engine
    void resume() override;                      // any thread: asks the host for MIDI
    void setSampleRate(float rate) override;     // any thread, processing off
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;  // audio thread
    void setParameter(int32_t index, float value) override;  // any thread
    float getParameter(int32_t index) override;              // any thread
    // Any thread outside processEvents and processReplacing: returns once the change is made.
    void setProgram(int32_t program) override;
    int32_t getProgram() override;                            // any thread
    void setProgramName(const char* name) override;           // any thread
    void getProgramName(char* name) override;                 // any thread
    void getParameterLabel(int32_t index, char* label) override;    // any thread
    void getParameterDisplay(int32_t index, char* text) override;   // any thread
    void getParameterName(int32_t index, char* text) override;      // any thread: the short name
    int32_t getChunk(void** data, bool isPreset) override;  // any thread: a copy, valid until the next call
    // Any thread outside processEvents and processReplacing: returns once the restore is made.
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;  // any thread
    bool getOutputProperties(int32_t index, VstPinProperties* properties) override;    // any thread
    int32_t getNumMidiInputChannels() override;   // any thread
    int32_t getNumMidiOutputChannels() override;  // any thread
    int32_t processEvents(VstEvents* events) override;  // audio thread
    bool getEffectName(char* name) override;      // any thread
    bool getVendorString(char* text) override;    // any thread
    bool getProductString(char* text) override;   // any thread
    int32_t getVendorVersion() override;          // any thread
    int32_t canDo(const char* text) override;     // any thread
    VstPlugCategory getPlugCategory() override;   // any thread

    // Editor thread: the plain value of a parameter, 0 without a manager.
    float getPlainValue(int32_t index);
    // Any thread: the effect's parameter manager (may be null).
    OstinParameterManager* getParameterManager() { return parameters.get(); }

    // Editor thread: voice clipboard; the mixer block of the voice is not copied.
    void copyVoice(int voice);
    // Editor thread: applies the clipboard to a voice and reports each value to the host.
    void pasteVoice(int voice);

    // Any thread: the network's connections, kept in the current program too.
    // The voices render in eight lanes where the processor has AVX2, else in two groups of
    // four, and the FX takes its AVX2 run; the output is the same to the bit. Tests and
    // benchmarks may ask for the narrow forms.
    void useWideLanes(bool wide);
    bool usesWideLanes() const { return wideLanes; }

    // Audio thread: whether the last sub-block took the quiet path (nothing sounding, the FX
    // and the buses at rest: exact zeros at almost no cost).
    bool renderedQuietly() const { return quietSubBlock; }
    // A block in which the whole engine rests is skipped in one step; tests may ask for it
    // sub-block by sub-block, which leaves the same state and output.
    void useRestingBlocks(bool resting) { restingBlocks = resting; }

    bool isConnected(int from, int to) const;
    void toggleConnection(int from, int to);
    void clearConnections(bool clearProgram);

    // Editor thread: arms a parameter for controller learn; the armed one again forgets its
    // controllers.
    void startMidiLearn(int32_t index);

    // Editor thread: the editor that shows the engine's state, or null.
    void setEditorLink(OstinEditorLink* link) { editorLink = link; }

private:
    bool isParameterIndex(int32_t index) const;

    // Construction.
    void configureEngine();
    void loadFactoryBank();
    void loadMidiAssignmentTable();

    // Render loop.
    void readBlockValues();
    void setupClock(int32_t rate);
    float delayTimeMs(int side, bool synced) const;
    bool restsThroughBlock(int32_t frames, float leftMs, float rightMs, float filterFrequency, float filterWidth) const;
    bool smoothersRest() const;
    bool noVoiceSounds() const;
    void restBlock(float** outputs, int32_t frames);
    void startSubBlock(float leftMs, float rightMs, float filterFrequency, float filterWidth);
    void stepSmoother(int n, bmsp_smoother_lag_processor& smoother, float target);
    uint32_t enabledVoices() const;
    void findSoundingVoices();
    void renderSubBlock(float** outputs, int32_t start, int32_t end);
    bool runSequencer(int32_t start, int32_t end);
    bool runSequencerFrom(int32_t j, int32_t start, int32_t end);
    bool clockTick(int32_t j, int sample);
    void prepareVoices(int32_t count);
    uint32_t prepareVoice(int i, uint32_t triggers, int32_t count);
    // The voice's run of samples from .. to - 1; returns the samples at which it sounds. Inline:
    // a sub-block without a trigger, the usual case, is one run. With the eight lanes the
    // processor has AVX2, and the envelopes' lines are written with it.
    uint32_t prepareRun(int i, int32_t from, int32_t to)
    {
        VoiceRun& run = voiceRuns[i];
        float* const amplitude = run.amplitude + from;
        float* const pitchHz = run.pitchHz + from;
        float* const level = run.level + from;
        const int made = wideLanes && voices[i].prepareRunWide(amplitude, pitchHz, level, to - from)
                             ? to - from
                             : voices[i].prepare(amplitude, pitchHz, level, to - from);
        return ((1u << made) - 1u) << from;
    }
    // Which groups of lanes render the sub-block: bit g for voices 4g .. 4g + 3.
    unsigned groupsSounding() const;
    // envelopes: the amplitude and pitch runs too (the eight-lane loop moves them itself).
    void runsIntoLanes(int g, bool triggered, bool envelopes);
    static bool sameBits(bmsp_f4 a, bmsp_f4 b);
    void loadLaneMix();
    // True where the eight-lane loop made the sub-block's FX run beside its voices.
    bool renderVoices(float** outputs, int32_t start, int32_t count);
    void renderSilentVoices(int32_t count);
    void renderLanes(int32_t count);
    // Inlined into renderLanes, its one caller: out of line, the 32-bit build passes its vectors
    // and sums through the stack, twice a sample.
    __attribute__((always_inline)) inline void renderLaneGroup(int g, ostin_voice_lanes& lanes, bmsp_f4 m, int32_t k,
                                                               bmsp_f4 fmIn, bmsp_f4 amIn, bmsp_f4& sums,
                                                               bmsp_f4& fxSums);
    // renderLanes and lanesIntoOutputs in eight lanes; true where it made the FX run too.
    bool renderLanesWide(float** outputs, int32_t start, int32_t count);
    void lanesIntoOutputs(float** outputs, int32_t start, int32_t count);
    static void zeroVoiceOutput(float* output, int32_t from, int32_t to);
    // The end of sample k of the lanes: the mix and FX sums, and the buses' values for the next
    // sample (bus: this sample's). The lanes keep the buses' values in registers and publish
    // the last of their run (ModulationBuses::publish).
    __attribute__((always_inline)) ModulationBuses::Values finishLaneSample(int32_t k, bmsp_f4 sums, bmsp_f4 fxSums,
                                                                            ModulationBuses::Values bus)
    {
        float sum[kLanes], fxSum[kLanes];
        bmsp_store(sum, sums);
        bmsp_store(fxSum, fxSums);
        mixLeft[k] = sum[2];
        mixRight[k] = sum[3];
        sendLeft[k] = fxSum[2];
        sendRight[k] = fxSum[3];
        if (sum[0] != 0.0f || sum[1] != 0.0f || !modulation.isResting(bus))
            return modulation.next(sum[0], sum[1]);
        return bus;
    }
    // As finishLaneSample, from the AM and FM sums in lanes 0 and 1 alone (the eight-lane loop
    // sums the mix and the FX sends eight samples at a time).
    __attribute__((always_inline)) ModulationBuses::Values finishBusSample(bmsp_f4 sums, ModulationBuses::Values bus)
    {
        const float am = _mm_cvtss_f32(sums.v);
        const float fm = _mm_cvtss_f32(_mm_shuffle_ps(sums.v, sums.v, _MM_SHUFFLE(1, 1, 1, 1)));
        if (am != 0.0f || fm != 0.0f || !modulation.isResting(bus))
            return modulation.next(am, fm);
        return bus;
    }
    // Into lanes 0 and 1 of sums: the (AM, FM) pair in lanes 0 and 1 of `pairs`, then the one in
    // lanes 2 and 3 (lanes 2 and 3 of sums carry whatever).
    static __attribute__((always_inline)) bmsp_f4 addPairs(bmsp_f4 sums, bmsp_f4 pairs)
    {
        sums = sums + pairs;
        return sums + bmsp_f4{_mm_movehl_ps(pairs.v, pairs.v)};
    }
    // fxMade: the FX returns are in outputs 0 and 1 already.
    void mixOutputs(float** outputs, int32_t start, int32_t count, bool fxMade);
    static void sendToHost(void* context, VstEvents* events);

    // MIDI input and controller learn.
    void receiveMidi(const MidiMessage& message);
    void playKey(uint8_t note, uint8_t velocity);
    void onController(uint8_t controller, uint8_t value);
    void saveMidiAssignmentTable();

    // Program changes: prepared by the caller, made whole at a block boundary (ProgramHandoff).
    static constexpr int32_t kCurrentProgram = -1;
    struct ProgramChange : ProgramHandoff::Ticket {
        int32_t program = kCurrentProgram;  // the program to select; kCurrentProgram: the one current then
        std::vector<OstinProgram> restored;   // none, the current program's record or the whole bank
    };
    void submitProgramChange(ProgramChange& change);
    void applyProgramChange(const ProgramChange& change);
    void selectProgram(int32_t program);
    void reapplyPitchAmounts();
    // Audio thread, at the start of each call that entered the handoff.
    void beginAudioCall();
    void holdMidi(VstEvents* events);
    // The current program and a count of program changes, in one word: (serial << 8) | program.
    // The serial is odd while records are being replaced.
    static int32_t programOf(uint32_t state) { return static_cast<int32_t>(state & 0xFFu); }
    static uint32_t serialOf(uint32_t state) { return state >> 8; }
    int32_t currentProgram() const { return programOf(programState.load(std::memory_order_acquire)); }
    // Into chunkCopy: the current record or the whole bank, taken between two program changes.
    void copyRecordsOut(bool wholeBank);

    // Parameter changes.
    void followRecord(int32_t index, float value, uint32_t state);
    void applyValue(int32_t index, float value);
    void requestVoiceSetting(int voice, uint32_t bits);
    void applyVoiceSettings();
    void applyVoiceSetting(int voice, int k);
    void applyParameter(int32_t index, float value, float plain);
    void applyVoiceParameter(int voice, int k, float value, float plain);
    void applyMixerParameter(int voice, int m, float value);
    void applyGlobalParameter(int32_t index, float value, float plain);
    void updateVoiceLevel(int voice);
    void setSoloChannel(int channel);
    void applyFxLevel();

    // Members in the order the engine is built.
    MidiAssignmentTable midiAssignments;      // controller -> parameters, from the assignments file
    Relaxed<int32_t> learning{0};             // controller learn armed
    Relaxed<int32_t> learnParameter{0};       // the parameter a learn assigns
    std::unique_ptr<OstinParameterManager> parameters;
    OstinProgram programs[kPrograms];
    std::atomic<uint32_t> programState{0};
    std::atomic<uint32_t> applyOrder{0};  // orders overlapping parameter changes (setParameter)
    ProgramHandoff handoff;
    Relaxed<int32_t> renderedFrames{0};  // the length of the last block rendered
    // What getChunk hands out: a copy taken whole, valid until the next getChunk.
    OstinProgram chunkCopy[kPrograms];
    // Audio thread: MIDI that came while another thread was changing the program, for the next call.
    static constexpr int kHeldMidi = 512;
    MidiMessage heldMidi[kHeldMidi] = {};
    int32_t heldMidiCount = 0;
    NeuronNetwork network;
    ostin_voice voices[kVoices];
    Relaxed<float> fxSend[kVoices];
    Relaxed<float> amSend[kVoices];
    Relaxed<float> fmSend[kVoices];
    Relaxed<float> amReceive[kVoices];
    Relaxed<float> fmReceive[kVoices];
    Relaxed<float> panLeft[kVoices];
    Relaxed<float> panRight[kVoices];
    Relaxed<float> gateFraction[kVoices];     // MIDI-out note length, fraction of a clock step
    Relaxed<uint8_t> midiNote[kVoices];
    Relaxed<uint8_t> midiVelocity[kVoices];
    MidiOutput midiOut;                       // sent notes and note-off countdowns
    Relaxed<bool> audible[kVoices];           // not muted and allowed by the solo channel
    Relaxed<bool> audioEnabled[kVoices];      // MIDI Only is off
    StereoFxDelay fx;                         // band filter, delay lines and their glides
    ModulationBuses modulation;               // AM follower and filter, the AM and FM buses
    bmsp_smoother_lag_processor levelSmoothers[kVoices];
    bmsp_smoother_lag_processor masterSmoother;
    bmsp_smoother_lag_processor fxSmoother;
    // Smoother targets as parameter changes leave them; the smoothers take them up at the
    // start of each sub-block.
    Relaxed<float> levelTarget[kVoices];
    Relaxed<float> masterTarget{0.0f};
    Relaxed<float> fxTarget{0.0f};
    // Settings held inside the voices change on the audio thread only: other threads mark
    // them here (bit k: voice parameter k, kResetVoice: silence), the block applies them.
    std::atomic<uint32_t> pendingVoiceSettings[kVoices] = {};
    std::atomic<bool> voiceSettingsPending{false};  // raised after any voice's bits
    SequencerClock clock;                     // clockRunning, clockPosition, lastClockStep
    Relaxed<int32_t> soloChannel{-1};
    float voiceClipboard[20] = {};
    bool clipboardValid = false;
    Relaxed<bool> leftDelaySynced{false};
    Relaxed<bool> rightDelaySynced{false};
    OstinEditorLink* editorLink = nullptr;

    uint32_t enabledNow = 0;  // bit i: voice i renders audio in this sub-block (not MIDI Only)
    // The targets last given to the level, master and FX smoothers (NaN: none yet).
    float appliedTargets[kVoices + 2] = {};
    // Parameters the render loop reads once a block, as the manager derived them when its
    // change count was blockValuesCount.
    struct BlockValues {
        float clockRate, clockMode, tempo, filterFrequency, filterWidth;
        float delayEngine[2], delayPlain[2];  // left, right
    };
    BlockValues blockValues{};
    uint32_t blockValuesCount = 0;
    // Bit n: smoother n (as appliedTargets) is settled, a step leaves its state as it is.
    uint32_t settledSmoothers = 0;
    uint32_t soundingVoices = 0;  // bit i: voice i renders in this sub-block
    // The sequencer runs through a sub-block before the voices render it; they take its
    // triggers at their samples. Bit k: the clock triggers the voice before sample k.
    uint32_t clockTriggers[kVoices] = {};
    uint32_t triggeredVoices = 0;  // bit i: clockTriggers[i] is not 0
    // The voices rendered four at a time: voices 0-3 and 4-6.
    static constexpr int kLanes = ostin_voice_lanes::kLanes;
    static constexpr int kLaneGroups = (kVoices + kLanes - 1) / kLanes;
    // The voices' oscillators during a block.
    ostin_voice_lanes voiceLanes[kLaneGroups];
    bool lanesLoaded = false;
    // All seven in one group of eight lanes where the processor has AVX2.
    bool wideLanes = false;
    // What the voices work out ahead for the sub-block (ostin_voice::prepare), by sample, group
    // and lane: [(k * kLaneGroups + g) * kLanes + lane], so sample k of both groups lies together.
    struct LaneSamples {
        float amplitude[kSubBlock * kLaneGroups * kLanes];
        float pitchHz[kSubBlock * kLaneGroups * kLanes];
        float level[kSubBlock * kLaneGroups * kLanes];
        unsigned sounding[kLaneGroups][kSubBlock];  // bit l: lane l of group g renders sample k
    };
    LaneSamples ahead = {};
    // Bit g: group g's level lanes hold heldGains[g] at every sample.
    unsigned levelLanesHeld = 0;
    bmsp_f4 heldGains[kLaneGroups] = {};
    static constexpr int laneAt(int k, int g) { return (k * kLaneGroups + g) * kLanes; }
    // The same by voice, as each voice prepares it.
    struct VoiceRun {
        float amplitude[kSubBlock];
        float pitchHz[kSubBlock];
        float level[kSubBlock];
    };
    VoiceRun voiceRuns[kLaneGroups * kLanes] = {};
    // The mixer settings of a group's voices, by lane.
    struct LaneMix {
        bmsp_f4 fmReceive, amReceive, amSend, fmSend, left, right;
    };
    LaneMix laneMix[kLaneGroups] = {};
    // Per voice (0, 0, FX send, FX send): picks its FX sends from its (AM, FM, left, right) row.
    bmsp_f4 fxSendRow[kVoices] = {};
    // The voices' outputs of the sub-block, by sample and voice.
    float laneOutputs[kSubBlock * kLaneGroups * kLanes] = {};
    // The group's voices' own outputs of the block are written up to here (zeros included).
    int32_t outputsWritten[kLaneGroups] = {};
    // The sub-block's mix and FX sends, per sample.
    float mixLeft[kSubBlock] = {};
    float mixRight[kSubBlock] = {};
    float sendLeft[kSubBlock] = {};
    float sendRight[kSubBlock] = {};
    bool sumsZero = false;  // all four hold only zeros
    bool quietSubBlock = false;
    bool restingBlocks = true;
    float masterNow = 0.0f;
    float fxNow = 0.0f;
};
