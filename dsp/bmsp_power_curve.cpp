// Fast, accurate evaluation of one power-curve envelope segment.
#include "dsp/bmsp_power_curve.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kLongestPiece = 128;
constexpr int kShortestPiece = 4;
constexpr int kExactRun = 8;
constexpr double kTolerance = 1e-7;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

void bmsp_power_curve::begin(float startLevel, float delta, double p, bool isConvex, int samples) {
    convex = isConvex;
    exponent = p < 1.0 ? 1.0 : p;
    base = convex ? startLevel : static_cast<double>(startLevel) + delta;
    scale = convex ? delta : -static_cast<double>(delta);
    sixthDerivativeFactor = 1.0;
    for (int k = 0; k < 6; ++k) sixthDerivativeFactor *= exponent - k;
    setLength(samples);
}

void bmsp_power_curve::setLength(int samples) {
    length = samples < 1 ? 1 : samples;
    inverseLength = 1.0 / length;
    anchorValid = false;
    pieceStart = pieceLength = 0;
    exactStart = exactEnd = 0;
    dropLookAhead();
}

void bmsp_power_curve::hold(int n, float level) {
    std::fill(a, a + 6, 0.0);
    a[0] = level;
    pieceStart = n;
    pieceLength = 1;
    anchorValid = false;
    dropLookAhead();
}

double bmsp_power_curve::baseAt(int n) const {
    return convex ? n * inverseLength : (length - n) * inverseLength;
}

float bmsp_power_curve::exactValue(int n) const {
    return narrow(base + scale * std::pow(baseAt(n), exponent));
}

float bmsp_power_curve::refill(int n) {
    const auto inPiece = [this](int m) { return m >= pieceStart && m < pieceStart + pieceLength; };
    // A held sample lies past the end; everything else is clamped into the segment.
    if (!inPiece(n)) {
        n = std::clamp(n, 0, length);
        if (!inPiece(n) && !(n >= exactStart && n < exactEnd)) plan(n);
    }
    if (inPiece(n)) fillFromPiece(n); else fillExact(n);
    return ahead[0];
}

void bmsp_power_curve::fillFromPiece(int n) {
    // A fixed count of independent evaluations, which the compiler can vectorise; values past
    // the piece are never handed out.
    const double offset = n - pieceStart;
    for (int i = 0; i < kAhead; ++i) {
        const double j = offset + i;
        const double j2 = j * j;
        const double low = a[0] + a[1] * j, middle = a[2] + a[3] * j, high = a[4] + a[5] * j;
        ahead[i] = static_cast<float>(low + j2 * (middle + j2 * high));
    }
    aheadStart = n;
    aheadCount = std::min(kAhead, pieceStart + pieceLength - n);
}

void bmsp_power_curve::fillExact(int n) {
    const int count = std::min({kAhead, exactEnd - n, length + 1 - n});
    for (int i = 0; i < count; ++i) ahead[i] = exactValue(n + i);
    aheadStart = n;
    aheadCount = count;
}

void bmsp_power_curve::plan(int n) {
    if (exponent == 1.0) return planLine();
    const int count = std::min(kLongestPiece, length - n);
    if (count <= 0) return planExact(n, 1);

    const double b0 = baseAt(n);
    const double y0 = anchorValid && anchorBase == b0 ? anchorPower : std::pow(b0, exponent);
    for (int k = count;;) {
        const double b1 = baseAt(n + k);
        const double y1 = std::pow(b1, exponent);
        const double v0 = std::fabs(base + scale * y0), v1 = std::fabs(base + scale * y1);
        if (std::max(v0, v1) < kTiny) return planZero(n, k);
        if (std::min(v0, v1) < kTiny) return planExact(n, k);
        const double bound = errorBound(b0, y0, b1, y1);
        if (bound <= kTolerance) return fitPiece(n, k, b0, y0, b1, y1);
        if (k <= kShortestPiece || !(bound < kInfinity)) return planExact(n, std::min(k, kExactRun));
        // The bound shrinks at least with the sixth power of the piece length.
        const int shrunk = static_cast<int>(k * std::pow(kTolerance / bound, 1.0 / 6.0) * 0.9);
        k = std::max(kShortestPiece, std::min(shrunk, k / 2));
    }
}

void bmsp_power_curve::planLine() {
    // Exponent 1: both shapes are the straight line L0 + delta * n / N.
    const double startLevel = convex ? base : base + scale;
    const double delta = convex ? scale : -scale;
    std::fill(a, a + 6, 0.0);
    a[0] = startLevel;
    a[1] = delta * inverseLength;
    pieceStart = 0;
    pieceLength = length + 1;
    // Only tiny levels or steps bring a line's non-zero values near the denormal range.
    const auto tiny = [](double level) { return level != 0.0 && std::fabs(level) < 1e-8; };
    if (tiny(delta) || tiny(startLevel) || tiny(startLevel + delta)) planExact(0, length + 1);
}

void bmsp_power_curve::planExact(int n, int count) {
    pieceStart = pieceLength = 0;
    exactStart = n;
    exactEnd = n + count;
    anchorValid = false;
}

void bmsp_power_curve::planZero(int n, int count) {
    std::fill(a, a + 6, 0.0);
    pieceStart = n;
    pieceLength = count;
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

    pieceStart = n;
    pieceLength = count;
    anchorValid = true;
    anchorBase = b1;
    anchorPower = y1;
}
