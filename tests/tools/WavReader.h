// Reads a whole WAV file back through libsndfile for checking in tests.
#pragma once

#include <filesystem>
#include <vector>

struct WavContents {
    bool valid = false;
    int channels = 0;
    int sampleRate = 0;
    int format = 0;  // libsndfile's SF_FORMAT_* major | subtype
    long long frames = 0;
    std::vector<float> samples;  // interleaved

    float at(long long frame, int channel) const
    {
        return samples[static_cast<size_t>(frame * channels + channel)];
    }
};

WavContents readWav(const std::filesystem::path& path);
