// The settings of one search: control keywords and the limits derived from them.
#pragma once

namespace kavri {

constexpr int keywordCount = 63;
constexpr int integerKeywordCount = 54;
constexpr int firstRealKeyword = 55;
constexpr int maxDensityZ = 100;
constexpr int defaultTestLineLimit = 19;  // USE is at most this by default

// Field names are the keywords as written on the control cards.
struct RunParameters {
  // Card slots by keyword index: integers 1..54, reals 55..63 (stored at
  // realSlots[index - 54]). Slot 0 is unused.
  int intSlots[integerKeywordCount + 1] = {};
  float realSlots[keywordCount - integerKeywordCount + 1] = {};

  // Orthorhombic base-line limits.
  int OH1 = 2, OK1 = 2, OL1 = 2, OS1 = 3;
  int OH2 = 2, OK2 = 2, OL2 = 2, OS2 = 4;
  int OH3 = 2, OK3 = 2, OL3 = 2, OS3 = 4;
  // Cubic, then tetragonal and hexagonal base-line limits.
  int KH = 4, KK = 4, KL = 4, KS = 6;
  int THH = 4, THK = 4, THL = 4, THS = 4;
  int MERIT = 10, NIX = 1, LIST = 0, OMIT = 0, SELECT = -1;
  int USE = 19, IQ = 16, MONO = 0;
  // Monoclinic base-line limits.
  int MH1 = 2, MK1 = 2, ML1 = 2;
  int MH2 = 2, MK2 = 2, ML2 = 2;
  int MH3 = 2, MK3 = 2, ML3 = 2;
  int MS1 = 2, MS2 = 3, MS3 = 3;
  int MH4 = 2, MK4 = 2, ML4 = 2, MS4 = 4;
  int CHOICE = 0, CONTINUE = 0, MONOGAM = 1, MONOSET = 0;
  int MRESONE = 0, MRESTWO = 0, VCRIT = 0;
  int IDIV = 1, SHORT = 1, TRIC = 0;

  float D1 = 0.0002f, SSQTL = 0.05f, D2 = 0.0004f;
  float CEM = 25.0f, VOL = 2000.0f, WAVE = 1.5405981f;
  float DENS = 0.0f, EDENS = 0.2f, MOLW = 0.0f;

  // USE and IQ as set by the defaults, before the cards.
  int useDefault = 19;
  int iqDefault = 16;

  // Derived limits.
  float minCoefficient = 0.0f;       // WAVE² / (4·CEM²)
  float minCoefficientHex = 0.0f;    // minCoefficient · 4/3
  float minCoefficientSaved = 0.0f;  // the search restores minCoefficient from this
  int d1Scaled = 0;                  // INT(D1·100000 + 0.5)
  int d2Scaled = 0;                  // INT(D2·100000 + 0.5)
  float monoBetaLimit = 0.0f;        // 4·cos²(MONO°)
  int densityZCount = 0;             // 0 without density windows
  float detMinForZ[maxDensityZ + 1] = {};
  float detMaxForZ[maxDensityZ + 1] = {};
};

}  // namespace kavri
