// Whole program records copied field by field with relaxed atomic accesses, so that a copy never
// races the single-field stores that other threads make into the same record.
#pragma once

#include <cstddef>

#include "core/OstinProgram.h"

namespace ostin {

// Calls copy(to field, from field) for every field of the two records, in layout order.
template <typename To, typename From, typename Copy>
void forEachRecordField(To& to, From& from, Copy copy)
{
    for (int i = 0; i < OstinProgram::kNameSize; ++i)
        copy(to.name[i], from.name[i]);
    for (int i = 0; i < OstinProgram::kValueCount; ++i)
        copy(to.values[i], from.values[i]);
    for (int i = 0; i < OstinProgram::kNeurons * OstinProgram::kNeurons; ++i)
        copy(to.connections[i], from.connections[i]);
    for (std::size_t i = 0; i < sizeof to.reserved; ++i)
        copy(to.reserved[i], from.reserved[i]);
    for (int i = 0; i < OstinProgram::kNeurons; ++i)
        copy(to.counts[i], from.counts[i]);
}

// Into a record that other threads read and write. Release and acquire per field (plain moves on
// x86) let a reader that saw part of a replacement also see that a replacement had begun.
inline void storeRecord(OstinProgram& shared, const OstinProgram& from)
{
    forEachRecordField(shared, from, [](auto& to, auto value) { __atomic_store(&to, &value, __ATOMIC_RELEASE); });
}

// Out of a record that other threads write, into one of the caller's own.
inline void loadRecord(OstinProgram& own, const OstinProgram& shared)
{
    forEachRecordField(own, shared, [](auto& to, const auto& value) { __atomic_load(&value, &to, __ATOMIC_ACQUIRE); });
}

}  // namespace ostin
