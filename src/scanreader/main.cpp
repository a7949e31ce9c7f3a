// kavri-read-scan: reads a scan of a format that needs a shared library (xylib, libzip) for the kavri program.
//
//   kavri-read-scan read|format FILE NAME
//
// FILE holds the bytes, NAME is the file's name for messages and for the
// formats told by their extension. Prints "none" when the bytes are no such
// format, "error LINE REASON" when they are one but cannot be read,
// "format F" (format) or "found" and the scan as text (scan_wire.h).
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "input/input_file.h"
#include "scan/scan_bytes.h"
#include "scan/scan_wire.h"
#include "scan/shared_library_formats.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: kavri-read-scan read|format FILE NAME (the kavri program runs it)\n";
    return 2;
  }
  const std::string mode = argv[1], name = argv[3];
  try {
    const std::string bytes = kavri::scan::readScanFile(argv[2]);
    if (mode == "format") {
      const std::optional<std::string> format = kavri::scan::sharedLibraryFormatOf(name, bytes);
      std::cout << (format ? "format " + *format : std::string("none")) << "\n";
    } else {
      const std::optional<kavri::scan::MeasuredScan> scan = kavri::scan::readSharedLibraryFormat(name, bytes);
      if (scan) {
        std::cout << "found\n" << kavri::scan::wireTextOf(*scan);
      } else {
        std::cout << "none\n";
      }
    }
  } catch (const kavri::input::InputError& error) {
    std::cout << "error " << error.line() << ' ' << error.reason() << "\n";
  } catch (const std::exception& error) {
    std::cout << "error 0 " << error.what() << "\n";
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
