// ostin-render: loads a VST 2.4 plug-in through its entry point, renders it on a simulated
// host clock or its own, writes WAV and MIDI files and reports what it did.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "params/ParameterLayout.h"
#include "tools/host/TestHost.h"
#include "tools/render/AllProgramsRender.h"
#include "tools/render/DefaultPluginPath.h"
#include "tools/render/PluginInfoPrinter.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/RenderReport.h"
#include "tools/render/RenderSession.h"
#include "tools/render/RenderSetup.h"

namespace {

// Checks the command line, then renders every program into a folder, prints what one plug-in says
// of itself, or renders it once. A single render passes its plan from RenderSetup, which fills it
// in, to RenderSession, which carries it out, and on to RenderReport. Results go to stdout and
// messages to stderr. The exit status is 0 on success, 1 when loading or rendering fails and 2
// when the request cannot be met.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

std::string defaultPluginPath(const char* argv0)
{
    // With the error code, an unreadable link sets error instead of throwing, and argv[0] or an
    // empty path takes its place.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        self = argv0 != nullptr ? argv0 : "";
    return DefaultPluginPath(self, OSTIN_INSTALL_VSTDIR, std::getenv("HOME")).path();
}

// The terminal test comes first, so --progress changes nothing there; with stderr sent to a log it
// selects Lines, and without it Off.
RenderProgress::Mode progressMode(bool asked)
{
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (terminal)
        return RenderProgress::Mode::Terminal;
    return asked ? RenderProgress::Mode::Lines : RenderProgress::Mode::Off;
}

// Runs after the render, so it reads the name and pitches the plug-in holds by then; voiceNotes
// stays empty for any plug-in but Ostin.
RenderIdentity identify(TestHost& host, RenderSetup& setup, const RenderPlan& plan)
{
    RenderIdentity identity;
    identity.plugin = host.effectName() + " by " + host.vendorString();
    if (plan.program >= 0)
        identity.programName = host.programName();
    if (setup.isOstin()) {
        for (int v = 0; v < ostin::kVoiceCount; ++v) {
            const float pitch = host.getParameter(ostin::voiceParameter(v, ostin::kVoicePitch));
            identity.voiceNotes.push_back(setup.catalog().voiceNote(v, pitch));
        }
    }
    return identity;
}

int render(TestHost& host, const RenderOptions& options)
{
    RenderSetup setup(host, options);
    RenderPlan plan;
    if (!setup.prepare(plan)) {
        std::cerr << "ostin-render: " << setup.error() << '\n';
        return kExitUsage;
    }
    plan.progress = progressMode(options.progress);
    const RenderOutcome outcome = RenderSession(host, plan).run();
    if (!outcome.ok) {
        std::cerr << "ostin-render: " << outcome.error << '\n';
        return kExitFailure;
    }
    // RenderReport holds references and the identity is a temporary, so printing must happen
    // within this one statement.
    RenderReport(plan, outcome, identify(host, setup, plan)).print(std::cout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    RenderOptions options;
    CommandLine commandLine;
    options.describe(commandLine);
    if (!commandLine.parse(argc, argv)) {
        std::cerr << "ostin-render: " << commandLine.error() << '\n' << commandLine.usage("ostin-render");
        return kExitUsage;
    }
    if (const std::string problem = options.validate(); !problem.empty()) {
        std::cerr << "ostin-render: " << problem << '\n' << commandLine.usage("ostin-render");
        return kExitUsage;
    }
    if (options.help) {
        std::cout << commandLine.usage("ostin-render");
        return 0;
    }
    if (options.pluginPath.empty())
        options.pluginPath = defaultPluginPath(argc > 0 ? argv[0] : nullptr);
    if (!options.allProgramsDir.empty())
        return AllProgramsRender(options, options.pluginPath).run(std::cout, std::cerr) ? 0 : kExitFailure;

    TestHost host;
    // Set before load() because a VST 2.4 plug-in may already ask for these while its entry point
    // runs.
    host.answers().sampleRate = options.sampleRate;
    host.answers().blockSize = options.blockSize;
    if (!host.load(options.pluginPath)) {
        std::cerr << "ostin-render: " << options.pluginPath << ": " << host.error() << '\n';
        return kExitFailure;
    }
    host.open();
    // The status is kept in a variable so that close() also runs after a failed render.
    int result = 0;
    if (options.info)
        PluginInfoPrinter(host, std::cout).print();
    else
        result = render(host, options);
    host.close();
    return result;
}
