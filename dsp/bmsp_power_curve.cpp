// Fast, accurate evaluation of one power-curve envelope segment.
#include "dsp/bmsp_power_curve.h"

#include <emmintrin.h>

#include <algorithm>
#include <limits>

namespace {

constexpr int kLongestPiece = 128;
constexpr int kShortestPiece = 4;
constexpr int kExactRun = 8;
constexpr double kTolerance = 1e-7;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// value(j) for j = offset, offset + 1, ... two at a time (j is exact: an integer), each narrowed
// to float as static_cast<float> would.
template <class Value>
inline void writePairs(float* out, int offset, int count, const Value& value) {
    const __m128d two = _mm_set1_pd(2.0);
    __m128d j = _mm_set_pd(offset + 1, offset);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128d first = value(j);
        j = _mm_add_pd(j, two);
        const __m128d second = value(j);
        j = _mm_add_pd(j, two);
        _mm_storeu_ps(out + i, _mm_movelh_ps(_mm_cvtpd_ps(first), _mm_cvtpd_ps(second)));
    }
    if (i + 2 <= count) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_castps_si128(_mm_cvtpd_ps(value(j))));
        j = _mm_add_pd(j, two);
        i += 2;
    }
    if (i < count) _mm_store_ss(out + i, _mm_cvtpd_ps(value(j)));
}

} // namespace

void bmsp_power_curve::begin(float startLevel, float delta, double p, bool isConvex, int samples) {
    convex = isConvex;
    exponent = p < 1.0 ? 1.0 : p;
    base = convex ? startLevel : static_cast<double>(startLevel) + delta;
    scale = convex ? delta : -static_cast<double>(delta);
    sixthDerivativeFactor = 1.0;
    for (int k = 0; k < 6; ++k) sixthDerivativeFactor *= exponent - k;
    setLength(samples);
    // A line is one plan for the whole segment: made now, its first run can be written at once.
    if (exponent == 1.0) planLine();
}

void bmsp_power_curve::setLength(int samples) {
    length = samples < 1 ? 1 : samples;
    inverseLength = 1.0 / length;
    anchorValid = false;
    setPiece(0, 0);
    exactStart = exactEnd = 0;
    exactValuesAt = -1;
    dropLookAhead();
    chooseTrack();
}

void bmsp_power_curve::chooseTrack() {
    track = -1;
    nextStep = 0;
    if (exponent == 1.0) return;
    const Settings now = settings();
    for (int i = 0; i < kTracks; ++i)
        if (tracks[i].settings == now) {
            track = i;
            return;
        }
    track = oldestTrack;
    oldestTrack = (oldestTrack + 1) % kTracks;
    Track& t = tracks[track];
    t.settings = now;
    t.steps = 0;
    t.pooled = 0;
}

void bmsp_power_curve::hold(int n, float level) {
    setLine(level, 0.0, n, 1);
    anchorValid = false;
    dropLookAhead();
}

void bmsp_power_curve::setLine(double start, double slope, int from, int count) {
    std::fill(a, a + 6, 0.0);
    a[0] = start + 0.0;
    a[1] = slope;
    pieceIsLine = true;
    setPiece(from, count);
}

double bmsp_power_curve::baseAt(int n) const {
    return convex ? n * inverseLength : (length - n) * inverseLength;
}

float bmsp_power_curve::exactValue(int n) const {
    return narrow(base + scale * power(baseAt(n), exponent));
}

float bmsp_power_curve::refill(int n) {
    n = cover(n);
    aheadStart = n;
    if (!inPiece(n)) {
        aheadCount = write(ahead, n, kAhead);
        return ahead[0];
    }
    // Always the whole look-ahead: values past the piece are never handed out.
    runInPiece(ahead, n);
    aheadCount = std::min(kAhead, pieceStart + pieceLength - n);
    return ahead[0];
}

void bmsp_power_curve::fillAcross(float* out, int n, int count) {
    while (count > 0) {
        const int covered = cover(n);
        // Outside the segment every sample gives the clamped one's value.
        const int done = write(out, covered, covered == n ? count : 1);
        out += done;
        n += done;
        count -= done;
    }
}

