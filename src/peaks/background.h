// The background under the peaks by SNIP clipping on the log-log-sqrt scale, with a window that widens with angle.
#pragma once

#include <vector>

namespace kavri::peaks {

// Ryan et al. (1988, Nucl. Instr. Meth. B34, 396) clip peaks away by repeatedly replacing
// each value by the mean of its neighbours m points away where that is lower; on the
// log(log(√(y+1)+1)+1) scale the clipping follows the background over several decades.
// The window m runs from the largest down to 1 (Morháč & Matoušek 2008, Appl. Spectrosc.
// 62, 91); window[i] is the largest half-width clipped at point i (about the width of a
// peak's foot there). Values below zero are lifted with the whole curve and put back.
std::vector<double> snipBackground(const std::vector<double>& y, const std::vector<int>& window);

// Clipping settles on the low side of the noise, by a roughly constant fraction of σ. That
// fraction is measured as Σ(y − background)/Σσ over the points away from peaks
// (farther than `peakReach` points from any point 2.5 σ above the background) and added
// back as that many σ of the background (the smallest σ within ±halfWidth points, not the
// larger σ on top of a peak); two rounds.
void centreOnNoise(const std::vector<double>& y, const std::vector<double>& sigma, std::vector<double>& background,
                   int halfWidth, int peakReach);

}  // namespace kavri::peaks
