#pragma once

#include <cmath>

// The windows and the printout are laid out in twips.
inline constexpr double twipsPerInch = 1440;

// To the nearest whole number, halves to the even neighbour, so that a value exactly between two
// twips does not always drift the same way. std::nearbyint rounds so in the default rounding
// mode, which the program never changes.
inline double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

// value / 2, rounded as roundHalfEven rounds; every int halves exactly in a double.
inline int halfRoundedToEven(int value)
{
    return static_cast<int>(roundHalfEven(value / 2.0));
}