int bmsp_power_curve::cover(int n) {
    if (inPiece(n)) return n;
    n = std::clamp(n, 0, length);
    if (!inPiece(n) && !inExact(n)) plan(n);
    return n;
}

int bmsp_power_curve::write(float* out, int n, int count) {
    // Every plan covers the sample it was made for, so either branch writes at least one value.
    if (inPiece(n)) {
        const int done = std::min(count, pieceStart + pieceLength - n);
        if (pieceIsLine) writeLine(out, n - pieceStart, done); else writeQuintic(out, n - pieceStart, done);
        return done;
    }
    const int done = std::min({count, exactEnd - n, length + 1 - n});
    if (exactValuesAt >= 0) {
        std::copy_n(keptExactValues() + (n - exactStart), done, out);
        return done;
    }
    for (int i = 0; i < done; ++i) out[i] = exactValue(n + i);
    return done;
}

// Out of line: inlined beside the line, its many live registers slowed the line down.
float bmsp_power_curve::runQuintic(float* out, int offset) const { return writeRun(out, offset, Quintic(a), Store()); }

float bmsp_power_curve::runQuintic(float* out, int offset, float gain) const {
    return writeRun(out, offset, Quintic(a), ScaledStore(gain));
}

// A run of 16 gets the copy without loop control.
void bmsp_power_curve::writeQuintic(float* out, int offset, int count) const {
    if (count == kRun) writeRun(out, offset, Quintic(a), Store());
    else writePairs(out, offset, count, Quintic(a));
}

void bmsp_power_curve::writeLine(float* out, int offset, int count) const {
    if (count == kRun) writeRun(out, offset, Line(a), Store());
    else writePairs(out, offset, count, Line(a));
}

void bmsp_power_curve::plan(int n) {
    // The look-ahead only ever holds values of the plan in force.
    dropLookAhead();
    if (exponent == 1.0) return planLine();
    if (track >= 0 && nextStep < tracks[track].steps && tracks[track].step[nextStep].start == n)
        return replay(tracks[track].step[nextStep++]);
    planFresh(n);
    remember(n);
}

void bmsp_power_curve::remember(int n) {
    if (track < 0 || nextStep != tracks[track].steps || tracks[track].steps == kTrackSteps) return;
    Track& t = tracks[track];
    const Step* last = t.steps > 0 ? &t.step[t.steps - 1] : nullptr;
    if (n != (last != nullptr ? last->start + last->count : 0)) return;
    Step& step = t.step[t.steps];
    step.start = n;
    if (inPiece(n)) {
        step.kind = pieceIsLine ? Kind::zero : Kind::fitted;
        step.count = pieceLength;
        std::copy(a, a + 6, step.a);
        step.endBase = anchorBase;
        step.endPower = anchorPower;
    } else {
        step.kind = Kind::exact;
        step.count = exactEnd - n;
        keepExactValues(t, step);
    }
    nextStep = ++t.steps;
}

void bmsp_power_curve::keepExactValues(Track& t, Step& step) {
    step.values = -1;
    if (step.count > kTrackValues - t.pooled) return;
    step.values = t.pooled;
    float* values = t.pool + t.pooled;
    for (int i = 0; i < step.count; ++i) values[i] = exactValue(step.start + i);
    exactValuesAt = t.pooled;
    t.pooled += step.count;
}

void bmsp_power_curve::replay(const Step& step) {
    if (step.kind == Kind::exact) {
        planExact(step.start, step.count);
        exactValuesAt = step.values;
        return;
    }
    replayPiece(step);
}

