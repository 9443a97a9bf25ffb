// WavFileWriter: files written in every layout read back with libsndfile as written.
#include "tools/render/WavFileWriter.h"

#include "tests/tools/TempFolder.h"
#include "tests/tools/WavReader.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A value unique to channel and frame, inside full scale, on the 24-bit grid.
float probe(int channel, int frame)
{
    // The result is a whole number of 1/1024 steps between -1000 and 1000, which both float and
    // 24-bit samples hold exactly, so one comparison serves both formats. Channel 1, frame 2 gives
    // 1059 - 1000 = 59 steps.
    return static_cast<float>(((channel * 997 + frame * 31) % 2001) - 1000) / 1024.0f;
}

// Pairs the format asked of the writer with the subtype libsndfile must report for it.
struct LayoutCase {
    int channels;
    int sampleRate;
    WavSampleFormat format;
    int subtype;
};

class WavLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WavLayout, ReadsBackChannelsRateLengthAndSamples)
{
    const LayoutCase c = GetParam();
    TempFolder folder;
    const fs::path path = folder.file("out.wav");
    WavFileWriter writer;
    ASSERT_TRUE(writer.open(path.string(), c.channels, c.sampleRate, c.format)) << writer.error();

    // Three writes of uneven size: the frames must join without gaps.
    const int pieces[] = {100, 1, 411};
    // The index of the piece's first frame in the whole file. The probe values run on across the
    // writes, so a lost or repeated frame shifts everything after it and shows up.
    int frame0 = 0;
    for (int frames : pieces) {
        std::vector<std::vector<float>> planar(c.channels, std::vector<float>(frames));
        // Points into the channel vectors, which are at full size before the first pointer is
        // taken and are not resized while the writer uses them.
        std::vector<const float*> pointers;
        for (int ch = 0; ch < c.channels; ++ch) {
            for (int i = 0; i < frames; ++i) {
                planar[ch][i] = probe(ch, frame0 + i);
            }
            pointers.push_back(planar[ch].data());
        }
        ASSERT_TRUE(writer.write(pointers.data(), frames)) << writer.error();
        frame0 += frames;
    }
    // Closed before the file is read back, and checked, since finishing a file can fail like a
    // write.
    ASSERT_TRUE(writer.close()) << writer.error();

    const WavContents back = readWav(path);
    ASSERT_TRUE(back.valid);
    EXPECT_EQ(back.channels, c.channels);
    EXPECT_EQ(back.sampleRate, c.sampleRate);
    EXPECT_EQ(back.frames, frame0);
    EXPECT_EQ(back.format, SF_FORMAT_WAV | c.subtype);
    // The samples come back interleaved, so the total is frames times channels.
    ASSERT_EQ(back.samples.size(), static_cast<size_t>(frame0 * c.channels));
    for (int i = 0; i < frame0; ++i) {
        for (int ch = 0; ch < c.channels; ++ch) {
            // Stops at the first difference; one shift would otherwise report thousands.
            ASSERT_FLOAT_EQ(back.at(i, ch), probe(ch, i))
                << "frame " << i << " channel " << ch;
        }
    }
}

// Stereo and 16 channels in both formats, each at a different rate, so a rate or channel count
// fixed in the writer could not pass.
INSTANTIATE_TEST_SUITE_P(Layouts, WavLayout,
                         ::testing::Values(LayoutCase{2, 44100, WavSampleFormat::Float32, SF_FORMAT_FLOAT},
                                           LayoutCase{2, 48000, WavSampleFormat::Pcm24, SF_FORMAT_PCM_24},
                                           LayoutCase{16, 96000, WavSampleFormat::Float32, SF_FORMAT_FLOAT},
                                           LayoutCase{16, 22050, WavSampleFormat::Pcm24, SF_FORMAT_PCM_24}));

TEST(WavFileWriter, PcmClipsOverloadsAndSilencesNonFiniteSamples)
{
    TempFolder folder;
    const fs::path path = folder.file("clip.wav");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Finite overloads go to full scale and keep their sign, while infinities become silence like
    // NaN and are not treated as very loud samples.
    const std::vector<float> in = {1.5f, -3.0f, nan, inf, -inf, 0.25f};
    const std::vector<float> expected = {1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.25f};
    const float* channel = in.data();

    WavFileWriter writer;
    ASSERT_TRUE(writer.open(path.string(), 1, 44100, WavSampleFormat::Pcm24));
    ASSERT_TRUE(writer.write(&channel, static_cast<int>(in.size())));
    ASSERT_TRUE(writer.close());

    const WavContents back = readWav(path);
    ASSERT_TRUE(back.valid);
    ASSERT_EQ(back.samples.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // Positive full scale in 24 bits is 8388607 / 8388608, about 1.2e-7 below 1.0, so an exact
        // comparison would fail.
        EXPECT_NEAR(back.samples[i], expected[i], 1.0e-6) << "sample " << i;
    }
}

TEST(WavFileWriter, RefusesBadRequestsWithAMessage)
{
    TempFolder folder;
    WavFileWriter writer;
    const float sample = 0.0f;
    const float* channel = &sample;
    // Nothing has been opened yet, so the write must fail and leave a message.
    EXPECT_FALSE(writer.write(&channel, 1));
    EXPECT_FALSE(writer.error().empty());

    struct BadOpen {
        std::string path;
        int channels;
        int sampleRate;
    };
    const BadOpen cases[] = {
        {(folder.file("missing-folder") / "x.wav").string(), 2, 44100},
        {folder.file("zero-channels.wav").string(), 0, 44100},
        {folder.file("zero-rate.wav").string(), 2, 0},
        {folder.file("negative-rate.wav").string(), 2, -48000},
    };
    for (const BadOpen& c : cases) {
        // A new writer for each case, so the message checked below cannot be left over from the
        // case before.
        WavFileWriter bad;
        EXPECT_FALSE(bad.open(c.path, c.channels, c.sampleRate, WavSampleFormat::Float32)) << c.path;
        EXPECT_FALSE(bad.error().empty()) << c.path;
        // A failed open must leave the writer closed, whether the path or a number was at fault.
        EXPECT_FALSE(bad.isOpen());
    }
}

}  // namespace
