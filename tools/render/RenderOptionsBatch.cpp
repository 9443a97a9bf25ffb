// The batch option of ostin-render: every program into a folder.
#include "tools/render/RenderOptions.h"

// Registers --all-programs, whose folder name makes main hand the work to AllProgramsRender
// instead of rendering once; an empty name is refused because empty stands for no batch.
void RenderOptions::describeBatch(CommandLine& commandLine)
{
    commandLine.addValue("--all-programs", "DIR",
                         "render every program into DIR, a WAV and a MIDI file each named by number and title, "
                         "with a line per program: peak, RMS and notes per bar",
                         [this](const std::string& v) {
                             allProgramsDir = v;
                             return v.empty() ? std::string("empty folder") : std::string();
                         });
}
