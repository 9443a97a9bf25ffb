// Reference counting of toolkit objects.
#include "platform/gui/CBaseObject.h"

CBaseObject::~CBaseObject() = default;

void CBaseObject::forget()
{
    // fetch_sub returns the count before the drop, so 1 means this call released the last
    // reference and must delete.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void CBaseObject::remember() { references.fetch_add(1, std::memory_order_relaxed); }

CMessageResult CBaseObject::notify(CBaseObject*, const char*) { return kMessageUnknown; }
