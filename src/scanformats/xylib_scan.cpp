// Scans in the formats xylib reads (Bruker RAW and UXD, PANalytical XRDML, Philips RD and UDF, Rigaku DAT, Sietronics CPI, DBWS, pdCIF, ...).
#include "scanformats/xylib_scan.h"

#include <xylib/xylib.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "input/input_file.h"
#include "scan/number_tokens.h"
#include "scanformats/xml_values.h"

// xylib's readers lose the blocks they were filling when they give up on a
// damaged file (a RAW cut short): a leak of the library's, a few hundred
// bytes a refused file, which a sanitized build must not take for ours.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libxy.so\n"; }
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __lsan_default_suppressions() { return "leak:libxy.so\n"; }
#endif
#endif

namespace kavri::scan {
namespace {

// Formats xylib tells by their content. DBWS files (a first line of three
// numbers) look like many a peak list, so they are taken only by their
// extensions; the others of xylib (plain and CSV columns, and formats of
// other sciences) are left to our own column reader, which names the line
// of a fault.
constexpr const char* formatsByContent[] = {"bruker_raw", "xrdml", "philips_rd", "philips_udf",
                                            "uxd",        "cpi",   "pdcif",      "rigaku_dat"};
constexpr const char* formatsByExtension[] = {"dbws"};

bool checks(const char* name, const std::string& sample) {
  const auto* info = static_cast<const xylib::FormatInfo*>(xylib_get_format_by_name(name));
  if (!info) return false;
  std::istringstream in(sample);
  try {
    return xylib::check_format(info, in, nullptr);
  } catch (const std::exception&) {
    return false;
  }
}

std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The value of the first key, in the dataset's or the block's metadata,
// whose name in lower case is one of the names.
std::optional<std::string> metaValue(const xylib::DataSet& data, const xylib::Block& block,
                                     std::initializer_list<const char*> names) {
  for (const xylib::MetaData* meta : {&block.meta, &data.meta}) {
    for (const char* name : names) {
      for (std::size_t k = 0; k < meta->size(); ++k) {
        const std::string& key = meta->get_key(k);
        if (lowerCase(key) == name) return meta->get(key);
      }
    }
  }
  return std::nullopt;
}

std::optional<double> metaNumber(const xylib::DataSet& data, const xylib::Block& block,
                                 std::initializer_list<const char*> names) {
  const std::optional<std::string> text = metaValue(data, block, names);
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  std::string first;
  in >> first;
  const std::optional<double> value = numberToken(first);
  if (!value || *value <= 0.0) return std::nullopt;
  return value;
}

std::string withoutQuotes(std::string text) {
  std::erase_if(text, [](char c) { return c == '\'' || c == '"' || c == ' '; });
  return text;
}

void readRadiation(const xylib::DataSet& data, const xylib::Block& block, MeasuredScan& scan) {
  ScanRadiation& r = scan.radiation;
  // Bruker RAW's names, then UXD's (_WL1, _WL2, _WLRATIO, _ANODE).
  r.alpha1 = metaNumber(data, block, {"alpha1", "kalpha1", "wavelength1", "used_lambda", "wavelength", "wl1"});
  r.alpha2 = metaNumber(data, block, {"alpha2", "kalpha2", "wavelength2", "wl2"});
  r.ratio21 = metaNumber(data, block, {"alpha_ratio", "ratiokalpha2kalpha1", "ratio", "wlratio"});
  r.beta = metaNumber(data, block, {"beta", "kbeta"});
  if (const std::optional<std::string> anode = metaValue(data, block, {"anode_material", "anodematerial", "anode"})) {
    r.anode = withoutQuotes(*anode);
  }
  if (r.alpha1 || r.alpha2 || !r.anode.empty()) r.source = "the file's header";
}

// xylib keeps none of a CPI file's header: its fifth line is the anode,
// its sixth the wavelength.
void readCpiRadiation(const std::string& bytes, MeasuredScan& scan) {
  std::istringstream in(bytes.substr(0, 4096));
  std::string line, anode, wavelength;
  for (int i = 1; i <= 6 && std::getline(in, line); ++i) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (i == 5) anode = withoutQuotes(line);
    if (i == 6) wavelength = withoutQuotes(line);
  }
  scan.radiation.anode = anode;
  const std::optional<double> value = numberToken(wavelength);
  if (value && *value > 0.0) scan.radiation.alpha1 = value;
  if (scan.radiation.alpha1 || !anode.empty()) scan.radiation.source = "the CPI header";
}

// xylib keeps none of an XRDML file's radiation: its <usedWavelength> and
// the tube's <anodeMaterial> are read here.
void readXrdmlRadiation(const std::string& bytes, MeasuredScan& scan) {
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size())) return;
  ScanRadiation& r = scan.radiation;
  r.alpha1 = positiveNumberOf(firstElementNamed(doc, "kAlpha1"));
  r.alpha2 = positiveNumberOf(firstElementNamed(doc, "kAlpha2"));
  r.ratio21 = positiveNumberOf(firstElementNamed(doc, "ratioKAlpha2KAlpha1"));
  r.beta = positiveNumberOf(firstElementNamed(doc, "kBeta"));
  r.anode = valueOf(firstElementNamed(doc, "anodeMaterial"));
  if (r.alpha1 || !r.anode.empty()) r.source = "the file's <usedWavelength>";
}

