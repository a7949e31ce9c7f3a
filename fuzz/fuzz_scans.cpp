// Fuzzes the scan readers of `kavri index` and `kavri peaks`: every format told apart by content, and the scan-or-peak-list test.
#include <cstddef>
#include <cstdint>
#include <string>

#include "input/input_file.h"
#include "scan/scan_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the file name, whose extension some formats are told by.
  static const char* const names[] = {"scan.xy", "scan.raw", "scan.dbw", "scan.brml"};
  const std::string name = names[data[0] & 0x03];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  kavri::scan::tellScanFromPeakList(name, bytes);
  try {
    kavri::scan::readScanFrom(name, bytes);
  } catch (const kavri::input::InputError&) {
    // A refused scan is a normal outcome.
  }
  return 0;
}
