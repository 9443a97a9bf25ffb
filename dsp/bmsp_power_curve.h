// Fast, accurate evaluation of one power-curve envelope segment, sample by sample.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

// A segment of N samples from level L0 by delta: at sample n, with u = n / N,
//   convex:  L0 + delta * u^p
//   concave: L0 + delta * (1 - (1 - u)^p)
// Both are base + scale * b^p with b running linearly from 0 to 1 or from 1 to 0.
// A pow per sample is slow, so the curve is cut into pieces of up to 128 samples, each a
// quintic Hermite polynomial through exact values and derivatives at its two ends. A piece
// is only used where the interpolation error bound max|f^(6)| h^6 / 46080 stays under 1e-7
// of level; elsewhere (near b = 0 for exponents under 6, very short or steep segments) the
// exact value is computed per sample. Every piece starts from exact values, so no error
// accumulates over long segments. Pieces whose levels come near 0 (under 1e-20) are exact or
// constant 0 too, so that no fitted piece can produce a denormal number. A straight line,
// a constant and a held sample are pieces whose higher coefficients are 0; they are worked
// out as the line alone, which gives the same bits. For valueAt, values are worked out 16 at
// a time into a small look-ahead, so that a sample costs little more than a read; fill
// writes a run of values straight where the caller wants them, and the render loop's run of
// 16 inside a piece is written inline (runInPiece). A segment struck again with the same
// settings replays the plans it made before (the tracks below) rather than planning again.
class bmsp_power_curve {
public:
    // exponent >= 1; length >= 1 samples.
    void begin(float startLevel, float delta, double exponent, bool convex, int length);
    // The running segment is stretched or shortened; planned pieces are dropped.
    void setLength(int length);
    // Sample n (past the end) gives `level`.
    void hold(int n, float level);

    // Level at sample n, 0 <= n <= length (n = length gives the end level); n is clamped.
    float valueAt(int n) {
        // One unsigned comparison tests both ends of the look-ahead.
        const unsigned k = static_cast<unsigned>(n - aheadStart);
        if (k < static_cast<unsigned>(aheadCount)) return ahead[k];
        return refill(n);
    }
    // valueAt(n), valueAt(n + 1), ... valueAt(n + count - 1) into out[], without the
    // look-ahead; a run inside the present piece is one pass of its formula.
    void fill(float* out, int n, int count) {
        if (n >= pieceStart && count <= pieceStart + pieceLength - n) {
            if (pieceIsLine) writeLine(out, n - pieceStart, count); else writeQuintic(out, n - pieceStart, count);
            return;
        }
        fillAcross(out, n, count);
    }

    // The render loop's run of samples.
    static constexpr int kRun = 16;
    // Whether samples n .. n + 15 all lie in the present piece.
    bool hasRunInPiece(int n) const {
        // One unsigned comparison tests both ends.
        return static_cast<unsigned>(n - pieceStart) < static_cast<unsigned>(runStarts);
    }
    // fill(out, n, kRun) where hasRunInPiece(n); returns the last value. With a gain each value
    // is stored multiplied by it in float (value * gain), and the value before the gain is
    // returned. A line is written inline.
    float runInPiece(float* out, int n) const {
        if (pieceIsLine) return writeRun(out, n - pieceStart, Line(a), Store());
        return runQuintic(out, n - pieceStart);
    }
    float runInPiece(float* out, int n, float gain) const {
        if (pieceIsLine) return writeRun(out, n - pieceStart, Line(a), ScaledStore(gain));
        return runQuintic(out, n - pieceStart, gain);
    }

