// Writes rendered audio to a WAV file through libsndfile, as 32-bit float or 24-bit PCM.
#pragma once

#include <string>
#include <vector>

struct sf_private_tag;

enum class WavSampleFormat { Float32, Pcm24 };

class WavFileWriter {
public:
    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    bool open(const std::string& path, int channels, int sampleRate, WavSampleFormat format);
    // One pointer per channel, frames samples each.
    bool write(const float* const* channels, int frames);
    // Finishes the header; false if any write or the close failed.
    bool close();

    bool isOpen() const { return file_ != nullptr; }
    int channels() const { return channels_; }
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& message);

    sf_private_tag* file_ = nullptr;
    int channels_ = 0;
    WavSampleFormat format_ = WavSampleFormat::Float32;
    std::vector<float> interleaved_;
    std::string error_;
};
