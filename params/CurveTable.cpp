// Filling and interpolating the curve tables of exponential and decibel parameters.
#include "params/CurveTable.h"

#include <cmath>

// Computes a curve ahead of time so that reading a value costs only an interpolation between two
// neighbours. Each fill writes points 0 to kSize - 1 and must end with repeatLastPoint, because
// lookup at p = 1 also reads the point after the last.
CurveTable::CurveTable() : data_(kSize + 1, 0.0f) {}

void CurveTable::fillExponential(double a, double b)
{
    const bool exponential = a > 0.0 && b > 0.0 && std::isfinite(a) && std::isfinite(b);
    const double octaves = exponential ? std::log(b / a) / std::log(2.0) : 0.0;
    for (int i = 0; i < kSize; ++i)
    {
        const double x = static_cast<double>(i) / (kSize - 1);
        data_[i] = static_cast<float>(exponential ? a * std::pow(2.0, x * octaves) : a + (b - a) * x);
    }
    repeatLastPoint();
}

void CurveTable::fillDecibel(double minDb, double maxDb)
{
    const double ga = std::pow(10.0, minDb / 20.0);
    const double gb = std::pow(10.0, maxDb / 20.0);
    // If a gain underflows to zero the ratio becomes 0, so the curve stays flat at ga and no log
    // of zero is taken.
    const double logRatio = (ga > 0.0 && gb > 0.0) ? std::log(gb / ga) : 0.0;
    // The bottom of a decibel range is silence, not the gain of its minimum.
    data_[0] = 0.0f;
    for (int i = 1; i < kSize; ++i)
        data_[i] = static_cast<float>(ga * std::exp(i * logRatio / (kSize - 1)));
    repeatLastPoint();
}

float CurveTable::lookup(double p) const
{
    if (!(p > 0.0))
        p = 0.0;
    else if (p > 1.0)
        p = 1.0;
    const double x = (kSize - 1) * p;
    const int i = static_cast<int>(x);
    const double f = x - i;
    // At p = 0.5, x is 511.5, so points 511 and 512 count half each.
    return static_cast<float>((1.0 - f) * data_[i] + f * data_[i + 1]);
}

void CurveTable::repeatLastPoint()
{
    data_[kSize] = data_[kSize - 1];
}
