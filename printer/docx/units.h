#pragma once
// Lengths of the document layer. The file format counts in twips (1/20 pt);
// callers think in points and centimetres, so conversions round once, here.

namespace docx {

constexpr int RoundToInt(double v) {
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

// 1 pt = 20 twips.
constexpr int TwipsFromPoints(double pt) {
    return RoundToInt(pt * 20.0);
}

// 1 cm = 1440 / 2.54 twips (567 after rounding).
constexpr int TwipsFromCentimeters(double cm) {
    return RoundToInt(cm * 1440.0 / 2.54);
}

// Font sizes are stored in half-points.
constexpr int HalfPointsFromPoints(double pt) {
    return RoundToInt(pt * 2.0);
}

} // namespace docx
