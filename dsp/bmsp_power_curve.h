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
// accumulates over long segments. Pieces whose levels come near 0 (under 1e-20) are exact or
// constant 0 too, so that no fitted piece can produce a denormal number. A straight line,
// a constant and a held sample are pieces whose higher coefficients are 0; they are worked
// out as the line alone, which gives the same bits. For valueAt, values are worked out 16 at
// a time into a small look-ahead, so that a sample costs little more than a read; fill
// writes a run of values straight where the caller wants them.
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

    int getLength() const { return length; }
    double getExponent() const { return exponent; }

private:
    static constexpr int kAhead = 16;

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
    void plan(int n);
    void planLine();
    void planExact(int n, int count);
    void planZero(int n, int count);
    void fitPiece(int n, int count, double b0, double y0, double b1, double y1);
    double errorBound(double b0, double y0, double b1, double y1) const;
    double tailFactor(double b, double y) const;
    double baseAt(int n) const;
    float exactValue(int n) const;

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

    // The fitted piece: samples pieceStart .. pieceStart + pieceLength - 1.
    int pieceStart = 0;
    int pieceLength = 0;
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
};
