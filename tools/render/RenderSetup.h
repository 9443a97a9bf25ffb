// Turns the command line into a render plan for the loaded plug-in: selects the program,
// writes the clock settings and the --set values, and works out tempo, length and transport.
#pragma once

#include "tools/render/OstinParameterCatalog.h"
#include "tools/render/ParameterNames.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/RenderPlan.h"

#include <string>

class TestHost;

class RenderSetup {
public:
    RenderSetup(TestHost& host, const RenderOptions& options);

    // Configures the opened plug-in; false with error() when the request does not fit it.
    bool prepare(RenderPlan& plan);
    const std::string& error() const { return error_; }
    // Whether the plug-in is Ostin, so that its own parameter knowledge applies.
    bool isOstin() const { return isOstin_; }
    OstinParameterCatalog& catalog() { return catalog_; }

private:
    bool selectProgram(RenderPlan& plan);
    bool writeClockSettings(RenderPlan& plan);
    bool writeUserSettings(RenderPlan& plan);
    void write(RenderPlan& plan, int32_t index, float value);
    ParameterNames parameterNames();
    void workOutTiming(RenderPlan& plan);
    bool scheduleMidiInput(RenderPlan& plan);
    bool fail(const std::string& message);

    TestHost& host_;
    const RenderOptions& options_;
    OstinParameterCatalog catalog_;
    bool isOstin_ = false;
    std::string error_;
};
