// The options of ostin-render and the checks on their combination.
#include "tools/render/RenderOptions.h"

void RenderOptions::describe(CommandLine& commandLine)
{
    commandLine.addValue("--plugin", "PATH", "the plug-in binary to load (Ostin.so)",
                         [this](const std::string& value) {
                             pluginPath = value;
                             return value.empty() ? std::string("empty path") : std::string();
                         });
    commandLine.addFlag("--info", "print the identity and the parameter list", [this] { info = true; });
    commandLine.addFlag("--help", "print this text", [this] { help = true; });
}

std::string RenderOptions::validate() const
{
    if (help)
        return {};
    if (pluginPath.empty())
        return "--plugin is required";
    if (!info)
        return "nothing to do: give --info";
    return {};
}
