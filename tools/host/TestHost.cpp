// TestHost: loading, the calls into the plug-in and the answers to its callbacks.
#include "tools/host/TestHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// The host object during VSTPluginMain, before the record (and its resvd1) exists.
thread_local TestHost* constructingHost = nullptr;

// The fill must be non-zero: queryText searches for the first zero byte, so a terminator it finds
// can only have come from the plug-in.
constexpr char kUntouched = 'x';

// The capacity counts the terminator and must be at least 1, because capacity - 1 is unsigned.
// With a capacity of 8, a ten-letter text is cut to 7 letters plus the terminator.
void copyAnswerText(void* target, const std::string& text, std::size_t capacity)
{
    if (target == nullptr)
        return;
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(target, text.data(), length);
    static_cast<char*>(target)[length] = '\0';
}
}  // namespace

TestHost::~TestHost() { close(); }

void TestHost::setTimeInfo(const VstTimeInfo& info)
{
    // The record is copied into the answers, and the plug-in is later handed the address of that
    // copy, so the caller's info need not stay alive.
    answers_.timeInfo = info;
    answers_.hasTimeInfo = true;
}

void TestHost::clearTimeInfo() { answers_.hasTimeInfo = false; }

bool TestHost::load(const std::string& path)
{
    // A previous instance has to be shut down while its library is still mapped, and this also
    // leaves effect_ null while the new plug-in is being constructed.
    close();
    if (!library_.load(path)) {
        error_ = library_.error();
        return false;
    }
    // Plug-ins call back from inside VSTPluginMain, usually to ask the version, when no record
    // carries this host yet. The pointer is thread-local, so hosts loading on different threads
    // don't answer for each other.
    constructingHost = this;
    effect_ = library_.entry()(callback);
    constructingHost = nullptr;
    if (effect_ == nullptr) {
        error_ = "VSTPluginMain returned null";
        library_.unload();
        return false;
    }
    // From here on callback() finds this host through the record. The host can't be copied, so the
    // stored address holds until it is destroyed, and the destructor closes the instance first.
    effect_->resvd1 = reinterpret_cast<intptr_t>(this);
    error_.clear();
    return true;
}

void TestHost::open()
{
    dispatch(effOpen);
    // The rate travels in the float argument and the block size in the value argument. Both are
    // sent before mains on, so the plug-in can size its buffers before it is asked to render.
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(answers_.sampleRate));
    dispatch(effSetBlockSize, 0, answers_.blockSize);
    resume();
}

// Works in any state: without an instance only the library is unloaded. The library goes last
// because effClose runs code inside it, and effect_ is cleared because the plug-in frees its
// record there. The recorded calls stay readable afterwards.
void TestHost::close()
{
    if (effect_ != nullptr) {
        suspend();
        dispatch(effClose);
        effect_ = nullptr;
    }
    library_.unload();
}

void TestHost::suspend() { dispatch(effMainsChanged, 0, 0); }
void TestHost::resume() { dispatch(effMainsChanged, 0, 1); }

intptr_t TestHost::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    // Without an instance every opcode answers 0, so suspend, resume and the text queries need no
    // check of their own.
    if (effect_ == nullptr)
        return 0;
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void TestHost::queueMidi(int32_t deltaFrames, uint8_t status, uint8_t data1, uint8_t data2)
{
    VstMidiEvent event = {};
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.deltaFrames = deltaFrames;
    // midiData holds plain char, so a status such as 0x90 may turn negative here, but its bits are
    // kept.
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(data1);
    event.midiData[2] = static_cast<char>(data2);
    queuedMidi_.push_back(event);
}

void TestHost::sendQueuedMidi()
{
    if (queuedMidi_.empty())
        return;
    // A VstEvents header followed by as many pointers as there are events.
    const std::size_t pointerSlots = std::max<std::size_t>(queuedMidi_.size(), 2);
    // The list is sized by hand because its length varies. Three events get three pointer slots,
    // while a single one still gets two.
    std::vector<unsigned char> storage(offsetof(VstEvents, events) + pointerSlots * sizeof(VstEvent*));
    auto* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = static_cast<int32_t>(queuedMidi_.size());
    for (std::size_t i = 0; i < queuedMidi_.size(); ++i)
        list->events[i] = reinterpret_cast<VstEvent*>(&queuedMidi_[i]);
    // The list points straight into queuedMidi_, so the queue may be cleared only after the
    // plug-in has returned.
    dispatch(effProcessEvents, 0, 0, list);
    queuedMidi_.clear();
}

