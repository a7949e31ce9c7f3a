// Result files staged under temporary names: complete or absent, and never written through a link.
#include "staging/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kavri::staging {
namespace {

namespace fs = std::filesystem;

// A temporary folder of its own for each test, removed with its contents at the end of the scope,
// so that counting entries sees only what the test made.
class Folder {
 public:
  Folder() {
    // mkdtemp overwrites the six X in place, hence the writable string and its data().
    std::string pattern = (fs::temp_directory_path() / "kavri-staging-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    // The overload with an error code does not throw, which a destructor must not do.
    fs::remove_all(path_, ignored);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  // Counts every entry, hidden files and links included, so a temporary file left behind shows up
  // whatever its name.
  std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), {})); }

 private:
  fs::path path_;
};

// A file that cannot be opened also reads as an empty string, so the tests compare with text that
// is not empty.
std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StagedFile, TheTargetChangesOnlyWhenCommitted) {
  const Folder folder;
  // The unnamed stream closes at the end of the statement, so the old content is on disk before
  // staging starts.
  std::ofstream(folder / "r.json") << "old\n";
  StagedFile file(folder / "r.json");
  // In the same folder the temporary file shares the target's file system, which a rename needs to
  // replace the target in one step.
  EXPECT_EQ(file.temporary().parent_path(), (folder / "r.json").parent_path());
  file.write("new\n");
  EXPECT_EQ(contentOf(folder / "r.json"), "old\n");
  file.commit();
  EXPECT_EQ(contentOf(folder / "r.json"), "new\n");
  EXPECT_EQ(folder.entries(), 1u);
}

TEST(StagedFile, AFileNotCommittedLeavesNothingBehind) {
  const Folder folder;
  std::ofstream(folder / "r.json") << "old\n";
  {
    StagedFile file(folder / "r.json");
    file.write("half");
    // Shows that the temporary file did exist, so the single entry counted after the scope proves
    // its removal.
    EXPECT_TRUE(fs::exists(file.temporary()));
  }
  EXPECT_EQ(contentOf(folder / "r.json"), "old\n");
  EXPECT_EQ(folder.entries(), 1u);
}

TEST(StagedFile, ALinkAtTheTargetIsReplacedNotFollowed) {
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file");
    const Folder folder;
    // In the dangling case the victim is never made; writing through the link would create it,
    // which the existence check below would catch.
    if (!dangling) std::ofstream(folder / "victim") << "precious\n";
    fs::create_symlink(folder / "victim", folder / "r.svg");
    StagedFile file(folder / "r.svg");
    file.write("<svg/>\n");
    file.commit();
    // symlink_status looks at the entry itself; status would follow a surviving link and report
    // the victim as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "r.svg")));
    EXPECT_EQ(contentOf(folder / "r.svg"), "<svg/>\n");
    EXPECT_EQ(fs::exists(folder / "victim"), !dangling);
    if (!dangling) EXPECT_EQ(contentOf(folder / "victim"), "precious\n");
  }
}

TEST(StagedFile, TakesThePermissionsOfANewFile) {
  const Folder folder;
  // The mask belongs to the whole process, so it is fixed for a known result and put back
  // afterwards. A new file gets 0666 without the bits of 022, which is 0644.
  const mode_t mask = umask(022);
  StagedFile file(folder / "r.html");
  file.commit();
  umask(mask);
  EXPECT_EQ(fs::status(folder / "r.html").permissions(), fs::perms(0644));
}

TEST(StagedFile, AFolderThatIsNotThereIsNamedWithTheTarget) {
  const Folder folder;
  try {
    StagedFile file(folder / "missing" / "r.long");
    // FAIL returns from the test and throws nothing, so the handler below does not swallow it.
    FAIL() << "staged in a missing folder";
  } catch (const WriteError& error) {
    // The error must name the target the caller asked for, not the temporary name.
    EXPECT_EQ(error.file(), folder / "missing" / "r.long");
    EXPECT_EQ(error.reason(), "cannot be written: No such file or directory");
  }
}

TEST(StagedFile, ATargetThatIsAFolderIsNamedWhenCommitted) {
  const Folder folder;
  fs::create_directory(folder / "r.json");
  // The inner folder keeps the target from being empty and serves as evidence that the failed
  // commit removed nothing.
  fs::create_directory(folder / "r.json" / "inside");
  StagedFile file(folder / "r.json");
  // Staging beside a folder succeeds; the conflict appears only when the file is to take the
  // folder's name.
  EXPECT_THROW(file.commit(), WriteError);
  EXPECT_TRUE(fs::is_directory(folder / "r.json" / "inside"));
}

TEST(RemoveOldResult, RemovesALinkButNotWhatItPointsAt) {
  const Folder folder;
  std::ofstream(folder / "victim") << "precious\n";
  fs::create_symlink(folder / "victim", folder / "r.json");
  removeOldResult(folder / "r.json");
  // A file that does not exist is no error: the call must return without throwing.
  removeOldResult(folder / "never there.json");
  // symlink_status would still see the link itself, even a dangling one, so this proves the entry
  // is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "r.json")));
  EXPECT_EQ(contentOf(folder / "victim"), "precious\n");
}

}  // namespace
}  // namespace kavri::staging
