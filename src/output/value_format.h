// Numbers as crystallographers write them: a value with its standard uncertainty in parentheses.
#pragma once

#include <string>

namespace kavri::output {

// 5.43105(3), 90.012(14), 160.19(2); with no uncertainty the value with the
// given decimals. The uncertainty keeps two digits when they start with 1
// (up to 19), else one, and the value is rounded to the same place.
std::string withUncertainty(double value, double uncertainty, int decimalsWithout);

// A fixed-point number with the given decimals.
std::string fixed(double value, int decimals);

}  // namespace kavri::output
