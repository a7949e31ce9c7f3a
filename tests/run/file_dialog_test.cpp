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

// These tests cover the way from a typed reply to three open files, and the messages and the end
// of the run when that fails. The FileDialog fixture gives each test a fresh folder with a small
// data file, feeds the replies from a string, and turns a RunEnded exception into a return value.
// ProgramEntry builds on the same folder but starts the real program through the shell and looks
// at its output, error text and exit status.
TEST(FileName, TakenFromTheReply) {
  struct Case {
    const char* reply;
    const char* name;
  };
  // Blanks and tabs go from both ends, while blanks inside a name stay. The last reply is 39
  // digits, a blank and an x, 41 characters in all, so cutting it at 40 would lose the x.
  const Case cases[] = {
      {"data.dat", "data.dat"},
      {"data.dat   ", "data.dat"},
      {"  data.dat\t", "data.dat"},
      {"", ""},
      {"      ", ""},
      {"dir with blank/a b.dat ", "dir with blank/a b.dat"},
      // Nothing is cut: a name beyond 40 characters is refused by the dialog, not shortened.
      {"0123456789012345678901234567890123456789overflow", "0123456789012345678901234567890123456789overflow"},
      {"012345678901234567890123456789012345678 x", "012345678901234567890123456789012345678 x"},
  };
  for (const Case& k : cases) EXPECT_EQ(fileNameFromReply(k.reply), k.name) << '"' << k.reply << '"';
}

