// The plug-in's state as a host sees it, written to a scene file: identity, every program's
// name, parameter texts and chunk, the bank chunk, a sweep of every parameter, a restored bank.
#pragma once

#include <cstdint>
#include <string>

class SceneWriter;
class ScenePlugin;
class TestHost;

class StateScenes {
public:
    StateScenes(ScenePlugin& plugin, SceneWriter& out) : plugin_(plugin), out_(out) {}

    bool run();

private:
    void identity(TestHost& host);
    void pins(TestHost& host);
    void programs(TestHost& host);
    void sweep(TestHost& host);
    bool restore(TestHost& from);
    void parameterTexts(TestHost& host, const std::string& prefix);

    ScenePlugin& plugin_;
    SceneWriter& out_;
};
