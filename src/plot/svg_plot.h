// The stick plot of a report as SVG: observed lines against the calculated lines of the best candidates (NAME.svg).
#pragma once

#include <string>

#include "output/index_report.h"

namespace kavri::plot {

// The <svg> element, to stand alone or inside an HTML page.
std::string svgPlotOf(const output::IndexReport& report);

// The SVG file: an XML declaration and the element.
std::string svgDocumentOf(const output::IndexReport& report);

}  // namespace kavri::plot
