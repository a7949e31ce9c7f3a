// The scan formats read through shared libraries (xylib's formats, the zip archives .brml and .rasx).
#pragma once

#include <optional>
#include <string>

#include "scan/measured_scan.h"

namespace kavri::scan {

// Two implementations share these: the readers themselves (scanformats/,
// for the Python module and the reader program kavri-read-scan), and a
// client that hands the bytes to kavri-read-scan (scanclient/), so that the
// kavri program links no shared library and starts as fast as before.

// The scan when the bytes are one of these formats, nullopt when they are
// none. Throws input::InputError naming the file and the fault.
std::optional<MeasuredScan> readSharedLibraryFormat(const std::string& path, const std::string& bytes);

// The format's name ("bruker_raw", "xrdml", "bruker-brml", ...) when the
// bytes are one of these formats, else nullopt; reads no points.
std::optional<std::string> sharedLibraryFormatOf(const std::string& path, const std::string& bytes);

}  // namespace kavri::scan
