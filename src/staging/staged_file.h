// A result file written under a temporary name in its own folder and renamed into place when complete.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavri::staging {

// A file that could not be staged, written or put in place: the file's
// (final) name and the system's reason.
class WriteError : public std::runtime_error {
 public:
  WriteError(const std::filesystem::path& file, const std::string& reason);
  const std::filesystem::path& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path file_;
  std::string reason_;
};

// The temporary is ".NAME.kavri-XXXXXX" beside the target, created new
// (O_EXCL, so never through a link or over a file already there) with the
// permissions the umask gives a new file. Until commit() the target is not
// touched, so a run that is killed leaves the target as it was (and its
// temporary behind). commit() renames the temporary onto the target: a
// symbolic link planted there is replaced, never followed, and a reader
// sees the old file or the new one, never a part. A staged file not
// committed is removed when it goes out of scope.
class StagedFile {
 public:
  // Throws WriteError naming the target when the temporary cannot be made.
  explicit StagedFile(std::filesystem::path target);
  ~StagedFile();
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // Where a writer that opens files by name (the search) writes.
  const std::filesystem::path& temporary() const { return temporary_; }

  // Writes the whole text into the temporary; throws WriteError.
  void write(std::string_view text);
  // Puts the temporary in place of the target; throws WriteError.
  void commit();

 private:
  void closeDescriptor();
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

// Removes a file (or a link, never what it points at) that a new result
// will replace, so that no old result stands beside new ones while the
// set is put in place. Nothing there is no fault; throws WriteError.
void removeOldResult(const std::filesystem::path& target);

}  // namespace kavri::staging