    // The runs of 16 that a piece writer (Sse2Runs, the voice's AVX2 file) can give without
    // planning: inside the present piece, from it into the next remembered piece, or inside the
    // present exact run where its values are kept; none where fill() must write it.
    enum class Run : std::uint8_t { none, inPiece, intoNextPiece, inExactValues };
    Run runAt(int n) const {
        if (hasRunInPiece(n)) return Run::inPiece;
        if (!inPiece(n)) return hasRunInExactValues(n) ? Run::inExactValues : Run::none;
        return hasRunIntoNextPiece(n) ? Run::intoNextPiece : Run::none;
    }
    // fill(out, n, kRun) for a run of that kind, written by Runs, times the gain in float where
    // one is given; returns the last value before the gain. Runs::line(out, a, offset[, gain])
    // stores a[0] + a[1] * j in double for j = offset .. offset + 15 and Runs::quintic(out, a,
    // offset[, gain]) the quintic with Quintic's operations in its order, each narrowed as
    // static_cast<float> would. Runs::across(out, a, offset, b, offsetInB, split[, gain]) stores,
    // for i = 0 .. 15, the quintic a at offset + i where i < split and the quintic b at
    // offsetInB + i after; a line piece goes in as its quintic, which with a[2] .. a[5] = +0 gives
    // the line's bits (Line). Runs::copy(out, values[, gain]) stores 16 values as they are.
    template <class Runs, class... Gain>
    float runWith(Run kind, float* out, int n, Gain... gain) {
        if (kind == Run::inPiece)
            return pieceIsLine ? Runs::line(out, a, n - pieceStart, gain...)
                               : Runs::quintic(out, a, n - pieceStart, gain...);
        if (kind == Run::inExactValues) return Runs::copy(out, keptExactValues() + (n - exactStart), gain...);
        const Step& next = tracks[track].step[nextStep];
        const float last = Runs::across(out, a, n - pieceStart, next.a, n - next.start, next.start - n, gain...);
        // The next piece is now the present one, as fill() leaves it.
        enterNextPiece();
        return last;
    }

    // runWith()'s writers over a kit W: W::Line and W::Quintic value a piece's polynomial,
    // W::Store and W::ScaledStore keep four values, W::writeRun, W::writeAcross and W::copyRun
    // write a run of 16 with them. This class is the SSE2 kit (Sse2Runs); the voice's AVX2 file
    // has its own.
    template <class W>
    struct RunsOf {
        static float line(float* out, const double* a, int offset) {
            return W::writeRun(out, offset, typename W::Line(a), typename W::Store());
        }
        static float line(float* out, const double* a, int offset, float gain) {
            return W::writeRun(out, offset, typename W::Line(a), typename W::ScaledStore(gain));
        }
        static float quintic(float* out, const double* a, int offset) {
            return W::writeRun(out, offset, typename W::Quintic(a), typename W::Store());
        }
        static float quintic(float* out, const double* a, int offset, float gain) {
            return W::writeRun(out, offset, typename W::Quintic(a), typename W::ScaledStore(gain));
        }
        static float across(float* out, const double* a, int offset, const double* b, int offsetInB, int split) {
            return W::writeAcross(out, typename W::Quintic(a), offset, typename W::Quintic(b), offsetInB, split,
                                  typename W::Store());
        }
        static float across(float* out, const double* a, int offset, const double* b, int offsetInB, int split,
                            float gain) {
            return W::writeAcross(out, typename W::Quintic(a), offset, typename W::Quintic(b), offsetInB, split,
                                  typename W::ScaledStore(gain));
        }
        static float copy(float* out, const float* values) { return W::copyRun(out, values, typename W::Store()); }
        static float copy(float* out, const float* values, float gain) {
            return W::copyRun(out, values, typename W::ScaledStore(gain));
        }
    };
    using Sse2Runs = RunsOf<bmsp_power_curve>;

    int getLength() const { return length; }
    double getExponent() const { return exponent; }

private:
    static constexpr int kAhead = kRun;

