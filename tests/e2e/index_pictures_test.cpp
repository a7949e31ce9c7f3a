// `kavri index` leaves a picture and a page beside its other files, and both open in real tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/program_run.h"
#include "support/document_tools.h"

namespace kavri::e2e {
namespace {

namespace fs = std::filesystem;

TEST(IndexPictures, EveryRunLeavesAPictureAndAPageThatOpen) {
  // A monoclinic cell, a pattern with unindexed lines given as d-spacings, and one where nothing is found.
  const std::string inputs[] = {std::string(KAVRI_EXAMPLES) + "/monoclinic-baddeleyite.dat",
                                dataPath("patterns-robust/r15.dat"), dataPath("patterns-robust/r05.dat")};
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const std::string name = fs::path(input).stem().string();
    const std::string directory = freshDirectory();
    fs::copy_file(input, directory + "/" + name + ".dat");
    const RawRun run = runRawIn(directory, "", "index " + name + ".dat --out 'out put'", 120);
    ASSERT_EQ(run.exitStatus, 0) << run.console;
    const std::string out = directory + "/out put/" + name;
    const testing::ToolRun render = testing::renderSvg(out + ".svg", out + ".png");
    EXPECT_EQ(render.exitStatus, 0) << render.output;
    EXPECT_GT(fs::file_size(out + ".png"), 10000u);
    const testing::ToolRun parse = testing::parseAsXml(out + ".html");
    EXPECT_EQ(parse.exitStatus, 0) << parse.output;
    EXPECT_EQ(testing::xpathValue(out + ".html", "count(//*[local-name()='figure']/*[local-name()='svg'])"), "1");
    EXPECT_NE(run.console.find(name + ".svg, " + name + ".html\n"), std::string::npos) << run.console;
    std::error_code ignored;
    fs::remove_all(directory, ignored);
  }
}

}  // namespace
}  // namespace kavri::e2e
