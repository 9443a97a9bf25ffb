// Ordering, learning and un-learning of controller assignments, and lock-free reading during edits.
#include "params/MidiAssignmentTable.h"
#include "tests/params/AssignmentPairs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Pins down the order of the assignment table, its handling of repeats and its signed-byte
// controller numbers, then its behaviour when threads edit and read it together. This helper
// reduces one controller's range to plain parameter numbers, while pairsOf flattens the whole
// table; between them they let a test compare exact order. The single-threaded tests make a few
// edits and compare the result. The last test runs two writers against one reader and inspects the
// final contents after all three threads have been joined.
std::vector<int> parametersOf(const MidiAssignmentTable& table, int controller)
{
    std::vector<int> parameters;
    for (const MidiAssignment& a : table.parametersOf(controller))
        parameters.push_back(a.parameter);
    return parameters;
}

TEST(MidiAssignmentTable, ControllersAscendParametersInAssignmentOrder)
{
    MidiAssignmentTable table;
    table.assign(74, 175);
    table.assign(7, 168);
    table.assign(7, 177);
    table.assign(1, 12);
    table.assign(7, 3);
    // Controllers are sorted, but controller 7 keeps 168, 177, 3 as they were assigned, not in
    // numeric order.
    EXPECT_EQ((Pairs{{1, 12}, {7, 168}, {7, 177}, {7, 3}, {74, 175}}), pairsOf(table));
    EXPECT_EQ((std::vector<int>{168, 177, 3}), parametersOf(table, 7));
    EXPECT_TRUE(table.parametersOf(8).empty());
    EXPECT_EQ(5u, table.size());
}

TEST(MidiAssignmentTable, LearningAnExistingPairMovesItInsteadOfDuplicating)
{
    MidiAssignmentTable table;
    table.assign(7, 168);
    table.assign(7, 177);
    // Assigning a pair again takes it out of its old place and appends it, so 168 moves behind
    // 177.
    table.assign(7, 168);
    EXPECT_EQ((std::vector<int>{177, 168}), parametersOf(table, 7));
    table.assign(9, 168); // one parameter may follow several controllers
    EXPECT_EQ((Pairs{{7, 177}, {7, 168}, {9, 168}}), pairsOf(table));
}

TEST(MidiAssignmentTable, RemovingAParameterClearsItFromEveryController)
{
    MidiAssignmentTable table;
    table.assign(7, 175);
    table.assign(7, 12);
    table.assign(10, 175);
    table.assign(11, 13);
    table.removeParameter(175);
    EXPECT_EQ((Pairs{{7, 12}, {11, 13}}), pairsOf(table));
    // Removing a parameter that has no assignment changes nothing.
    table.removeParameter(999);
    EXPECT_EQ(2u, table.size());
}

TEST(MidiAssignmentTable, ControllersAreSignedBytes)
{
    MidiAssignmentTable table;
    table.assign(263, 1);  // 263 & 0xFF = 7
    table.assign(200, 2);  // -56 as a signed byte
    table.assign(-1, 3);
    table.assign(0, 4);
    EXPECT_EQ((Pairs{{-56, 2}, {-1, 3}, {0, 4}, {7, 1}}), pairsOf(table));
    EXPECT_EQ((std::vector<int>{1}), parametersOf(table, 7));
    EXPECT_EQ((std::vector<int>{2}), parametersOf(table, -56));
    // Lookups narrow the controller number just as assign does, so 200 and -56 find the same
    // entry.
    EXPECT_EQ((std::vector<int>{2}), parametersOf(table, 200));
}

TEST(MidiAssignmentTable, ReplaceAllOrdersByControllerKeepsOrderAndDropsRepeats)
{
    MidiAssignmentTable table;
    table.assign(3, 3);
    // A repeat here keeps its first position, unlike with assign: controller 7 ends as 168, 12.
    // The earlier pair {3, 3} is gone because the list replaces the table and is not merged into
    // it.
    table.replaceAll({{7, 168}, {2, 5}, {7, 12}, {7, 168}, {2, 4}});
    EXPECT_EQ((Pairs{{2, 5}, {2, 4}, {7, 168}, {7, 12}}), pairsOf(table));
    table.replaceAll({});
    EXPECT_EQ(0u, table.size());
}

TEST(MidiAssignmentTable, ARangeStaysValidWhileTheTableIsEdited)
{
    MidiAssignmentTable table;
    table.assign(7, 168);
    table.assign(7, 177);
    // Taken before the edits and walked after them, so the range has to keep its own version of
    // the entries alive.
    const MidiAssignmentTable::Range before = table.parametersOf(7);
    table.removeParameter(168);
    table.assign(7, 1);
    std::vector<int> seen;
    for (const MidiAssignment& a : before)
        seen.push_back(a.parameter);
    EXPECT_EQ((std::vector<int>{168, 177}), seen) << "a reader keeps the table it started with";
    EXPECT_EQ((std::vector<int>{177, 1}), parametersOf(table, 7));
}

// Two writers (editor learn and audio-thread learn) and a reader (onController) at once. Each writer
// adds its own run of parameters to its own controller, so at the end both runs must be complete and in
// order: a lost edit shows as a gap. Churn on shared controllers adds removals. Every read must see one
// consistent table.
TEST(MidiAssignmentTable, ConcurrentWritersAndReader)
{
    MidiAssignmentTable table;
    constexpr int kRounds = 1500;
    // Controllers 0 to 7 are shared by both writers; 8 and 9 each belong to one writer.
    constexpr int kSharedControllers = 8;
    std::atomic<bool> writing{true};
    std::atomic<long> inconsistent{0};
    std::atomic<long> reads{0};

    auto writer = [&](int ownController, int firstParameter) {
        for (int round = 0; round < kRounds; ++round)
        {
            table.assign(ownController, firstParameter + round);
            // Churn parameters are 100000 to 100009 for one writer and 110000 to 110009 for the
            // other. They never meet the own runs, 0 to 1499 and 10000 to 11499, so removing them
            // cannot cut a gap into a run.
            const int churn = firstParameter + 100000 + round % 10;
            table.assign(round % kSharedControllers, churn);
            if (round % 3 == 0)
                table.removeParameter(churn);
        }
    };

    std::thread reader([&] {
        while (writing.load())
        {
            // The two extra controllers are the writers' own, so the growing runs are read as
            // well.
            for (int c = 0; c < kSharedControllers + 2; ++c)
            {
                // Fresh for each controller, since the same parameter may rightly appear under
                // several. Within one range, a repeated parameter or a foreign controller number
                // means the read mixed two states.
                std::set<int> parameters;
                for (const MidiAssignment& a : table.parametersOf(c))
                    if (a.controller != c || !parameters.insert(a.parameter).second)
                        ++inconsistent;
            }
            ++reads;
        }
    });
    std::thread first(writer, kSharedControllers, 0);
    std::thread second(writer, kSharedControllers + 1, 10000);
    first.join();
    second.join();
    // Cleared after both writers have finished, so the reader can keep going through all the
    // edits; it is joined before its counters are read.
    writing.store(false);
    reader.join();

    EXPECT_EQ(0, inconsistent.load());
    EXPECT_GT(reads.load(), 0);
    for (int w = 0; w < 2; ++w)
    {
        // For writer 1 this is 10000 to 11499 on controller 9; a lost or reordered edit breaks the
        // equality.
        std::vector<int> expected;
        for (int round = 0; round < kRounds; ++round)
            expected.push_back(w * 10000 + round);
        EXPECT_EQ(expected, parametersOf(table, kSharedControllers + w)) << "writer " << w;
    }
}
} // namespace