    // A piece's formula on two sample offsets j at a time (exact: integers), in double precision.
    // A fitted piece is low + j^2 (middle + j^2 high), the same operations in the same order for
    // every sample.
    struct Quintic {
        explicit Quintic(const double* a)
            : a0(_mm_set1_pd(a[0])), a1(_mm_set1_pd(a[1])), a2(_mm_set1_pd(a[2])),
              a3(_mm_set1_pd(a[3])), a4(_mm_set1_pd(a[4])), a5(_mm_set1_pd(a[5])) {}
        __m128d operator()(__m128d j) const {
            const __m128d j2 = _mm_mul_pd(j, j);
            const __m128d low = _mm_add_pd(a0, _mm_mul_pd(a1, j));
            const __m128d middle = _mm_add_pd(a2, _mm_mul_pd(a3, j));
            const __m128d high = _mm_add_pd(a4, _mm_mul_pd(a5, j));
            return _mm_add_pd(low, _mm_mul_pd(j2, _mm_add_pd(middle, _mm_mul_pd(j2, high))));
        }
        __m128d a0, a1, a2, a3, a4, a5;
    };
    // A line piece. With +0 for a[2] .. a[5] and j >= 0 the quintic is (a[0] + a[1] j) + 0: only
    // the sum with +0 is left, and it matters only for a[0] = -0, which it makes +0 (a[0] + a[1] j
    // is never -0 otherwise: a line's non-zero coefficients are far from the denormal range).
    // A line keeps that +0 added to a[0] already (setLine).
    struct Line {
        explicit Line(const double* a) : start(_mm_set1_pd(a[0])), slope(_mm_set1_pd(a[1])) {}
        __m128d operator()(__m128d j) const { return _mm_add_pd(start, _mm_mul_pd(slope, j)); }
        __m128d start, slope;
    };
    // Where four values go: out[] as they are, or each multiplied by a gain in float.
    struct Store {
        void operator()(float* out, __m128 four) const { _mm_storeu_ps(out, four); }
    };
    struct ScaledStore {
        explicit ScaledStore(float g) : gain(_mm_set1_ps(g)) {}
        void operator()(float* out, __m128 four) const { _mm_storeu_ps(out, _mm_mul_ps(four, gain)); }
        __m128 gain;
    };
    // Where mask is all ones, ifTrue, elsewhere ifFalse: the chosen values' own bits.
    static __m128d pick(__m128d mask, __m128d ifTrue, __m128d ifFalse) {
        return _mm_or_pd(_mm_and_pd(mask, ifTrue), _mm_andnot_pd(mask, ifFalse));
    }
    // writeRun() of the quintic first for the run's samples i < split and of second after.
    template <class Output>
    static float writeAcross(float* out, const Quintic& first, int offset, const Quintic& second, int offsetInSecond,
                             int split, const Output& store) {
        const __m128d two = _mm_set1_pd(2.0), end = _mm_set1_pd(split);
        const __m128i pair = _mm_setr_epi32(0, 1, 0, 0);
        __m128d j = _mm_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(offset), pair));
        __m128d k = _mm_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(offsetInSecond), pair));
        __m128d i = _mm_cvtepi32_pd(pair);
        __m128 four = _mm_setzero_ps();
        for (int n = 0; n < kRun; n += 4) {
            const __m128d low = pick(_mm_cmplt_pd(i, end), first(j), second(k));
            j = _mm_add_pd(j, two);
            k = _mm_add_pd(k, two);
            i = _mm_add_pd(i, two);
            const __m128d high = pick(_mm_cmplt_pd(i, end), first(j), second(k));
            j = _mm_add_pd(j, two);
            k = _mm_add_pd(k, two);
            i = _mm_add_pd(i, two);
            four = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
            store(out + n, four);
        }
        return _mm_cvtss_f32(_mm_shuffle_ps(four, four, _MM_SHUFFLE(3, 3, 3, 3)));
    }
    template <class Output>
    static float copyRun(float* out, const float* values, const Output& store) {
        for (int n = 0; n < kRun; n += 4) store(out + n, _mm_loadu_ps(values + n));
        return values[kRun - 1];
    }

    // runInPiece() for a fitted piece, from its sample offset on.
    float runQuintic(float* out, int offset) const;
    float runQuintic(float* out, int offset, float gain) const;
    // value(j) for the kRun sample offsets from `offset` on, each narrowed to float as
    // static_cast<float> would and stored four at a time; returns the last one as narrowed.
    template <class Value, class Output>
    __attribute__((always_inline)) static float writeRun(float* out, int offset, const Value& value,
                                                         const Output& store) {
        const __m128d two = _mm_set1_pd(2.0);
        __m128d j = _mm_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(offset), _mm_setr_epi32(0, 1, 0, 0)));
        __m128 four = _mm_setzero_ps();
