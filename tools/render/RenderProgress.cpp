// Progress of a render on stderr: a self-overwriting line on a terminal, steps of 10 % elsewhere.
#include "tools/render/RenderProgress.h"

namespace {

// Short renders finish before this and never draw a progress line.
constexpr auto kTerminalDelay = std::chrono::milliseconds(400);
// Limits the redraws to about ten a second, however small the blocks are.
constexpr auto kTerminalInterval = std::chrono::milliseconds(100);

}  // namespace

RenderProgress::RenderProgress(std::FILE* out, Mode mode, int64_t totalFrames, double sampleRate)
    : out_(out),
      mode_(out != nullptr && totalFrames > 0 && sampleRate > 0.0 ? mode : Mode::Off),
      totalFrames_(totalFrames),
      sampleRate_(sampleRate),
      start_(Clock::now()),
      lastPrint_(start_)
{
}

void RenderProgress::update(int64_t doneFrames)
{
    if (mode_ == Mode::Lines) {
        // Multiplying first keeps the integer division useful: 150000 of 441000 frames gives 3,
        // printed as 30 %. A block that spans several tenths prints only the last one.
        const int tenth = static_cast<int>(doneFrames * 10 / totalFrames_);
        if (tenth != lastTenth_) {
            lastTenth_ = tenth;
            std::fprintf(out_, "ostin-render: %3d %%\n", tenth * 10);
            std::fflush(out_);
        }
        return;
    }
    if (mode_ == Mode::Terminal) {
        const Clock::time_point now = Clock::now();
        // The first line waits only for the start delay; the interval applies to later ones.
        if (now - start_ >= kTerminalDelay && (!shown_ || now - lastPrint_ >= kTerminalInterval)) {
            lastPrint_ = now;
            printTerminalLine(doneFrames);
        }
    }
}

void RenderProgress::finish()
{
    if (mode_ == Mode::Terminal && shown_) {
        printTerminalLine(totalFrames_);
        std::fputc('\n', out_);
        std::fflush(out_);
    } else if (mode_ == Mode::Lines && lastTenth_ != 10) {
        // Tenth 10 means that the last update already printed 100 %, so it isn't repeated.
        update(totalFrames_);
    }
}

void RenderProgress::printTerminalLine(int64_t doneFrames)
{
    shown_ = true;
    const double percent = 100.0 * static_cast<double>(doneFrames) / static_cast<double>(totalFrames_);
    // The carriage return without a newline lets the next call overwrite this line; finish() adds
    // the newline.
    std::fprintf(out_, "\rostin-render: %8.1f s of %.1f s  %3.0f %%", static_cast<double>(doneFrames) / sampleRate_,
                 static_cast<double>(totalFrames_) / sampleRate_, percent);
    std::fflush(out_);
}