// xylib takes any text naming www.xrdml.com for XRDML, and loses memory
// when it then fails to read it; so an XRDML file must be well-formed XML
// with a scan's <dataPoints> (positions and intensities or counts) before
// xylib is given it.
void checkXrdml(const std::string& path, const std::string& bytes) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
  if (!parsed) {
    throw input::InputError(path, 0, "not a readable xrdml file: not well-formed XML (" + std::string(parsed.description()) +
                                         " at byte " + std::to_string(parsed.offset) + ")");
  }
  if (!firstElementNamed(doc, "xrdMeasurements")) {
    throw input::InputError(path, 0, "not a readable xrdml file: no <xrdMeasurements> element");
  }
  const pugi::xml_node points = firstElementNamed(doc, "dataPoints");
  const bool counts = firstElementNamed(points, "intensities") || firstElementNamed(points, "counts");
  if (!points || !firstElementNamed(points, "positions") || !counts) {
    throw input::InputError(path, 0, "an xrdml file with no scan data (no <dataPoints> with <positions> and "
                                     "<intensities> or <counts>)");
  }
}

}  // namespace

std::optional<std::string> xylibFormatOf(const std::string& path, std::string_view bytes) {
  const std::string sample(bytes.substr(0, 1 << 20));
  for (const char* name : formatsByContent) {
    if (checks(name, sample)) return std::string(name);
  }
  const std::string extension = lowerCase(std::filesystem::path(path).extension().string());
  for (const char* name : formatsByExtension) {
    const auto* info = xylib_get_format_by_name(name);
    if (!info) continue;
    std::istringstream exts(info->exts);
    for (std::string e; exts >> e;) {
      if ("." + e == extension && checks(name, sample)) return std::string(name);
    }
  }
  return std::nullopt;
}

MeasuredScan readXylibScan(const std::string& path, const std::string& bytes, const std::string& format) {
  MeasuredScan scan;
  scan.sourceFile = path;
  scan.format = format;
  if (format == "xrdml") checkXrdml(path, bytes);
  // The data set is made here rather than by xylib::load_string, which
  // loses it when the file turns out to be damaged.
  const auto* info = static_cast<const xylib::FormatInfo*>(xylib_get_format_by_name(format.c_str()));
  if (!info || !info->ctor) throw input::InputError(path, 0, "xylib has no reader of " + format + " files");
  std::unique_ptr<xylib::DataSet> data;
  try {
    data.reset(info->ctor());
    std::istringstream in(bytes);
    data->load_data(in, path.c_str());
  } catch (const std::exception& error) {
    throw input::InputError(path, 0, "not a readable " + format + " file: " + error.what());
  }
  if (!data || data->get_block_count() < 1) throw input::InputError(path, 0, "the " + format + " file holds no scan");
  const xylib::Block& block = *data->get_block(0);
  if (block.get_column_count() < 2) throw input::InputError(path, 0, "the " + format + " file's scan has no counts");
  const int n = block.get_point_count();
  if (n <= 0) throw input::InputError(path, 0, "the " + format + " file's scan has no points");
  const xylib::Column& x = block.get_column(1);
  const xylib::Column& y = block.get_column(2);
  scan.twoTheta.reserve(static_cast<std::size_t>(n));
  scan.counts.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    scan.twoTheta.push_back(x.get_value(i));
    scan.counts.push_back(y.get_value(i));
  }
  if (data->get_block_count() > 1) {
    scan.notes.push_back("the file holds " + std::to_string(data->get_block_count()) + " scans; the first is read");
  }
  readRadiation(*data, block, scan);
  if (format == "xrdml") readXrdmlRadiation(bytes, scan);
  if (format == "cpi") readCpiRadiation(bytes, scan);
  return scan;
}

}  // namespace kavri::scan
