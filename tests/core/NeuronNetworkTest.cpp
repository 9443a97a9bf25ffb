// Neurons, connection editing with the cycle guard, and pulses through the network.
#include "core/NeuronNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

using Toggle = NeuronNetwork::Toggle;

struct ToggleCase {
    int from;
    int to;
    Toggle expected;
};

// The cases run in order on one network, so an expected result depends on the toggles before it. A
// mismatch is reported with its pair and the remaining cases still run.
void runToggles(NeuronNetwork& network, const std::vector<ToggleCase>& cases)
{
    for (const ToggleCase& c : cases)
        EXPECT_EQ(network.toggleConnection(c.from, c.to), c.expected)
            << c.from << " -> " << c.to;
}

TEST(NeuronTest, ThresholdTwoFiresOnEveryThirdPulse)
{
    Neuron neuron;
    neuron.setThreshold(2);
    // The third pulse takes the count to 3, above the threshold of 2, so the neuron fires and its
    // count returns to 0. Threshold t therefore means one firing per t + 1 pulses.
    const bool expectedFire[] = {false, false, true, false, false, true, false};
    const int expectedCount[] = {1, 2, 0, 1, 2, 0, 1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(neuron.receivePulse(), expectedFire[i]) << "pulse " << i;
        EXPECT_EQ(neuron.getCount(), expectedCount[i]) << "pulse " << i;
    }
}

TEST(NeuronTest, ThresholdBelowCountClearsItEqualOrAboveKeepsIt)
{
    // The count stands at 3 when the threshold drops from 6: 3 is above 2 and is cleared, while a
    // count equal to the new threshold stays.
    struct Case {
        int newThreshold;
        int expectedCount;
    } cases[] = {{2, 0}, {3, 3}, {6, 3}};
    for (const Case& c : cases) {
        Neuron neuron;
        // A threshold of 6 lets three pulses add up without a firing that would reset the count.
        neuron.setThreshold(6);
        for (int i = 0; i < 3; ++i)
            neuron.receivePulse();
        neuron.setThreshold(c.newThreshold);
        EXPECT_EQ(neuron.getCount(), c.expectedCount) << "threshold " << c.newThreshold;
    }
}

TEST(NeuronTest, FiredFlagIsTakenOnce)
{
    Neuron neuron;
    EXPECT_FALSE(neuron.takeFired());
    neuron.receivePulse();
    // Two firings before the first take still leave one flag, not a tally of two.
    neuron.receivePulse();
    EXPECT_TRUE(neuron.takeFired());
    EXPECT_FALSE(neuron.takeFired());
}

TEST(CycleGuardTest, RefusesCyclesReachableFromNeuronZeroOnly)
{
    NeuronNetwork network;
    // 2 -> 1 would close the loop 1 -> 2 -> 1, which 0 reaches through 1. The pair 3 and 4 may
    // form a loop while 0 has no path to it, so the guard has to refuse 0 -> 3, the link that
    // would make that loop reachable.
    runToggles(network, {{0, 1, Toggle::added},
                         {1, 2, Toggle::added},
                         {2, 0, Toggle::refused},
                         {2, 1, Toggle::refused},
                         {3, 4, Toggle::added},
                         {4, 3, Toggle::added},
                         {0, 3, Toggle::refused}});
    EXPECT_FALSE(network.isConnected(2, 0));
    EXPECT_FALSE(network.isConnected(2, 1));
    EXPECT_FALSE(network.isConnected(0, 3));
    EXPECT_TRUE(network.isConnected(3, 4));
    EXPECT_TRUE(network.isConnected(4, 3));
}

TEST(CycleGuardTest, SelfConnectionIsACycleLikeAnyOther)
{
    NeuronNetwork network;
    // 5 -> 5 is accepted because 0 cannot reach 5 yet; 0 -> 5 is then refused for the loop already
    // there.
    runToggles(network, {{0, 0, Toggle::refused}, {5, 5, Toggle::added}, {0, 5, Toggle::refused}});
}

TEST(CycleGuardTest, LongestChainFromZeroIsAccepted)
{
    NeuronNetwork network;
    runToggles(network, {{0, 1, Toggle::added},
                         {1, 2, Toggle::added},
                         {2, 3, Toggle::added},
                         {3, 4, Toggle::added},
                         {4, 5, Toggle::added},
                         {5, 6, Toggle::added},
                         {6, 0, Toggle::refused},
                         {6, 3, Toggle::refused}});
}

TEST(CycleGuardTest, FullyForwardNetworkIsAccepted)
{
    NeuronNetwork network;
    // The 21 forward pairs give many paths to the same neuron, such as 0 -> 2 and 0 -> 1 -> 2.
    // Meeting a neuron twice must not be taken for a cycle.
    for (int a = 0; a < 7; ++a)
        for (int b = a + 1; b < 7; ++b)
            EXPECT_EQ(network.toggleConnection(a, b), Toggle::added) << a << " -> " << b;
    // For a backward pair a -> b the connection b -> a already exists, so adding it would close a
    // loop of two.
    for (int a = 1; a < 7; ++a)
        for (int b = 0; b < a; ++b)
            EXPECT_EQ(network.toggleConnection(a, b), Toggle::refused) << a << " -> " << b;
}

