// Renders every program of a plug-in to its own WAV and MIDI file, one report line each.
#pragma once

#include <ostream>
#include <string>

#include "tools/render/RenderOptions.h"

class TestHost;

// What one program's render measured on the mix.
struct ProgramRenderLine {
    int program = 0;
    std::string title;
    double peakDbfs = 0.0;
    double rmsDbfs = 0.0;
    double notesPerBar = 0.0;
    int64_t nonFinite = 0;

    std::string text() const;
};

class AllProgramsRender {
public:
    // options.allProgramsDir names the folder; every other option applies to each program.
    AllProgramsRender(const RenderOptions& options, std::string pluginPath);

    // Renders program after program, each in a fresh instance; false when one failed.
    bool run(std::ostream& report, std::ostream& errors);

    // "07-three-four-toms": the number and title, safe as a file name.
    static std::string fileStem(int program, const std::string& title);

private:
    bool renderProgram(int program, ProgramRenderLine& line, std::string& error);
    bool openInstance(TestHost& host, std::string& error) const;

    const RenderOptions& options_;
    std::string pluginPath_;
};
