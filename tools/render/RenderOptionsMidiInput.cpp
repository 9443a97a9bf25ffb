// The MIDI input options of ostin-render: notes and controllers by time, or a MIDI file.
#include "tools/render/RenderOptions.h"

// Registers the three sources of MIDI input. --note and --cc parse into cues that share one list,
// midiCues, so their order on the command line is kept across both kinds, while --midi-in only
// stores a path.
void RenderOptions::describeMidiInput(CommandLine& commandLine)
{
    commandLine.addValue("--note", "T:NOTE:VEL",
                         "send a note-on at T, seconds (1.5s) or a bar of the ruler (2.5); repeatable",
                         [this](const std::string& v) {
                             MidiCue cue;
                             // The cue is added only if parsing reported no problem, so midiCues
                             // holds no half-filled entries.
                             std::string problem = parseNoteCue(v, cue);
                             if (problem.empty())
                                 midiCues.push_back(cue);
                             return problem;
                         });
    commandLine.addValue("--cc", "T:CC:VALUE", "send a control change at T, as for --note; repeatable",
                         [this](const std::string& v) {
                             MidiCue cue;
                             std::string problem = parseControllerCue(v, cue);
                             if (problem.empty())
                                 midiCues.push_back(cue);
                             return problem;
                         });
    commandLine.addValue("--midi-in", "FILE.mid", "send the notes and controllers of a standard MIDI file",
                         [this](const std::string& v) {
                             // An empty path is refused, since empty is also the default that
                             // stands for no input file.
                             midiInPath = v;
                             return v.empty() ? std::string("empty path") : std::string();
                         });
}
