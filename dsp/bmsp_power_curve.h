// Fast, accurate evaluation of one power-curve envelope segment, sample by sample.
#pragma once

#include <cmath>

// A segment of N samples from level L0 by delta: at sample n, with u = n / N,
//   convex:  L0 + delta * u^p
//   concave: L0 + delta * (1 - (1 - u)^p)
// Both are base + scale * b^p with b running linearly from 0 to 1 or from 1 to 0.
// A pow per sample is slow, so the curve is cut into pieces of up to 128 samples, each a
// quintic Hermite polynomial through exact values and derivatives at its two ends. A piece
// is only used where the interpolation error bound max|f^(6)| h^6 / 46080 stays under 1e-7
// of level; elsewhere (near b = 0 for exponents under 6, very short or steep segments) the
// exact value is computed per sample. Every piece starts from exact values, so no error
// accumulates over long segments.
class bmsp_power_curve {
public:
    // exponent >= 1; length >= 1 samples.
    void begin(float startLevel, float delta, double exponent, bool convex, int length);
    // The running segment is stretched or shortened; planned pieces are dropped.
    void setLength(int length);

    // Level at sample n, 0 <= n <= length (n = length gives the end level); n is clamped.
    float valueAt(int n) {
        if (n < pieceStart || n >= pieceEnd) return planAndEvaluate(n);
        return exactPiece ? exactValue(n) : pieceValue(n);
    }

    int getLength() const { return length; }
    double getExponent() const { return exponent; }

private:
    float pieceValue(int n) const {
        const double j = static_cast<double>(n - pieceStart);
        const double v = ((((a[5] * j + a[4]) * j + a[3]) * j + a[2]) * j + a[1]) * j + a[0];
        return narrow(v);
    }
    float planAndEvaluate(int n);
    void plan(int n);
    void planLine();
    void planExact(int n, int count);
    void fitPiece(int n, int count, double b0, double y0, double b1, double y1);
    double errorBound(double b0, double y0, double b1, double y1) const;
    double tailFactor(double b, double y) const;
    double baseAt(int n) const;
    float exactValue(int n) const;

    // Levels under 1e-30 are stored as 0, which keeps denormal numbers out of the output.
    static float narrow(double v) { return std::fabs(v) < 1e-30 ? 0.0f : static_cast<float>(v); }

    double base = 0.0;
    double scale = 0.0;
    double exponent = 1.0;
    double sixthDerivativeFactor = 0.0;
    bool convex = false;
    int length = 1;
    double inverseLength = 1.0;

    int pieceStart = 0;
    int pieceEnd = 0;
    bool exactPiece = true;
    double a[6] = {};

    // The exact end of the last fitted piece, which starts the next one.
    bool anchorValid = false;
    double anchorBase = 0.0;
    double anchorPower = 0.0;
};
