// Writes rendered audio to a WAV file through libsndfile, as 32-bit float or 24-bit PCM.
#include "tools/render/WavFileWriter.h"

#include <sndfile.h>

#include <cmath>

namespace {

// PCM cannot hold NaN or infinity; such samples are written as silence.
float pcmSafe(float sample) { return std::isfinite(sample) ? sample : 0.0f; }

}  // namespace

// Closes a file left open, but the result is lost here; call close() to learn whether it
// succeeded.
WavFileWriter::~WavFileWriter()
{
    if (file_ != nullptr) {
        sf_close(file_);
    }
}

bool WavFileWriter::open(const std::string& path, int channels, int sampleRate,
                         WavSampleFormat format)
{
    if (file_ != nullptr) {
        return fail("a WAV file is already open");
    }
    if (channels <= 0 || sampleRate <= 0) {
        return fail("a WAV file needs at least one channel and a positive sample rate");
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (format == WavSampleFormat::Float32 ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_24);
    // Asks libsndfile about the combination of format, channels and rate before sf_open creates
    // the file.
    if (sf_format_check(&info) == 0) {
        return fail("libsndfile cannot write this WAV format");
    }
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    // There is no handle after a failed open, so the library's general error is read with a null
    // one.
    if (file_ == nullptr) {
        return fail("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    // Out-of-range floats clip to full scale instead of wrapping around in PCM.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    channels_ = channels;
    format_ = format;
    // A message from an earlier failed attempt would otherwise make close() report failure for
    // this file.
    error_.clear();
    return true;
}

bool WavFileWriter::write(const float* const* channels, int frames)
{
    if (file_ == nullptr) {
        return fail("no WAV file is open");
    }
    if (frames <= 0) {
        return true;
    }
    // libsndfile takes one interleaved buffer, so two channels become L0 R0 L1 R1. The buffer is a
    // member so that blocks of similar size reuse its memory.
    interleaved_.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels_));
    size_t k = 0;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels_; ++c) {
            const float sample = channels[c][i];
            // Only PCM replaces non-finite samples; the float format stores them as they came.
            interleaved_[k++] = format_ == WavSampleFormat::Pcm24 ? pcmSafe(sample) : sample;
        }
    }
    // The count is in frames, not single samples; a short write counts as a failure.
    if (sf_writef_float(file_, interleaved_.data(), frames) != frames) {
        return fail(std::string("writing audio failed: ") + sf_strerror(file_));
    }
    return true;
}

// Also reports an earlier failed write, because error_ is kept until the next successful open.
// Calling it again returns the same verdict without touching a file.
bool WavFileWriter::close()
{
    if (file_ == nullptr) {
        return error_.empty();
    }
    const int result = sf_close(file_);
    // The handle is gone whatever sf_close returned, so it is cleared before the check to keep the
    // destructor from closing it twice.
    file_ = nullptr;
    if (result != 0) {
        return fail(std::string("closing the WAV file failed: ") + sf_error_number(result));
    }
    return error_.empty();
}

// Keeps the first message, which is closest to the cause; later failures do not replace it.
bool WavFileWriter::fail(const std::string& message)
{
    if (error_.empty()) {
        error_ = message;
    }
    return false;
}