class FileDialog : public testing::Test {
 protected:
  void SetUp() override {
    // The dialog refuses names over 40 characters, so the folder name has to stay short. Under
    // /tmp it takes 24 characters, and the longest name typed below, with "/no/such/f.long" added,
    // comes to 39.
    std::string pattern = (fs::temp_directory_path() / "kavri-dialog-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer, and the folder name is taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // The unnamed stream is closed at the end of this statement, so the data is on disk before a
    // test opens the file.
    std::ofstream(folder + "/in.dat") << "TITLE\n";
  }
  void TearDown() override {
    // The overload with an error code keeps a failed removal from throwing out of the clean-up.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Runs the dialog on the typed replies; returns how the run ended, or
  // finished when the dialog returned.
  RunEnded::Reason dialog(const std::string& typed) {
    // str() replaces the text and starts again at its beginning, but it does not clear the
    // stream's end-of-file or fail flags. A test that calls dialog() repeatedly therefore needs
    // every call but the last to stop before the replies run out.
    keyboard.str(typed);
    ReportStreams report(keyboard, console);
    try {
      runFileDialog(report);
      // One distinct line goes to each channel, so a test can tell from the files which output
      // went where. These writes are skipped when the dialog ends the run.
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
  // Comparing the whole console text shows that the prompts come in this order and that nothing
  // else is printed, the two channel lines included.
  EXPECT_EQ(console.str(), " Input file......: \n Output file.....: \n Condensed output file.....: \n");
  std::ifstream longFile(folder + "/out.long"), shortFile(folder + "/out.short");
  std::string line;
  ASSERT_TRUE(std::getline(longFile, line));
  EXPECT_EQ(line, " long");
  ASSERT_TRUE(std::getline(shortFile, line));
  EXPECT_EQ(line, " short");
}

// Two streams into one file would overwrite each other's lines.
TEST_F(FileDialog, OneFileForBothOutputsIsRefused) {
  // The link is made before its target, which the next line creates. The three pairs then cover an
  // identical name, another spelling of a path that does not exist yet, and a link to an existing
  // file.
  fs::create_symlink(folder + "/kept", folder + "/link");
  std::ofstream(folder + "/kept") << "earlier output\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {folder + "/out", folder + "/out"},
      {folder + "/out", folder + "/./out"},
      {folder + "/kept", folder + "/link"},
  };
  for (const auto& [longName, condensedName] : cases) {
    // The console text is emptied for each pair, so a message left by an earlier one cannot
    // satisfy the check.
    console.str("");
    EXPECT_EQ(dialog(folder + "/in.dat\n" + longName + "\n" + condensedName + "\n"), RunEnded::Reason::error);
    EXPECT_NE(console.str().find(" OPEN ERROR ON CONDENSED OUTPUT FILE \n " + condensedName +
                                 ": the same file as the long output file"),
              std::string::npos)
        << console.str();
    // The refusal has to come before the long output is created, otherwise an empty file would be
    // left behind.
    EXPECT_FALSE(fs::exists(folder + "/out")) << condensedName;
  }
  std::ifstream kept(folder + "/kept");
  std::string line;
  ASSERT_TRUE(std::getline(kept, line));
  EXPECT_EQ(line, "earlier output");
}

TEST_F(FileDialog, NameLongerThanFortyCharactersIsRefused) {
  // This is one character over the limit of 40.
  const std::string name(41, 'n');
  EXPECT_EQ(dialog(folder + "/in.dat\n" + name + "\n"), RunEnded::Reason::error);
  EXPECT_NE(console.str().find(" File name longer than 40 characters: " + name), std::string::npos)
      << console.str();
  EXPECT_FALSE(fs::exists(folder + "/" + name.substr(0, 40)));
}

TEST_F(FileDialog, FailedOpens) {
  struct Case {
    std::string typed;
    const char* message;
    bool longCreated;
  };
  // The input fails as a missing file, an empty reply and a folder. The replies stop at the name
  // that is refused or soon after, so a dialog that asked for all three names before checking the
  // long output would report the end of the keyboard input in the fourth case instead.
  const Case cases[] = {
      {folder + "/missing.dat\n" + folder + "/out.long\n", " OPEN ERROR ON KAVRI INPUT DATA FILE ", false},
      {"\n" + folder + "/out.long\n", " OPEN ERROR ON KAVRI INPUT DATA FILE ", false},
      {folder + "\n" + folder + "/out.long\n", " OPEN ERROR ON KAVRI INPUT DATA FILE ", false},
      {folder + "/in.dat\n" + folder + "/no/such/f.long\n", " OPEN ERROR ON PRINTER OUTPUT FILE ", false},
      {folder + "/in.dat\n" + folder + "/out.long\n" + folder + "/no/such.short\n",
       " OPEN ERROR ON CONDENSED OUTPUT FILE ", false},
  };
  for (const Case& k : cases) {
    console.str("");
    // A file left by an earlier case would make the existence check below meaningless.
    fs::remove(folder + "/out.long");
    EXPECT_EQ(dialog(k.typed), RunEnded::Reason::error) << k.message;
    std::string shown = console.str();
    if (!shown.empty() && shown.back() == '\n') shown.pop_back();
    // The message is shown with its own first blank, then the reason when there is one.
    EXPECT_NE(shown.find(std::string(k.message)), std::string::npos) << shown;
    EXPECT_EQ(fs::exists(folder + "/out.long"), k.longCreated) << k.message;
  }
}

// The checks come before any output file is emptied: a condensed file that
// cannot be created leaves the earlier long output as it was.
TEST_F(FileDialog, FailedCondensedOpenKeepsTheEarlierLongOutput) {
  // Here the long output exists already, so the test can see whether its content survives, which
  // the check for a newly created file cannot show.
  std::ofstream(folder + "/out.long") << "earlier run\n";
  EXPECT_EQ(dialog(folder + "/in.dat\n" + folder + "/out.long\n" + folder + "/no/such.short\n"),
            RunEnded::Reason::error);
  EXPECT_NE(console.str().find(" " + folder + "/no/such.short: No such file or directory"), std::string::npos)
      << console.str();
  std::ifstream earlier(folder + "/out.long");
  std::string line;
  ASSERT_TRUE(std::getline(earlier, line));
  EXPECT_EQ(line, "earlier run");
}

// Opening an output over the input data file would empty the data set.
TEST_F(FileDialog, AnOutputThatIsTheInputFileIsNotOpened) {
  const std::string input = folder + "/in.dat";
  // The same file is spelled differently here, so comparing the names as text would not be enough
  // to recognise it.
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
    // The data file is read again after every attempt, because an output opened over it would have
    // emptied it even though the run ended with the right message.
    std::ifstream data(input);
    std::string title;
    ASSERT_TRUE(std::getline(data, title)) << message;
    EXPECT_EQ(title, "TITLE") << message;
  }
}

TEST_F(FileDialog, KeyboardClosedBeforeAReply) {
  // Only the first prompt gets a reply, so the second one meets the end of the input.
  EXPECT_EQ(dialog(folder + "/in.dat\n"), RunEnded::Reason::error);
  EXPECT_NE(console.str().find(" No file name: the keyboard input has ended "), std::string::npos);
}

TEST_F(FileDialog, NamesGivenUpFrontUseTheSameMessages) {
  ReportStreams report(keyboard, console);
  EXPECT_NO_THROW(openRunFiles(report, folder + "/in.dat", folder + "/a", folder + "/b"));
  try {
    // The folder "x" does not exist, so this open has to throw. The line after it is reached only
    // when no exception came.
    openRunFiles(report, folder + "/in.dat", folder + "/x/a", folder + "/b");
    ADD_FAILURE() << "the open did not fail";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.reason, RunEnded::Reason::error);
  }
  EXPECT_NE(console.str().find(" OPEN ERROR ON PRINTER OUTPUT FILE "), std::string::npos);
  // Names passed in directly must not bring up the prompts.
  EXPECT_EQ(console.str().find("Input file"), std::string::npos);
}

// The program itself: names as arguments, the help and version options and
// the exit status of a run that ends by error.
class ProgramEntry : public FileDialog {
 protected:
  struct Result {
    // The value -1 remains when the command did not exit normally, for example after a signal, and
    // so cannot be mistaken for an exit status.
    int status = -1;
    std::string out, err;
  };

