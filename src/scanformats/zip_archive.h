// The members of a zip archive held in memory (Bruker .brml, Rigaku .rasx), read with libzip.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavri::scan {

struct ZipMember {
  std::string name;
  std::string bytes;
};

// Whether the bytes start as a zip archive does ("PK\3\4").
bool looksLikeZip(const std::string& bytes);

// The names of the archive's members. Throws input::InputError naming the
// file when the bytes are no readable zip archive.
std::vector<std::string> zipMemberNames(const std::string& path, const std::string& bytes);

// One member's bytes, uncompressed; refuses a member larger than the scan
// files' bound (a zip bomb) or a damaged one.
std::string zipMember(const std::string& path, const std::string& bytes, const std::string& name);

}  // namespace kavri::scan
