// Reference-counted base of every toolkit object: created with one reference, deleted at zero.
#pragma once

#include <atomic>
#include <cstdint>

enum CMessageResult : int32_t {
    kMessageUnknown = 0,
    kMessageNotified = 1,
};

class CBaseObject {
public:
    CBaseObject() = default;
    virtual ~CBaseObject();
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    // Drops one reference; the last one deletes the object.
    virtual void forget();
    // Adds one reference.
    virtual void remember();
    // A message from sender (a timer tick, for example); kMessageUnknown when not understood.
    virtual CMessageResult notify(CBaseObject* sender, const char* message);

    int32_t getNbReference() const { return references.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> references{1};
};
