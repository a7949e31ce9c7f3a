// Wavelengths by name, as `--wave` and the comments of peak-list files give them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavri::input {

struct NamedWavelength {
  const char* name;
  double angstrom;
};

// Kα1 lines from Hölzer et al. (1997) and Deslattes et al. (2003); CuKa1 is
// the card language's default WAVE, so that a peak list and its card-format
// twin give the same search. CuKa is Kα1 and Kα2 weighted 2:1.
inline constexpr NamedWavelength namedWavelengths[] = {
    {"CuKa1", 1.5405981}, {"CuKa", 1.5418},      {"MoKa1", 0.7093171}, {"CoKa1", 1.788965},
    {"FeKa1", 1.9360413}, {"CrKa1", 2.2897260}, {"AgKa1", 0.5594218},
};

inline constexpr double cardDefaultWavelength = 1.5405981;  // WAVE when no card sets it

// Wavelengths outside this range (Å) are no X-ray or neutron diffraction.
inline constexpr double shortestWavelength = 0.05;
inline constexpr double longestWavelength = 20.0;

// A name of the table (any case; "Kα" for "Ka") or a number in Å within the
// range above; nullopt otherwise.
std::optional<double> wavelengthNamed(std::string_view text);

// The wavelength a comment states: "wavelength = 1.54056", "Wavelength: 1.5406 A",
// "lambda 1.5406", "λ = CuKa1". nullopt when the comment states none.
std::optional<double> wavelengthInComment(std::string_view comment);

// "1.5405981 Å (CuKa1)" or "1.54056 Å".
std::string wavelengthLabel(double angstrom);

}  // namespace kavri::input
