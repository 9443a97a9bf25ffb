// Controller → parameter assignments, read on the audio thread without locks while other threads edit them.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

struct MidiAssignment
{
    signed char controller;
    int parameter;

    bool operator==(const MidiAssignment& other) const
    {
        return controller == other.controller && parameter == other.parameter;
    }
};

// An ordered multimap: ascending controller, the parameters of one controller in the order they were assigned.
// Every edit builds a new immutable table and publishes it whole through an atomic pointer, so a reader
// always walks one consistent table and never waits, allocates or sees memory freed under it. Replaced
// tables are kept until destruction (one per edit, a few dozen bytes each).
class MidiAssignmentTable
{
public:
    // The assignments of one controller, in assignment order.
    class Range
    {
    public:
        Range(const MidiAssignment* first, const MidiAssignment* last) : first_(first), last_(last) {}
        const MidiAssignment* begin() const { return first_; }
        const MidiAssignment* end() const { return last_; }
        bool empty() const { return first_ == last_; }
        std::size_t size() const { return static_cast<std::size_t>(last_ - first_); }

    private:
        const MidiAssignment* first_;
        const MidiAssignment* last_;
    };

    MidiAssignmentTable();
    ~MidiAssignmentTable();
    MidiAssignmentTable(const MidiAssignmentTable&) = delete;
    MidiAssignmentTable& operator=(const MidiAssignmentTable&) = delete;

    // Any thread, lock-free, no allocation. The range stays valid for the table's lifetime.
    Range parametersOf(int controller) const;
    // Any thread: a copy of all assignments in table order (allocates).
    std::vector<MidiAssignment> entries() const;
    std::size_t size() const;

    // Writers (any thread, allocate). The controller is truncated to 8 bits as a signed byte.
    // Moves (controller, parameter) to the end of its controller's list; never adds a duplicate.
    void assign(int controller, int parameter);
    // Removes every assignment of parameter, whatever its controller.
    void removeParameter(int parameter);
    // Replaces the whole table: entries are ordered by controller, keeping their order within a controller;
    // repeated pairs are dropped.
    void replaceAll(const std::vector<MidiAssignment>& assignments);

private:
    struct Table;

    template <typename Edit>
    void publish(Edit edit);

    std::atomic<const Table*> current_;
};
