// Prints what a loaded plug-in tells a host about itself: identity, pins, capabilities, parameters.
#pragma once

#include <ostream>
#include <string>

class TestHost;

class PluginInfoPrinter {
public:
    PluginInfoPrinter(TestHost& host, std::ostream& out) : host_(host), out_(out) {}

    void print();

    // The four characters of a unique id, most significant byte first; '?' for unprintable ones.
    static std::string fourCharacters(int32_t code);
    static std::string flagNames(int32_t flags);

private:
    void printIdentity();
    void printCapabilities();
    void printOutputs();
    void printParameters();
    void row(const std::string& name, const std::string& value);

    TestHost& host_;
    std::ostream& out_;
};
