// The file dialog: reading the names, opening the files and the messages of a failed open.
#include "run/file_dialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "report/run_ended.h"

namespace kavri {
namespace {

namespace fs = std::filesystem;

TEST(FileName, TakenFromTheReply) {
  struct Case {
    const char* reply;
    const char* name;
  };
  const Case cases[] = {
      {"data.dat", "data.dat"},
      {"data.dat   ", "data.dat"},
      {"  data.dat\t", "data.dat"},
      {"", ""},
      {"      ", ""},
      {"dir with blank/a b.dat ", "dir with blank/a b.dat"},
      // Only the first 40 characters are the name.
      {"0123456789012345678901234567890123456789overflow", "0123456789012345678901234567890123456789"},
      {"012345678901234567890123456789012345678 x", "012345678901234567890123456789012345678"},
  };
  for (const Case& k : cases) EXPECT_EQ(fileNameFromReply(k.reply), k.name) << '"' << k.reply << '"';
}

class FileDialog : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kavri-dialog-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    std::ofstream(folder + "/in.dat") << "TITLE\n";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Runs the dialog on the typed replies; returns how the run ended, or
  // finished when the dialog returned.
  RunEnded::Reason dialog(const std::string& typed) {
    keyboard.str(typed);
    ReportStreams report(keyboard, console);
    try {
      runFileDialog(report);
      report.write(Channel::longOutput, R"(" long")");
      report.write(Channel::condensed, R"(" short")");
    } catch (const RunEnded& ended) {
      return ended.reason;
    }
    return RunEnded::Reason::finished;
  }

  std::string folder;
  std::istringstream keyboard;
  std::ostringstream console;
};

TEST_F(FileDialog, OpensTheThreeFilesInTurn) {
  EXPECT_EQ(dialog(folder + "/in.dat\n" + folder + "/out.long   \n" + folder + "/out.short\n"),
            RunEnded::Reason::finished);
  EXPECT_EQ(console.str(), " Input file......: \n Output file.....: \n Condensed output file.....: \n");
  std::ifstream longFile(folder + "/out.long"), shortFile(folder + "/out.short");
  std::string line;
  ASSERT_TRUE(std::getline(longFile, line));
  EXPECT_EQ(line, " long");
  ASSERT_TRUE(std::getline(shortFile, line));
  EXPECT_EQ(line, " short");
}

TEST_F(FileDialog, SameNameForBothOutputsIsOpenedAsGiven) {
  EXPECT_EQ(dialog(folder + "/in.dat\n" + folder + "/out\n" + folder + "/out\n"), RunEnded::Reason::finished);
  EXPECT_TRUE(fs::exists(folder + "/out"));
}

TEST_F(FileDialog, FailedOpens) {
  struct Case {
    std::string typed;
    const char* message;
    bool longCreated;
  };
  const Case cases[] = {
      {folder + "/missing.dat\n" + folder + "/out.long\n", " OPEN ERROR ON KAVRI INPUT DATA FILE ", false},
      {"\n" + folder + "/out.long\n", " OPEN ERROR ON KAVRI INPUT DATA FILE ", false},
      {folder + "\n" + folder + "/out.long\n", " OPEN ERROR ON KAVRI INPUT DATA FILE ", false},
      {folder + "/in.dat\n" + folder + "/no/such/folder.long\n", " OPEN ERROR ON PRINTER OUTPUT FILE ", false},
      {folder + "/in.dat\n" + folder + "/out.long\n" + folder + "/no/such.short\n",
       " OPEN ERROR ON CONDENSED OUTPUT FILE ", true},
  };
  for (const Case& k : cases) {
    console.str("");
    fs::remove(folder + "/out.long");
    EXPECT_EQ(dialog(k.typed), RunEnded::Reason::error) << k.message;
    std::string shown = console.str();
    if (!shown.empty() && shown.back() == '\n') shown.pop_back();
    // The message is the last console line, shown with its own first blank.
    EXPECT_EQ(shown.substr(shown.rfind('\n') + 1), k.message);
    EXPECT_EQ(fs::exists(folder + "/out.long"), k.longCreated) << k.message;
    if (k.longCreated) {
      EXPECT_EQ(fs::file_size(folder + "/out.long"), 0u);
    }
  }
}

// Opening an output over the input data file would empty the data set.
TEST_F(FileDialog, AnOutputThatIsTheInputFileIsNotOpened) {
  const std::string input = folder + "/in.dat";
  const std::string sameFile = folder + "/./in.dat";
  const std::vector<std::pair<std::string, const char*>> cases = {
      {input + "\n" + input + "\n", " OPEN ERROR ON PRINTER OUTPUT FILE "},
      {input + "\n" + sameFile + "\n", " OPEN ERROR ON PRINTER OUTPUT FILE "},
      {input + "\n" + folder + "/out.long\n" + input + "\n", " OPEN ERROR ON CONDENSED OUTPUT FILE "},
  };
  for (const auto& [typed, message] : cases) {
    console.str("");
    EXPECT_EQ(dialog(typed), RunEnded::Reason::error) << message;
    EXPECT_NE(console.str().find(message), std::string::npos) << message;
    std::ifstream data(input);
    std::string title;
    ASSERT_TRUE(std::getline(data, title)) << message;
    EXPECT_EQ(title, "TITLE") << message;
  }
}

TEST_F(FileDialog, KeyboardClosedBeforeAReply) {
  EXPECT_EQ(dialog(folder + "/in.dat\n"), RunEnded::Reason::error);
  EXPECT_NE(console.str().find(" No file name: the keyboard input has ended "), std::string::npos);
}

TEST_F(FileDialog, NamesGivenUpFrontUseTheSameMessages) {
  ReportStreams report(keyboard, console);
  EXPECT_NO_THROW(openRunFiles(report, folder + "/in.dat", folder + "/a", folder + "/b"));
  try {
    openRunFiles(report, folder + "/in.dat", folder + "/x/a", folder + "/b");
    ADD_FAILURE() << "the open did not fail";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.reason, RunEnded::Reason::error);
  }
  EXPECT_NE(console.str().find(" OPEN ERROR ON PRINTER OUTPUT FILE "), std::string::npos);
  EXPECT_EQ(console.str().find("Input file"), std::string::npos);
}

