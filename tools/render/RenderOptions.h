// What ostin-render was asked to do, read from its command line.
#pragma once

#include <string>

#include "tools/render/CommandLine.h"

struct RenderOptions {
    std::string pluginPath;
    bool info = false;
    bool help = false;
    // Rendering options join here, each with its row in describe().

    // Registers every option of ostin-render with the parser, writing into this object.
    void describe(CommandLine& commandLine);
    // Checks the combination after parsing; an error text, empty if fine.
    std::string validate() const;
};
