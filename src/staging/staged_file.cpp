// A result file written under a temporary name in its own folder and renamed into place when complete.
#include "staging/staged_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <random>

namespace kavri::staging {
namespace {

namespace fs = std::filesystem;

constexpr int creationAttempts = 100;

// strerror's buffer may be shared between threads; the category's message is not.
std::string reasonOf(int error) { return std::generic_category().message(error); }

// Six letters and digits nobody guesses: the name is made new with O_EXCL
// anyway, so a guess only makes the next attempt.
std::string randomSuffix() {
  static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += alphabet[pick(generator)];
  return suffix;
}

}  // namespace

WriteError::WriteError(const fs::path& file, const std::string& reason)
    : std::runtime_error(file.string() + ": " + reason), file_(file), reason_(reason) {}

StagedFile::StagedFile(fs::path target) : target_(std::move(target)) {
  const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  int error = EEXIST;
  for (int attempt = 0; attempt < creationAttempts && fd_ < 0 && error == EEXIST; ++attempt) {
    temporary_ = folder / ("." + target_.filename().string() + ".kavri-" + randomSuffix());
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    error = fd_ < 0 ? errno : 0;
  }
  if (fd_ < 0) throw WriteError(target_, "cannot be written: " + reasonOf(error));
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(other.fd_),
      committed_(other.committed_) {
  other.fd_ = -1;
  other.committed_ = true;  // nothing left for the moved-from file to remove
}

StagedFile::~StagedFile() {
  closeDescriptor();
  if (!committed_) ::unlink(temporary_.c_str());
}

void StagedFile::closeDescriptor() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void StagedFile::write(std::string_view text) {
  if (fd_ < 0) throw WriteError(target_, "cannot be written: already closed");
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw WriteError(target_, "cannot be written: " + reasonOf(n < 0 ? errno : ENOSPC));
    written += static_cast<std::size_t>(n);
  }
}

void StagedFile::commit() {
  if (fd_ >= 0) {
    const int status = ::close(fd_);
    fd_ = -1;
    if (status != 0) throw WriteError(target_, "cannot be written: " + reasonOf(errno));
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    throw WriteError(target_, "cannot be put in place: " + reasonOf(errno));
  }
  committed_ = true;
}

void removeOldResult(const fs::path& target) {
  if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
    throw WriteError(target, "the old result cannot be removed: " + reasonOf(errno));
  }
}

}  // namespace kavri::staging