// Needs a loaded effect, which process() checks first. The channel counts are read again for each
// block, so a change between blocks is picked up.
void TestHost::prepareBuffers(int32_t frames)
{
    const int32_t outputs = std::clamp(effect_->numOutputs, 0, kMaxChannels);
    const int32_t inputs = std::clamp(effect_->numInputs, 0, kMaxChannels);
    outputs_.resize(static_cast<std::size_t>(outputs));
    inputs_.resize(static_cast<std::size_t>(inputs));
    outputPointers_.clear();
    inputPointers_.clear();
    const float unwritten = std::numeric_limits<float>::quiet_NaN();
    for (auto& channel : outputs_) {
        channel.assign(static_cast<std::size_t>(frames), unwritten);
        // The pointer is taken after assign, which may move the channel's storage when the block
        // grows.
        outputPointers_.push_back(channel.data());
    }
    for (auto& channel : inputs_) {
        channel.assign(static_cast<std::size_t>(frames), 0.0f);
        inputPointers_.push_back(channel.data());
    }
}

void TestHost::process(int32_t frames)
{
    if (effect_ == nullptr || frames <= 0)
        return;
    // Event offsets count from the start of the coming block, so the MIDI has to arrive before
    // that block is rendered.
    sendQueuedMidi();
    prepareBuffers(frames);
    effect_->processReplacing(effect_, inputPointers_.empty() ? nullptr : inputPointers_.data(),
                              outputPointers_.data(), frames);
    // Advanced only after rendering, so that events sent during the call are stamped with the
    // start of their own block.
    blockStart_ += frames;
}

// Null before the first process call, when there are no channels yet. The samples last until the
// next process call refills them.
const float* TestHost::output(int32_t channel) const
{
    if (channel < 0 || channel >= outputCount())
        return nullptr;
    return outputs_[static_cast<std::size_t>(channel)].data();
}

void TestHost::setParameter(int32_t index, float value)
{
    if (effect_ != nullptr)
        effect_->setParameter(effect_, index, value);
}

float TestHost::getParameter(int32_t index)
{
    return effect_ != nullptr ? effect_->getParameter(effect_, index) : 0.0f;
}

// The buffer is larger than the limits of the named queries, so the bytes past the limit act as a
// guard zone. With limit 8, "Vol" comes back whole and terminated; "Resonance" yields "Resonanc",
// terminatedInside false and untouchedBeyond false, since its last letter and terminator land in
// bytes 8 and 9.
TextAnswer TestHost::queryText(int32_t opcode, int32_t index, std::size_t limit, intptr_t value)
{
    TextAnswer answer;
    limit = std::min(limit, kTextBufferBytes);
    char buffer[kTextBufferBytes];
    std::memset(buffer, kUntouched, sizeof(buffer));
    answer.result = dispatch(opcode, index, value, buffer);
    const char* end = static_cast<const char*>(std::memchr(buffer, '\0', limit));
    answer.terminatedInside = end != nullptr;
    answer.text.assign(buffer, end != nullptr ? static_cast<std::size_t>(end - buffer) : limit);
    for (std::size_t i = limit; i < sizeof(buffer); ++i)
        if (buffer[i] != kUntouched)
            answer.untouchedBeyond = false;
    return answer;
}

std::string TestHost::parameterName(int32_t index)
{
    return queryText(effGetParamName, index, kVstParamTextBytes).text;
}

std::string TestHost::parameterLabel(int32_t index)
{
    return queryText(effGetParamLabel, index, kVstParamTextBytes).text;
}

std::string TestHost::parameterDisplay(int32_t index)
{
    return queryText(effGetParamDisplay, index, kVstParamTextBytes).text;
}

