// ostin-render: loads a VST 2.4 plug-in through its entry point and reports on it.
#include <iostream>

#include "tools/host/TestHost.h"
#include "tools/render/PluginInfoPrinter.h"
#include "tools/render/RenderOptions.h"

int main(int argc, char** argv)
{
    RenderOptions options;
    CommandLine commandLine;
    options.describe(commandLine);
    if (!commandLine.parse(argc, argv)) {
        std::cerr << "ostin-render: " << commandLine.error() << '\n' << commandLine.usage("ostin-render");
        return 2;
    }
    if (const std::string problem = options.validate(); !problem.empty()) {
        std::cerr << "ostin-render: " << problem << '\n' << commandLine.usage("ostin-render");
        return 2;
    }
    if (options.help) {
        std::cout << commandLine.usage("ostin-render");
        return 0;
    }

    TestHost host;
    if (!host.load(options.pluginPath)) {
        std::cerr << "ostin-render: " << options.pluginPath << ": " << host.error() << '\n';
        return 1;
    }
    host.open();
    if (options.info)
        PluginInfoPrinter(host, std::cout).print();
    host.close();
    return 0;
}
