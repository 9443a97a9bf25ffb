// Reads a whole WAV file back through libsndfile for checking in tests.
#include "tests/tools/WavReader.h"

#include <sndfile.h>

// Opens the file, copies its header fields and decodes all frames in one call into interleaved
// floats. valid turns true only when every announced frame was read; a file that cannot be opened
// gives the default, invalid result.
WavContents readWav(const std::filesystem::path& path)
{
    WavContents result;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return result;
    }
    result.channels = info.channels;
    result.sampleRate = info.samplerate;
    result.format = info.format;
    result.frames = info.frames;
    result.samples.resize(static_cast<size_t>(info.frames * info.channels));
    result.valid = sf_readf_float(file, result.samples.data(), info.frames) == info.frames;
    sf_close(file);
    return result;
}
