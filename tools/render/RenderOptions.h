// What ostin-render was asked to do, read from its command line.
#pragma once

#include <string>
#include <vector>

#include "tools/render/CommandLine.h"
#include "tools/render/MidiInputCues.h"
#include "tools/render/ParameterNames.h"
#include "tools/render/RenderPlan.h"

struct RenderOptions {
    std::string pluginPath;  // empty: the Ostin.so next to the program
    bool info = false;
    bool help = false;

    double sampleRate = 44100.0;
    int32_t blockSize = 512;
    double seconds = -1.0;  // the length: seconds or bars, not both; neither gives 4 bars
    double bars = -1.0;
    double tempo = -1.0;  // negative: 120 on the host clock, the program's own tempo on the internal one
    TimeSignature signature;
    ClockSource clock = ClockSource::Host;
    int startBar = 1;  // bar numbers count from 1
    int stopAtBar = 0;  // 0: no stop
    int loopFromBar = 0;
    int loopToBar = 0;  // 0: no loop
    int program = -1;  // negative: the plug-in's current program
    std::vector<ParameterSetting> settings;

    std::string wavPath;
    bool allOutputs = false;
    WavSampleFormat wavFormat = WavSampleFormat::Float32;
    std::string midiPath;
    bool progress = false;
    std::string allProgramsDir;  // non-empty: render every program into this folder
    std::vector<MidiCue> midiCues;  // --note and --cc, in command-line order
    std::string midiInPath;

    // Registers every option of ostin-render with the parser, writing into this object.
    void describe(CommandLine& commandLine);
    // Checks the combination after parsing; an error text, empty if fine.
    std::string validate() const;

private:
    void describeRendering(CommandLine& commandLine);
    void describeClock(CommandLine& commandLine);
    void describeOutputs(CommandLine& commandLine);
    void describeBatch(CommandLine& commandLine);
    void describeMidiInput(CommandLine& commandLine);
};
