// The scan formats read through shared libraries, read here by xylib and libzip themselves.
#include "scan/shared_library_formats.h"

#include "input/input_file.h"
#include "scanformats/bruker_brml_scan.h"
#include "scanformats/rigaku_rasx_scan.h"
#include "scanformats/xylib_scan.h"
#include "scanformats/zip_archive.h"

namespace kavri::scan {
namespace {

// Sorts a file's bytes between the zip archives and xylib's formats and hands them to the matching
// reader. Archives are told apart by their member names alone, with the Bruker test first; other
// bytes go to xylib only when it recognises a format.
MeasuredScan readArchive(const std::string& path, const std::string& bytes) {
  const std::vector<std::string> names = zipMemberNames(path, bytes);
  if (isBrukerBrml(names)) return readBrukerBrml(path, bytes, names);
  if (isRigakuRasx(names)) return readRigakuRasx(path, bytes, names);
  throw input::InputError(path, 0, "a zip archive with no scan in it (neither a Bruker .brml nor a Rigaku .rasx)");
}

}  // namespace

std::optional<MeasuredScan> readSharedLibraryFormat(const std::string& path, const std::string& bytes) {
  if (looksLikeZip(bytes)) return readArchive(path, bytes);
  if (const std::optional<std::string> format = xylibFormatOf(path, bytes)) return readXylibScan(path, bytes, *format);
  return std::nullopt;
}

std::optional<std::string> sharedLibraryFormatOf(const std::string& path, const std::string& bytes) {
  // The members are not listed here, so a zip that readArchive would refuse is still named.
  if (looksLikeZip(bytes)) return std::string("zip");
  return xylibFormatOf(path, bytes);
}

}  // namespace kavri::scan
