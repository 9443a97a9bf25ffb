// What a multi-tag control tells the editor, in order: reports, listener gestures and the
// frame's host gestures; optionally echoes each report back as the editor does.
#pragma once

#include <ostream>
#include <cstdint>
#include <vector>

#include "editor/CBMControl.h"
#include "editor/CBMControlListener.h"
#include "platform/gui/VSTGUIEditorInterface.h"

// Logs what a control does on two interfaces in one list, so that a test can check how reports,
// edit brackets and host gestures interleave. One TagTraffic serves both as the control's listener
// and as the frame's editor interface, and both sides append TagEvents to the same vector. The
// free functions below build the entries a test expects. With echoTo set, a report is also passed
// back into a control before the report call returns.
struct TagEvent {
    enum Kind { kReport, kListenerBegin, kListenerEnd, kGestureBegin, kGestureEnd };
    Kind kind;
    int32_t tag;
    float value;

    // Values are compared exactly, without a tolerance, and an event holding a NaN equals nothing,
    // not even itself.
    bool operator==(const TagEvent& o) const { return kind == o.kind && tag == o.tag && value == o.value; }
};

inline TagEvent report(int32_t tag, float value) { return {TagEvent::kReport, tag, value}; }
inline TagEvent gestureBegin(int32_t tag) { return {TagEvent::kGestureBegin, tag, 0.0f}; }
inline TagEvent gestureEnd(int32_t tag) { return {TagEvent::kGestureEnd, tag, 0.0f}; }
// Listener edits are logged without their control: the tag is -1, so two of them from different
// controls compare equal.
inline TagEvent listenerBegin() { return {TagEvent::kListenerBegin, -1, 0.0f}; }
inline TagEvent listenerEnd() { return {TagEvent::kListenerEnd, -1, 0.0f}; }

class TagTraffic : public CBMControlListener, public VSTGUIEditorInterface {
public:
    void valueChanged(CControl*) override {}
    void controlBeginEdit(CControl*) override { events.push_back(listenerBegin()); }
    void controlEndEdit(CControl*) override { events.push_back(listenerEnd()); }
    void tagValueChanged(int32_t tag, float value) override
    {
        // Logged before the echo, so anything the echo sets off comes later in the list than the
        // report that caused it.
        events.push_back(report(tag, value));
        if (echoTo != nullptr)
            echoTo->setValueForTag(tag, value);
    }
    void beginEdit(int32_t tag) override { events.push_back(gestureBegin(tag)); }
    void endEdit(int32_t tag) override { events.push_back(gestureEnd(tag)); }

    std::vector<TagEvent> reports() const { return only(TagEvent::kReport); }
    std::vector<TagEvent> only(TagEvent::Kind kind) const
    {
        std::vector<TagEvent> out;
        for (const TagEvent& e : events)
            if (e.kind == kind)
                out.push_back(e);
        return out;
    }
    // Host gestures opened and not yet closed; the same for the listener below.
    int openGestures() const
    {
        // Tags are not told apart: a begin on tag 4 and an end on tag 5 give 0. More ends than
        // begins give a negative number.
        return static_cast<int>(only(TagEvent::kGestureBegin).size()) -
               static_cast<int>(only(TagEvent::kGestureEnd).size());
    }
    int openListenerEdits() const
    {
        return static_cast<int>(only(TagEvent::kListenerBegin).size()) -
               static_cast<int>(only(TagEvent::kListenerEnd).size());
    }
    bool allReportsInUnitRange() const
    {
        // The range test is negated so that a NaN, which fails both comparisons, is rejected too.
        // Exactly 0 and 1 pass, and so does an empty list.
        for (const TagEvent& e : reports())
            if (!(e.value >= 0.0f && e.value <= 1.0f) || e.tag < 0)
                return false;
        return true;
    }
    void clear() { events.clear(); }

    std::vector<TagEvent> events;
    // The editor's echo: every report comes back through setValueForTag.
    CBMControl* echoTo = nullptr;
};

// Readable failures for event lists.
inline std::ostream& operator<<(std::ostream& out, const TagEvent& e)
{
    // Indexed by Kind, so the names must stay in the order of the enum.
    static const char* const names[] = {"report", "listenerBegin", "listenerEnd", "gestureBegin", "gestureEnd"};
    return out << names[e.kind] << "(" << e.tag << ", " << e.value << ")";
}