void bmsp_power_curve::planFresh(int n) {
    const int count = std::min(kLongestPiece, length - n);
    if (count <= 0) return planExact(n, 1);

    const double b0 = baseAt(n);
    const double y0 = anchorValid && anchorBase == b0 ? anchorPower : power(b0, exponent);
    for (int k = count;;) {
        const double b1 = baseAt(n + k);
        const double y1 = power(b1, exponent);
        const double v0 = std::fabs(base + scale * y0), v1 = std::fabs(base + scale * y1);
        if (std::max(v0, v1) < kTiny) return planZero(n, k);
        if (std::min(v0, v1) < kTiny) return planExact(n, k);
        const double bound = errorBound(b0, y0, b1, y1);
        if (bound <= kTolerance) return fitPiece(n, k, b0, y0, b1, y1);
        if (k <= kShortestPiece || !(bound < kInfinity)) return planExact(n, std::min(k, kExactRun));
        // The bound shrinks at least with the sixth power of the piece length.
        const int shrunk = static_cast<int>(k * power(kTolerance / bound, 1.0 / 6.0) * 0.9);
        k = std::max(kShortestPiece, std::min(shrunk, k / 2));
    }
}

void bmsp_power_curve::planLine() {
    // Exponent 1: both shapes are the straight line L0 + delta * n / N.
    const double startLevel = convex ? base : base + scale;
    const double delta = convex ? scale : -scale;
    setLine(startLevel, delta * inverseLength, 0, length + 1);
    // Only tiny levels or steps bring a line's non-zero values near the denormal range.
    const auto tiny = [](double level) { return level != 0.0 && std::fabs(level) < 1e-8; };
    if (tiny(delta) || tiny(startLevel) || tiny(startLevel + delta)) planExact(0, length + 1);
}

void bmsp_power_curve::planExact(int n, int count) {
    setPiece(0, 0);
    exactStart = n;
    exactEnd = n + count;
    exactValuesAt = -1;
    anchorValid = false;
}

void bmsp_power_curve::planZero(int n, int count) {
    setLine(0.0, 0.0, n, count);
    anchorValid = false;
}

// |f^(6)(b)| / |P6| = b^(p - 6), from the known b^p.
double bmsp_power_curve::tailFactor(double b, double y) const {
    if (b > 0.0) {
        const double b2 = b * b;
        return y / (b2 * b2 * b2);
    }
    if (exponent > 6.0) return 0.0;
    return exponent == 6.0 ? 1.0 : kInfinity;
}

double bmsp_power_curve::errorBound(double b0, double y0, double b1, double y1) const {
    // b^(p - 6) is monotonic, so its largest value on the piece is at one of the ends.
    const double largest = std::max(tailFactor(b0, y0), tailFactor(b1, y1));
    const double h = std::fabs(b1 - b0);
    const double h2 = h * h;
    return std::fabs(sixthDerivativeFactor * scale) * largest * (h2 * h2 * h2) / 46080.0;
}

void bmsp_power_curve::fitPiece(int n, int count, double b0, double y0, double b1, double y1) {
    // Values and first two derivatives at both ends, in the piece's own variable s = 0 .. 1.
    const double h = b1 - b0;
    const double p = exponent;
    const auto slope = [p, h](double b, double y) { return b > 0.0 ? p * y / b * h : 0.0; };
    const auto bend = [p, h](double b, double y) { return b > 0.0 ? p * (p - 1.0) * y / (b * b) * h * h : 0.0; };
    const double d0 = slope(b0, y0), d1 = slope(b1, y1);
    const double e0 = bend(b0, y0), e1 = bend(b1, y1);
    const double rise = y1 - y0;

    const double c[6] = {
        y0,
        d0,
        0.5 * e0,
        10.0 * rise - 6.0 * d0 - 4.0 * d1 - 1.5 * e0 + 0.5 * e1,
        -15.0 * rise + 8.0 * d0 + 7.0 * d1 + 1.5 * e0 - e1,
        6.0 * rise - 3.0 * d0 - 3.0 * d1 - 0.5 * e0 + 0.5 * e1,
    };
    // Rescale from s to the sample offset j = s * count, and from b^p to the level.
    const double perSample = 1.0 / count;
    double power = 1.0;
    for (int i = 0; i < 6; ++i) {
        a[i] = scale * c[i] * power;
        power *= perSample;
    }
    a[0] += base;

    pieceIsLine = false;
    setPiece(n, count);
    anchorValid = true;
    anchorBase = b1;
    anchorPower = y1;
}