TEST(CycleGuardTest, ToggleRemovesAndClearEmpties)
{
    NeuronNetwork network;
    runToggles(network, {{0, 1, Toggle::added}, {1, 2, Toggle::added}, {1, 2, Toggle::removed}});
    EXPECT_TRUE(network.isConnected(0, 1));
    EXPECT_FALSE(network.isConnected(1, 2));
    // Once 1 -> 2 is gone, 2 -> 1 no longer closes a cycle.
    EXPECT_EQ(network.toggleConnection(2, 1), Toggle::added);
    network.clearConnections();
    EXPECT_TRUE(network.connections().empty());
}

TEST(CycleGuardTest, IndicesOutsideTheNetworkAreRejected)
{
    NeuronNetwork network;
    // Valid indices run from 0 to 6, so -1 and 7 are the nearest bad values, tried as sender and
    // as receiver.
    const int bad[][2] = {{-1, 0}, {0, -1}, {7, 0}, {0, 7}, {100, 3}};
    for (const auto& pair : bad) {
        EXPECT_EQ(network.toggleConnection(pair[0], pair[1]), Toggle::invalid);
        EXPECT_FALSE(network.isConnected(pair[0], pair[1]));
    }
    EXPECT_TRUE(network.connections().empty());
}

TEST(NetworkPulseTest, TwoPulsesIntoOneNeuronFireItsFlagOnce)
{
    NeuronNetwork network;
    // Neuron 3 is reached through both 1 and 2, so one pulseFirst delivers two pulses to it. At
    // the default threshold a single pulse fires, which leaves its count at 0.
    runToggles(network, {{0, 1, Toggle::added},
                         {0, 2, Toggle::added},
                         {1, 3, Toggle::added},
                         {2, 3, Toggle::added}});
    network.pulseFirst();
    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(network.neuron(n).takeFired()) << n;
        EXPECT_EQ(network.neuron(n).getCount(), 0) << n;
    }
    EXPECT_FALSE(network.neuron(4).takeFired());
}

TEST(NetworkPulseTest, PulsesPassOnlyWhenTheSenderFires)
{
    NeuronNetwork network;
    network.toggleConnection(0, 1);
    // With threshold 1 the first pulse raises the count of neuron 0 to 1 and stops there; the
    // second takes it to 2, fires it and goes on to neuron 1.
    network.neuron(0).setThreshold(1);
    network.pulseFirst();
    EXPECT_EQ(network.neuron(1).getCount(), 0);
    EXPECT_FALSE(network.neuron(0).hasFired());
    network.pulseFirst();
    EXPECT_TRUE(network.neuron(0).hasFired());
    EXPECT_TRUE(network.neuron(1).hasFired());
}

TEST(NetworkPulseTest, ThresholdsDivideAlongAChain)
{
    // 0 fires every tick, 1 on every second, 2 on every second firing of 1.
    NeuronNetwork network;
    network.toggleConnection(0, 1);
    network.toggleConnection(1, 2);
    network.neuron(1).setThreshold(1);
    network.neuron(2).setThreshold(1);
    int firings[3] = {};
    for (int tick = 0; tick < 8; ++tick) {
        network.pulseFirst();
        // Taking the flag on each tick clears it, so a firing is not counted again on a later
        // tick.
        for (int n = 0; n < 3; ++n)
            firings[n] += network.neuron(n).takeFired() ? 1 : 0;
    }
    EXPECT_EQ(firings[0], 8);
    EXPECT_EQ(firings[1], 4);
    EXPECT_EQ(firings[2], 2);
}

// Two editing threads race on the same connections while a third pulses the network:
// the guard must hold for every graph that is ever installed.
TEST(NetworkConcurrencyTest, RacingEditsNeverInstallAReachableCycle)
{
    NeuronNetwork network;
    std::atomic<bool> stop{false};
    std::atomic<int> violations{0};
    // Each editor has its own generator with a fixed seed, so the two threads share nothing but
    // the network. The clear on every 997th pass, starting with the first, puts removal of the
    // whole graph into the race too.
    auto editor = [&](unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> neuron(0, 6);
        for (int i = 0; i < 20000; ++i) {
            network.toggleConnection(neuron(random), neuron(random));
            if (i % 997 == 0)
                network.clearConnections();
        }
    };
    // Violations are added up in an atomic and checked after the join, while this thread checks
    // and pulses graphs as the editors change them.
    std::thread audio([&] {
        while (!stop.load()) {
            if (network.connections().reachesCycleFromFirst())
                violations.fetch_add(1);
            network.pulseFirst();
        }
    });
    std::thread first(editor, 1u);
    std::thread second(editor, 2u);
    first.join();
    second.join();
    // Stopping after both editors have been joined keeps the pulses running for the whole of the
    // editing.
    stop.store(true);
    audio.join();
    EXPECT_EQ(violations.load(), 0);
    // The pulsing thread may see the stop before it has looked at the last edit, so the final
    // graph is checked here.
    EXPECT_FALSE(network.connections().reachesCycleFromFirst());
}

}  // namespace
