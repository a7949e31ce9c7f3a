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

// A wavelength as given by the user, in a comment or to --wave: in Å when
// `angstrom` is set, else `fault` says why it cannot be used.
struct WavelengthReading {
  std::optional<double> angstrom;
  std::string fault;       // "'abc' is no wavelength: expected ..."
  std::string conversion;  // "0.15406 nm" when given in a unit other than Å
};

// A name of the table (any case; "Kα" or "K-alpha" for "Ka", blanks and
// dashes passed over: "Cu Ka1"), an element of the table alone for its Kα1
// line ("Mo" is MoKa1, as the cards' default WAVE is CuKa1), or a number
// with an optional unit, attached or after blanks: Å (or A, angstrom), or
// nm, pm (m, cm, mm, µm too) converted to Å; a unit of energy (eV, keV) is
// a fault. The value in Å must lie in the range above. With decimalComma a
// comma may stand for the point ("1,5406").
WavelengthReading readWavelength(std::string_view text, bool decimalComma = false);

// readWavelength's value, nullopt when it has a fault.
std::optional<double> wavelengthNamed(std::string_view text);

// What a comment says of the wavelength. A comment states one when
// "wavelength", "lambda" or "λ" (at the start of a word, maybe with a
// suffix: "lambda1", and a unit in brackets: "wavelength (nm)") is followed
// by "=" or ":", or directly by a number or a name; what follows must then
// be a usable wavelength. "wavelength unknown" states none.
struct WavelengthStatement {
  bool stated = false;
  WavelengthReading reading;  // when stated
};

// The statement of a comment: "wavelength = 1.54056", "Wavelength: 1.5406 A",
// "lambda 1.5406", "λ = CuKa1", "wavelength (nm) = 0.15406". With
// decimalComma (the file's peak lines have decimal commas) "1,5406" is
// 1.5406; without it such a value is a fault, never 1 Å.
WavelengthStatement wavelengthInComment(std::string_view comment, bool decimalComma = false);

// "1.5405981 Å (CuKa1)" or "1.54056 Å".
std::string wavelengthLabel(double angstrom);

}  // namespace kavri::input