#pragma GCC unroll 4
        for (int i = 0; i < kRun; i += 4) {
            const __m128d first = value(j);
            j = _mm_add_pd(j, two);
            const __m128d second = value(j);
            j = _mm_add_pd(j, two);
            four = _mm_movelh_ps(_mm_cvtpd_ps(first), _mm_cvtpd_ps(second));
            store(out + i, four);
        }
        return _mm_cvtss_f32(_mm_shuffle_ps(four, four, _MM_SHUFFLE(3, 3, 3, 3)));
    }

    // Samples n .. n + 15 of the fitted piece, or up to the end of the exact run.
    float refill(int n);
    bool inPiece(int n) const { return n >= pieceStart && n < pieceStart + pieceLength; }
    bool inExact(int n) const { return n >= exactStart && n < exactEnd; }
    // Clamps n into the segment (a held sample lies past its end) and plans what covers it.
    int cover(int n);
    // fill() for a run that leaves the piece or lies outside it: plans as it goes.
    void fillAcross(float* out, int n, int count);
    // Up to count values from the covered sample n on, as far as its piece or exact run goes;
    // returns how many (at least 1).
    int write(float* out, int n, int count);
    // count values of the piece from its sample offset on.
    void writeQuintic(float* out, int offset, int count) const;
    void writeLine(float* out, int offset, int count) const;
    void dropLookAhead() { aheadStart = aheadCount = 0; }
    void setPiece(int start, int count) {
        pieceStart = start;
        pieceLength = count;
        runStarts = count >= kRun ? count - kRun + 1 : 0;
    }
    // A line piece from `start`, with a[0] + 0 stored (Line).
    void setLine(double start, double slope, int from, int count);
    void plan(int n);
    void planFresh(int n);
    void planLine();
    void planExact(int n, int count);
    void planZero(int n, int count);
    void fitPiece(int n, int count, double b0, double y0, double b1, double y1);
    // Plans remembered per curve: a segment struck again with the same settings asks for the same
    // plans from the same samples (a plan depends on nothing else), and a remembered one costs a
    // copy instead of its powers, error bounds and fit. A track keeps one segment's plans in order
    // from sample 0, up to kTrackSteps of them, and its exact runs' values while its pool has room;
    // plans past those are made afresh. All of it lives in the curve: nothing is allocated in use.
    static constexpr int kTracks = 4;
    static constexpr int kTrackSteps = 48;
    static constexpr int kTrackValues = 192;
    enum class Kind : std::uint8_t { fitted, zero, exact };
    struct Step {
        int start = 0;
        int count = 0;
        int values = -1;  // an exact run's first value in its track's pool, or -1: not kept
        Kind kind = Kind::exact;
        double a[6] = {};
        double endBase = 0.0;  // a fitted piece's b and b^p at its end: the next plan's anchor
        double endPower = 0.0;
    };
    // What a segment's plans depend on, as bits (exponent 1, a line, has no track).
    struct Settings {
        std::uint64_t base = 0, scale = 0, exponent = ~0ull;  // a NaN's bits: no segment has them
        int length = 0;
        bool convex = false;
        bool operator==(const Settings& o) const {
            return base == o.base && scale == o.scale && exponent == o.exponent && length == o.length &&
                   convex == o.convex;
        }
    };
    struct Track {
        Settings settings;
        int steps = 0;
        int pooled = 0;
        Step step[kTrackSteps];
        float pool[kTrackValues] = {};
    };
    Settings settings() const {
        return Settings{bitsOf(base), bitsOf(scale), bitsOf(exponent), length, convex};
    }
    // The track for the segment's settings; settings not met before take the oldest track's place.
    void chooseTrack();
    // The plan just made afresh from sample n, kept when it follows the last one its track keeps.
    void remember(int n);
    void keepExactValues(Track& t, Step& step);
    const float* keptExactValues() const { return tracks[track].pool + exactValuesAt; }
    void replay(const Step& step);
    // Samples n .. n + 15 run from the present piece into the next one, which is remembered and
    // covers the rest of them.
    bool hasRunIntoNextPiece(int n) const {
        const int end = pieceStart + pieceLength;
        if (track < 0 || nextStep >= tracks[track].steps || inExact(end)) return false;
        const Step& next = tracks[track].step[nextStep];
        return next.start == end && next.kind != Kind::exact && end + next.count >= n + kRun;
    }
    // Samples n .. n + 15, outside the present piece, all lie in the exact run, its values kept.
    bool hasRunInExactValues(int n) const {
        return exactValuesAt >= 0 && n >= exactStart && n <= exactEnd - kRun;
    }
    // replay() of a fitted or zero piece: inline, for the callers that must not call out.
    void replayPiece(const Step& step) {
        std::memcpy(a, step.a, sizeof a);
        pieceIsLine = step.kind == Kind::zero;
        setPiece(step.start, step.count);
        anchorValid = step.kind == Kind::fitted;
        anchorBase = step.endBase;
        anchorPower = step.endPower;
    }
    // plan() of the remembered piece that follows the present one.
    void enterNextPiece() {
        dropLookAhead();
        replayPiece(tracks[track].step[nextStep++]);
    }
    double errorBound(double b0, double y0, double b1, double y1) const;
    double tailFactor(double b, double y) const;
    double baseAt(int n) const;
    float exactValue(int n) const;

    // std::pow(x, p), remembered: a segment struck again asks for the same powers again (its
    // bases are n / length), and pow costs a hundred instructions or more (several times that
    // with the 32-bit build's x87 pow). A remembered result is the call's own, bit for bit.
    double power(double x, double p) const {
        const std::uint64_t xBits = bitsOf(x), pBits = bitsOf(p);
        Memo& m = memo[((xBits ^ (pBits >> 7)) * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits)];
        if (m.x != xBits || m.p != pBits) {
            m.x = xBits;
            m.p = pBits;
            m.y = std::pow(x, p);
        }
        return m.y;
    }
    static std::uint64_t bitsOf(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }
    struct Memo {
        std::uint64_t x = ~0ull, p = ~0ull;  // a NaN's bits: no call has them
        double y = 0.0;
    };
    static constexpr int kMemoBits = 10;

    // Levels under 1e-20 are given as 0, which keeps denormal numbers out of the output.
    static float narrow(double v) { return std::fabs(v) < kTiny ? 0.0f : static_cast<float>(v); }
    static constexpr double kTiny = 1e-20;

    double base = 0.0;
    double scale = 0.0;
    double exponent = 1.0;
    double sixthDerivativeFactor = 0.0;
    bool convex = false;
    int length = 1;
    double inverseLength = 1.0;

    float ahead[kAhead] = {};
    int aheadStart = 0;
    int aheadCount = 0;

    // The fitted piece: samples pieceStart .. pieceStart + pieceLength - 1; the runs inside it
    // start at pieceStart .. pieceStart + runStarts - 1.
    int pieceStart = 0;
    int pieceLength = 0;
    int runStarts = 0;
    double a[6] = {};
    // a[2] .. a[5] are +0 (a line, a constant or a held sample).
    bool pieceIsLine = false;
    // The run of samples computed exactly: exactStart .. exactEnd - 1.
    int exactStart = 0;
    int exactEnd = 0;

    // The exact end of the last fitted piece, which starts the next one.
    bool anchorValid = false;
    double anchorBase = 0.0;
    double anchorPower = 0.0;

    // Where the track's pool keeps the exact run's values, or -1.
    int exactValuesAt = -1;

    // The running segment's track (-1: none, for a line), the step after the plan in force, and
    // the track that new settings take next. Indices, not pointers: a copied curve stays whole.
    int track = -1;
    int nextStep = 0;
    int oldestTrack = 0;

    // Last, away from the fields every sample reads.
    Track tracks[kTracks];
    mutable Memo memo[1 << kMemoBits];
};