std::vector<uint8_t> TestHost::chunk(bool program)
{
    void* data = nullptr;
    // The plug-in stores the address of its own memory in data and returns the size. The bytes are
    // copied out so that the result doesn't depend on what the plug-in does with that memory
    // later.
    const intptr_t size = dispatch(effGetChunk, program ? 1 : 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

std::string TestHost::programName() { return queryText(effGetProgramName, 0, kVstMaxProgNameLen).text; }

std::string TestHost::programNameIndexed(int32_t index)
{
    return queryText(effGetProgramNameIndexed, index, kVstMaxProgNameLen).text;
}

std::string TestHost::effectName() { return queryText(effGetEffectName, 0, kVstMaxEffectNameLen).text; }
std::string TestHost::vendorString() { return queryText(effGetVendorString, 0, kVstMaxVendorStrLen).text; }
std::string TestHost::productString() { return queryText(effGetProductString, 0, kVstMaxProductStrLen).text; }

intptr_t TestHost::canDo(const char* text) { return dispatch(effCanDo, 0, 0, const_cast<char*>(text)); }

std::vector<RecordedMidiEvent> TestHost::midiOut() const
{
    // Returns a copy made under the lock, so a test can walk the list while the plug-in goes on
    // recording.
    std::lock_guard<std::mutex> lock(recordsMutex_);
    return midiOut_;
}

std::vector<RecordedAutomation> TestHost::automation() const
{
    std::lock_guard<std::mutex> lock(recordsMutex_);
    return automation_;
}

std::vector<RecordedEdit> TestHost::edits() const
{
    std::lock_guard<std::mutex> lock(recordsMutex_);
    return edits_;
}

int32_t TestHost::lastTimeRequestFlags() const
{
    std::lock_guard<std::mutex> lock(recordsMutex_);
    return lastTimeRequestFlags_;
}

int32_t TestHost::callCount(int32_t opcode) const
{
    std::lock_guard<std::mutex> lock(recordsMutex_);
    // Uses find because operator[] would insert an entry and can't be called on a const map.
    const auto found = callCounts_.find(opcode);
    return found != callCounts_.end() ? found->second : 0;
}

int32_t TestHost::totalCallCount() const
{
    std::lock_guard<std::mutex> lock(recordsMutex_);
    int32_t total = 0;
    for (const auto& entry : callCounts_)
        total += entry.second;
    return total;
}

void TestHost::clearRecords()
{
    std::lock_guard<std::mutex> lock(recordsMutex_);
    midiOut_.clear();
    automation_.clear();
    edits_.clear();
    callCounts_.clear();
    lastTimeRequestFlags_ = 0;
}

// A non-zero resvd1 decides which host answers. Otherwise it is the host now loading on this
// thread, and with neither the plug-in gets 0.
intptr_t VSTCALLBACK TestHost::callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                        void* ptr, float opt)
{
    TestHost* host = constructingHost;
    if (effect != nullptr && effect->resvd1 != 0)
        host = reinterpret_cast<TestHost*>(effect->resvd1);
    return host != nullptr ? host->answer(opcode, index, value, ptr, opt) : 0;
}

// Runs with recordsMutex_ already held by answer() and must not lock it again, as std::mutex isn't
// recursive.
void TestHost::recordEvents(const VstEvents* events)
{
    if (events == nullptr)
        return;
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        // The type has to be checked before the cast, since other kinds of event have a different
        // layout.
        if (event == nullptr || event->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        RecordedMidiEvent record;
        // An event 10 frames into a block that starts at 512 is recorded at 522.
        record.samplePosition = blockStart_ + midi->deltaFrames;
        record.deltaFrames = midi->deltaFrames;
        record.noteLength = midi->noteLength;
        std::memcpy(record.bytes, midi->midiData, sizeof(record.bytes));
        midiOut_.push_back(record);
    }
}

intptr_t TestHost::answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    std::lock_guard<std::mutex> lock(recordsMutex_);
    // Counted before the switch, so opcodes that fall through to the default are included too.
    ++callCounts_[opcode];
    switch (opcode) {
    case audioMasterVersion: return answers_.version;
    case audioMasterCurrentId: return effect_ != nullptr ? effect_->uniqueID : 0;
    case audioMasterAutomate: automation_.push_back({index, opt}); return 0;
    case audioMasterBeginEdit: edits_.push_back({index, EditGesture::Begin}); return 1;
    case audioMasterEndEdit: edits_.push_back({index, EditGesture::End}); return 1;
    case audioMasterWantMidi: return 1;
    case audioMasterGetTime:
        lastTimeRequestFlags_ = static_cast<int32_t>(value);
        // The plug-in reads through this pointer after the lock is released, so the time info
        // should change only between calls.
        return answers_.hasTimeInfo ? reinterpret_cast<intptr_t>(&answers_.timeInfo) : 0;
    case audioMasterProcessEvents: recordEvents(static_cast<const VstEvents*>(ptr)); return 1;
    case audioMasterGetSampleRate: return static_cast<intptr_t>(answers_.sampleRate);
    case audioMasterGetBlockSize: return answers_.blockSize;
    case audioMasterGetVendorString: copyAnswerText(ptr, answers_.vendor, kVstMaxVendorStrLen); return 1;
    case audioMasterGetProductString: copyAnswerText(ptr, answers_.product, kVstMaxProductStrLen); return 1;
    case audioMasterGetVendorVersion: return answers_.vendorVersion;
    case audioMasterCanDo: {
        // The lookup builds a std::string from ptr, which must not be null.
        if (ptr == nullptr)
            return 0;
        const auto found = answers_.canDo.find(static_cast<const char*>(ptr));
        return found != answers_.canDo.end() ? found->second : 0;
    }
    // Accepted with 1, but the host does nothing further.
    case audioMasterIOChanged:
    case audioMasterSizeWindow:
    case audioMasterUpdateDisplay: return 1;
    default: return 0;
    }
}
