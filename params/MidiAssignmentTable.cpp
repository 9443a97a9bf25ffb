// Copy-on-write publication of the controller assignment table.
#include "params/MidiAssignmentTable.h"

#include <algorithm>
#include <set>
#include <utility>

// Turns each edit into a whole new table and swaps it in through one atomic pointer. Readers load
// current_ once and work on that table alone, while the writers hand their change to publish,
// which copies, edits and swaps. Each table links to the one it replaced, and this chain keeps old
// tables alive for ranges still in use until the destructor frees them. A table must not change
// once it is published.
struct MidiAssignmentTable::Table
{
    std::vector<MidiAssignment> assignments; // ascending controller, then assignment order
    const Table* replaced = nullptr;         // the table this one superseded; freed with the owner
};

namespace
{
signed char toController(int controller)
{
    // Two's-complement truncation to the low 8 bits, without relying on an implementation-defined cast.
    const int low = controller & 0xFF;
    // 200 becomes -56, and 300 keeps its low byte 44.
    return static_cast<signed char>(low >= 128 ? low - 256 : low);
}

// Ignores the parameter, so searches and sorts treat the entries of one controller as equal.
bool controllerBefore(const MidiAssignment& a, const MidiAssignment& b)
{
    return a.controller < b.controller;
}
} // namespace

MidiAssignmentTable::MidiAssignmentTable() : current_(new Table) {}

MidiAssignmentTable::~MidiAssignmentTable()
{
    const Table* table = current_.load(std::memory_order_acquire);
    while (table)
    {
        // The link must be read before the table that holds it is deleted.
        const Table* older = table->replaced;
        delete table;
        table = older;
    }
}

MidiAssignmentTable::Range MidiAssignmentTable::parametersOf(int controller) const
{
    const Table* table = current_.load(std::memory_order_acquire);
    const MidiAssignment key{toController(controller), 0};
    const MidiAssignment* first = table->assignments.data();
    const MidiAssignment* last = first + table->assignments.size();
    const auto range = std::equal_range(first, last, key, controllerBefore);
    return Range(range.first, range.second);
}

std::vector<MidiAssignment> MidiAssignmentTable::entries() const
{
    return current_.load(std::memory_order_acquire)->assignments;
}

std::size_t MidiAssignmentTable::size() const
{
    return current_.load(std::memory_order_acquire)->assignments.size();
}

// The edit can run more than once, each time on a fresh copy, so it must not change what it
// captures. Superseded tables are not freed meanwhile, so an unchanged pointer means an unchanged
// table.
template <typename Edit>
void MidiAssignmentTable::publish(Edit edit)
{
    const Table* old = current_.load(std::memory_order_acquire);
    for (;;)
    {
        Table* next = new Table{old->assignments, old};
        edit(next->assignments);
        // On failure old is reloaded and the edit is redone on the newer table.
        if (current_.compare_exchange_weak(old, next, std::memory_order_acq_rel, std::memory_order_acquire))
            return;
        delete next;
    }
}

void MidiAssignmentTable::assign(int controller, int parameter)
{
    const MidiAssignment added{toController(controller), parameter};
    publish([&](std::vector<MidiAssignment>& list) {
        const auto same = std::find(list.begin(), list.end(), added);
        if (same != list.end())
            list.erase(same);
        // If controller 7 holds parameters 3 and 5, assigning 3 again gives 5, 3.
        list.insert(std::upper_bound(list.begin(), list.end(), added, controllerBefore), added);
    });
}

void MidiAssignmentTable::removeParameter(int parameter)
{
    publish([&](std::vector<MidiAssignment>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const MidiAssignment& a) { return a.parameter == parameter; }),
                   list.end());
    });
}

void MidiAssignmentTable::replaceAll(const std::vector<MidiAssignment>& assignments)
{
    std::vector<MidiAssignment> unique;
    std::set<std::pair<int, int>> seen;
    for (const MidiAssignment& a : assignments)
        if (seen.emplace(a.controller, a.parameter).second)
            unique.push_back(a);
    // Only a stable sort keeps the given order within a controller; of repeated pairs the first
    // was kept above.
    std::stable_sort(unique.begin(), unique.end(), controllerBefore);
    publish([&](std::vector<MidiAssignment>& list) { list = unique; });
}
