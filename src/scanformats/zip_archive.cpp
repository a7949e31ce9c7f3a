// The members of a zip archive held in memory (Bruker .brml, Rigaku .rasx), read with libzip.
#include "scanformats/zip_archive.h"

#include <zip.h>

#include <memory>

#include "input/input_file.h"
#include "scan/scan_bytes.h"

namespace kavri::scan {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct MemberCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string zipErrorText(zip_error_t& error) {
  // The text belongs to the error, so it is copied before zip_error_fini frees it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

Archive openArchive(const std::string& path, const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip does not free it, so bytes must outlive the
  // Archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) throw input::InputError(path, 0, "not a readable zip archive: " + zipErrorText(error));
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    // Only a successful open takes over the source; after a failure it must be freed here.
    zip_source_free(source);
    throw input::InputError(path, 0, "not a readable zip archive (cut short or damaged?): " + zipErrorText(error));
  }
  zip_error_fini(&error);
  return Archive(archive);
}

}  // namespace

// Position 0 limits rfind to the start, so the rest is not searched.
bool looksLikeZip(const std::string& bytes) { return bytes.rfind("PK\x03\x04", 0) == 0; }

std::vector<std::string> zipMemberNames(const std::string& path, const std::string& bytes) {
  const Archive archive = openArchive(path, bytes);
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    if (const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
  }
  return names;
}

std::string zipMember(const std::string& path, const std::string& bytes, const std::string& name) {
  const Archive archive = openArchive(path, bytes);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive.get(), name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    throw input::InputError(path, 0, "the archive's member " + name + " cannot be read");
  }
  // Checked before the buffer is allocated; a member of exactly the bound passes.
  if (stat.size > maxScanFileBytes) {
    throw input::InputError(path, 0, "the archive's member " + name + " is larger than " +
                                         std::to_string(maxScanFileBytes >> 20) + " MB");
  }
  // Declared after archive, so it is closed first.
  std::unique_ptr<zip_file_t, MemberCloser> file(zip_fopen(archive.get(), name.c_str(), 0));
  if (!file) throw input::InputError(path, 0, "the archive's member " + name + " cannot be opened");
  std::string content(static_cast<std::size_t>(stat.size), '\0');
  std::size_t done = 0;
  while (done < content.size()) {
    // A read may return less than asked. With 10 bytes expected, reads of 6 and then 0 leave done
    // at 6, which throws below.
    const zip_int64_t got = zip_fread(file.get(), content.data() + done, content.size() - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (done != content.size()) {
    throw input::InputError(path, 0, "the archive's member " + name + " is damaged or cut short");
  }
  return content;
}

}  // namespace kavri::scan
