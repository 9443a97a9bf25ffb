// A 1024-point lookup table that maps a position 0..1 to a value on an exponential or decibel curve.
#pragma once

#include <vector>

class CurveTable
{
public:
    static constexpr int kSize = 1024;

    CurveTable();

    // a * (b / a)^(i / (size - 1)); both ends must be positive, otherwise the table is linear a..b.
    void fillExponential(double a, double b);
    // Gains from minDb to maxDb with point 0 forced to silence.
    void fillDecibel(double minDb, double maxDb);

    // Linear interpolation in double precision; p is clamped to 0..1 and NaN reads as 0.
    float lookup(double p) const;

private:
    void repeatLastPoint();

    // kSize + 1 points: the last repeats its neighbour so i + 1 never leaves the array.
    std::vector<float> data_;
};