// The program itself: names as arguments, the help and version options and
// the exit status of a run that ends by error.
class ProgramEntry : public FileDialog {
 protected:
  struct Result {
    int status = -1;
    std::string out, err;
  };

  Result run(const std::string& arguments, const std::string& input = "/dev/null") {
    const std::string command = "cd '" + folder + "' && '" + KAVRI_BINARY + "' " + arguments + " < " + input +
                                " > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream out(folder + "/out.txt"), err(folder + "/err.txt");
    std::ostringstream outText, errText;
    outText << out.rdbuf();
    errText << err.rdbuf();
    result.out = outText.str();
    result.err = errText.str();
    return result;
  }

  void SetUp() override {
    FileDialog::SetUp();
    if (!fs::exists(KAVRI_BINARY)) GTEST_SKIP() << "the program is not built";
  }
};

TEST_F(ProgramEntry, HelpAndVersion) {
  const Result help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: kavri [INPUT LONG CONDENSED]\n", 0), 0u) << help.out;
  const Result version = run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("kavri ", 0), 0u) << version.out;
}

TEST_F(ProgramEntry, WrongArgumentsShowTheUsageOnTheErrorStream) {
  for (const char* arguments : {"in.dat", "in.dat a", "in.dat a b c", "--verbose", "in.dat --help b"}) {
    const Result result = run(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_EQ(result.out, "") << arguments;
    EXPECT_NE(result.err.find("Usage: kavri"), std::string::npos) << arguments;
  }
}

TEST_F(ProgramEntry, FailedOpenEndsWithStatusOne) {
  const Result result = run("missing.dat a.long a.short");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, " OPEN ERROR ON KAVRI INPUT DATA FILE \nStop - Program terminated.\n");
  EXPECT_FALSE(fs::exists(folder + "/a.long"));
}

TEST_F(ProgramEntry, ClosedKeyboardAtAPromptEndsWithStatusOne) {
  const Result result = run("");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            " Input file......: \n No file name: the keyboard input has ended \nStop - Program terminated.\n");
}

}  // namespace
}  // namespace kavri