  // By default the program reads from /dev/null, so a prompt meets the end of input at once
  // instead of waiting on the terminal of the test run.
  Result run(const std::string& arguments, const std::string& input = "/dev/null") {
    // The command first changes into the test folder, so relative names in the arguments and both
    // capture files land there. The arguments are not quoted, which lets the shell split them into
    // words.
    const std::string command = "cd '" + folder + "' && '" + KAVRI_BINARY + "' " + arguments + " < " + input +
                                " > out.txt 2> err.txt";
    // system() returns a wait status, not the exit status itself, so the macros on the next lines
    // have to unpack it.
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
    // Skipping in SetUp keeps the test body from running, so a build without the program reports
    // these tests as skipped, not failed.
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
  // A single argument is answered before the search program starts (tests/e2e/command_line_habits_test.cpp).
  for (const char* arguments : {"in.dat a", "in.dat a b c", "in.dat --help b"}) {
    const Result result = run(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_EQ(result.out, "") << arguments;
    EXPECT_NE(result.err.find("Usage: kavri"), std::string::npos) << arguments;
  }
}

TEST_F(ProgramEntry, FailedOpenEndsWithStatusOne) {
  const Result result = run("missing.dat a.long a.short");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            " OPEN ERROR ON KAVRI INPUT DATA FILE \n missing.dat: No such file or directory \n"
            "Stop - Program terminated.\n");
  // The input is refused before the long output is touched.
  EXPECT_FALSE(fs::exists(folder + "/a.long"));
}

TEST_F(ProgramEntry, ClosedKeyboardAtAPromptEndsWithStatusOne) {
  // Without arguments the program falls back to the dialog, and its first prompt finds the input
  // already at its end.
  const Result result = run("");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            " Input file......: \n No file name: the keyboard input has ended \nStop - Program terminated.\n");
}

}  // namespace
}  // namespace kavri
