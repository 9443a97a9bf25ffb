// PluginInfoPrinter: every answer comes through the plug-in's dispatcher, as a host sees it,
// except Ostin's long parameter names, which the host interface has no call for.
#include "tools/render/PluginInfoPrinter.h"

#include <cstdio>
#include <iomanip>
#include <memory>

#include "core/OstinIdentity.h"
#include "params/OstinParameterManager.h"
#include "tools/host/TestHost.h"

namespace {
// The capabilities Ostin claims, then texts it must refuse.
constexpr const char* kCapabilityTexts[] = {
    "receiveVstEvents", "receiveVstMidiEvent", "sendVstMidiEvent", "receiveVstTimeInfo", "sendVstEvents",
    "sendVstTimeInfo",  "offline",             "midiProgramNames", "bypass",
};

// Pairs a flag bit with the word printed for it. A bit without an entry in the table still shows
// in the hexadecimal value that flagNames() puts first.
struct FlagName {
    int32_t flag;
    const char* name;
};

constexpr FlagName kFlagNames[] = {
    {effFlagsHasEditor, "HasEditor"},         {effFlagsCanReplacing, "CanReplacing"},
    {effFlagsProgramChunks, "ProgramChunks"}, {effFlagsIsSynth, "IsSynth"},
    {effFlagsNoSoundInStop, "NoSoundInStop"}, {effFlagsCanDoubleReplacing, "CanDoubleReplacing"},
};

// The quotes make empty texts and leading or trailing blanks visible in the listing.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }
}  // namespace

// 0x41424344 gives "ABCD". Going through uint32_t keeps the shift free of sign extension when the
// top bit is set.
std::string PluginInfoPrinter::fourCharacters(int32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<unsigned char>((static_cast<uint32_t>(code) >> shift) & 0xFF);
        text += (byte >= 0x20 && byte < 0x7F) ? static_cast<char>(byte) : '?';
    }
    return text;
}

std::string PluginInfoPrinter::flagNames(int32_t flags)
{
    // Room enough: "0x", up to eight digits and the terminator take 11 characters. Flags of 0x11
    // come out as "0x11 HasEditor CanReplacing".
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%X", static_cast<unsigned>(flags));
    std::string text = hex;
    for (const FlagName& entry : kFlagNames)
        if ((flags & entry.flag) != 0)
            text += std::string(" ") + entry.name;
    return text;
}

// The width applies only to the next item written, so it pads the name and not the value. A name
// of 20 characters or more would run straight into its value.
void PluginInfoPrinter::row(const std::string& name, const std::string& value)
{
    out_ << std::left << std::setw(20) << name << value << '\n';
}

// Needs a host with a loaded plug-in, since the sections read through host_.effect() directly.
void PluginInfoPrinter::print()
{
    printIdentity();
    printCapabilities();
    printOutputs();
    printParameters();
}

void PluginInfoPrinter::printIdentity()
{
    // Rows come either from this record, which the plug-in filled in itself, or from a call to it
    // through the host.
    const AEffect& record = *host_.effect();
    char id[16];
    std::snprintf(id, sizeof(id), "0x%08X", static_cast<unsigned>(record.uniqueID));
    row("effect name", quoted(host_.effectName()));
    row("vendor", quoted(host_.vendorString()));
    row("product", quoted(host_.productString()));
    row("vendor version", std::to_string(host_.dispatch(effGetVendorVersion)));
    row("VST version", std::to_string(host_.dispatch(effGetVstVersion)));
    row("effect version", std::to_string(record.version));
    // Shown both as characters and in hexadecimal, because unprintable bytes all turn into '?' and
    // could not be told apart.
    row("unique id", fourCharacters(record.uniqueID) + " (" + id + ")");
    row("category", std::to_string(host_.dispatch(effGetPlugCategory)));
    row("programs", std::to_string(record.numPrograms));
    row("parameters", std::to_string(record.numParams));
    row("inputs", std::to_string(record.numInputs));
    row("outputs", std::to_string(record.numOutputs));
    row("flags", flagNames(record.flags));
    row("MIDI in channels", std::to_string(host_.dispatch(effGetNumMidiInputChannels)));
    row("MIDI out channels", std::to_string(host_.dispatch(effGetNumMidiOutputChannels)));
}

void PluginInfoPrinter::printCapabilities()
{
    out_ << "\ncan do\n";
    for (const char* text : kCapabilityTexts)
        out_ << "  " << std::left << std::setw(22) << text << host_.canDo(text) << '\n';
}

void PluginInfoPrinter::printOutputs()
{
    out_ << "\noutputs\n";
    for (int32_t index = 0; index < host_.effect()->numOutputs; ++index) {
        // Zeroed first, so fields the plug-in leaves alone print as empty or 0 rather than as
        // leftovers from the stack.
        VstPinProperties pin = {};
        const intptr_t known = host_.dispatch(effGetOutputProperties, index, 0, &pin);
        // The plug-in fills this fixed array and may leave no terminator; quoted() below reads it
        // as a C string and would run past the end.
        pin.label[sizeof(pin.label) - 1] = '\0';
        // Alignment stays set on the stream after earlier output, so right has to be chosen again
        // for each index and left for the label.
        out_ << "  " << std::right << std::setw(2) << index << "  ";
        if (known != 0)
            out_ << std::left << std::setw(14) << quoted(pin.label) << "flags " << pin.flags << '\n';
        else
            out_ << "(no properties)\n";
    }
}

void PluginInfoPrinter::printParameters()
{
    // Long names only for Ostin itself, from its own parameter table.
    std::unique_ptr<OstinParameterManager> table;
    // The table stays null for any other plug-in, and the loop below then prints "-" in the name
    // column.
    if (host_.effect()->uniqueID == ostin::kUniqueId)
        table = std::make_unique<OstinParameterManager>();
    // The column widths here must match those in the loop: "  index  " takes the same nine
    // characters as two blanks, the index padded to five and two more blanks, followed by 28, 11
    // and 8.
    out_ << "\nparameters\n  index  " << std::left << std::setw(28) << "name" << std::setw(11) << "short name"
         << std::setw(8) << "label" << "display\n";
    for (int32_t index = 0; index < host_.effect()->numParams; ++index) {
        const std::string name = table != nullptr ? table->getNameString(index) : "-";
        out_ << "  " << std::right << std::setw(5) << index << "  " << std::left << std::setw(28) << name
             << std::setw(11) << quoted(host_.parameterName(index)) << std::setw(8)
             << quoted(host_.parameterLabel(index)) << quoted(host_.parameterDisplay(index)) << '\n';
    }
}
