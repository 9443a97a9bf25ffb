// Connection editing on behalf of the editor and programs; the current program keeps the bytes.
#include "core/Ostin.h"

bool Ostin::isConnected(int from, int to) const { return network.isConnected(from, to); }

// The network decides first, and the current program's byte follows its answer: 1 for added, 0 for
// removed. A refused or invalid toggle leaves the record untouched.
void Ostin::toggleConnection(int from, int to)
{
    switch (network.toggleConnection(from, to)) {
    case NeuronNetwork::Toggle::added: storeRelaxed(programs[currentProgram()].connection(from, to), uint8_t{1}); break;
    case NeuronNetwork::Toggle::removed: storeRelaxed(programs[currentProgram()].connection(from, to), uint8_t{0}); break;
    case NeuronNetwork::Toggle::refused:
    case NeuronNetwork::Toggle::invalid: break;
    }
}

// With clearProgram false only the live network is emptied; the current program's bytes still hold
// the connections.
void Ostin::clearConnections(bool clearProgram)
{
    network.clearConnections();
    if (!clearProgram)
        return;
    for (uint8_t& byte : programs[currentProgram()].connections)
        storeRelaxed(byte, uint8_t{0});
}
