// Small scan files the scan tests write: text made point by point, zip archives made with libzip, all in a temporary folder.
#pragma once

#include <unistd.h>
#include <zip.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kavri::scan::testing {

inline std::filesystem::path scratchFolder() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("kavri-scan-tests-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

inline std::string writeFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = scratchFolder() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// A zip archive of the members, as bytes.
inline std::string zipOf(const std::vector<std::pair<std::string, std::string>>& members) {
  const std::string path = (scratchFolder() / "archive.zip").string();
  std::filesystem::remove(path);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, content] : members) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
  }
  zip_close(archive);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts of a smooth made-up pattern on a regular step: a background and a few peaks.
inline double countAt(double twoTheta) {
  double y = 200.0 + 2.0 * twoTheta;
  for (const double centre : {20.0, 27.5, 31.0, 36.2}) y += 5000.0 * std::exp(-std::pow((twoTheta - centre) / 0.06, 2));
  return std::round(y);
}

inline std::vector<double> stepsFrom(double start, double step, int count) {
  std::vector<double> x;
  for (int i = 0; i < count; ++i) x.push_back(start + step * i);
  return x;
}

}  // namespace kavri::scan::testing
