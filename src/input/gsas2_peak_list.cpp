// GSAS-II's "Export Peak List" text: per histogram a block with its name, wavelength, column header and peaks.
#include "input/gsas2_peak_list.h"

#include <algorithm>

#include "input/column_names.h"
#include "input/comment_lines.h"
#include "input/input_file.h"
#include "input/field_text.h"
#include "input/peak_table.h"
#include "input/wavelengths.h"

namespace kavri::input {
namespace {

// Splits a GSAS-II peak export into blocks and reads one of them. blocksOf gathers name,
// wavelength, header and peak rows into Blocks and drops those without a header; chosenBlock picks
// one by --block and refuses time-of-flight columns; readGsas2PeakList then maps the header's
// columns to a ColumnChoice and hands the rows to readPeakRows. isGsas2PeakHeader decides what
// counts as a header for blocksOf, so a kept block has both a pos and an int column.
struct Block {
  std::string name;
  int firstLine = 0;
  std::optional<WavelengthReading> wavelength;  // usable or not, from "#wavelength = ..."
  int wavelengthLine = 0;
  PeakTable table;
};

std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while ((pos = text.find_first_not_of(" \t", pos)) != std::string_view::npos) {
    // The last word has no blank after it; min turns the npos into the end of the text.
    const std::size_t end = std::min(text.find_first_of(" \t", pos), text.size());
    words.emplace_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The match is exact and case counts, so the header's words must be in lower case already.
int columnOf(const std::vector<std::string>& header, const char* name) {
  const auto found = std::find(header.begin(), header.end(), name);
  return found == header.end() ? -1 : static_cast<int>(found - header.begin());
}

bool isTimeOfFlight(const std::vector<std::string>& header) {
  return columnOf(header, "alp") >= 0 || columnOf(header, "bet") >= 0;
}

// The reference holds only until the next block is added, which may move the vector's storage.
Block& startBlock(std::vector<Block>& blocks, int line) {
  blocks.emplace_back();
  blocks.back().firstLine = line;
  return blocks.back();
}

// A new block starts at its name line, or at a wavelength or header line
// that cannot belong to the block before.
std::vector<Block> blocksOf(const std::string& path, const std::vector<std::string>& lines) {
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = trimmed(lines[i]);
    const int line = static_cast<int>(i) + 1;
    if (text.empty()) continue;
    Block* current = blocks.empty() ? nullptr : &blocks.back();
    // A block is open until its header is read. After that it takes peak rows only, and the next
    // name, wavelength or header line starts another.
    const bool open = current != nullptr && !current->table.header;
    if (!isCommentLine(text)) {
      if (current == nullptr || !current->table.header) {
        throw InputError(path, line, "expected the header of a peak list ('#  pos  dsp  esd  int ...') before its peaks");
      }
      current->table.rows.push_back({line, wordsOf(text)});
      continue;
    }
    const std::string_view comment = commentText(text);
    if (isGsas2PeakHeader(text)) {
      Block& block = open ? *current : startBlock(blocks, line);
      // The words are taken without the # mark, so that their indexes match those of the peak
      // rows: "#  pos  dsp  esd  int" gives pos 0, dsp 1, esd 2, int 3.
      block.table.header = TableRow{line, wordsOf(lowerCase(comment))};
    } else if (const WavelengthStatement wave = wavelengthInComment(comment); wave.stated) {
      // An unusable one stays the block's wavelength line, never its name.
      Block& block = open && !current->wavelength ? *current : startBlock(blocks, line);
      block.wavelength = wave.reading;
      block.wavelengthLine = line;
    } else {
      // A name is taken only by an open block with neither name nor wavelength. Of two plain
      // comments in a row, the second therefore starts a new block, and the first is dropped below
      // for want of a header.
      Block& block = open && current->name.empty() && !current->wavelength ? *current : startBlock(blocks, line);
      block.name = std::string(comment);
    }
  }
  // A comment that heads no peaks is only a comment.
  std::erase_if(blocks, [](const Block& b) { return !b.table.header; });
  // Each block returned has a header, which the callers dereference without a test. --block counts
  // these blocks only.
  return blocks;
}

const Block& chosenBlock(const std::string& path, const std::vector<Block>& blocks, const ReadOptions& options) {
  const std::size_t count = blocks.size();
  if (count == 0) throw InputError(path, 0, "no peak list: expected a header line '#  pos  dsp  esd  int ...'");
  // --block counts from 1, so 2 gives index 1; zero or less means the first block.
  const std::size_t index = options.block > 0 ? static_cast<std::size_t>(options.block) - 1 : 0;
  if (index >= count) {
    throw InputError(path, 0, "--block " + std::to_string(options.block) + ": the file holds " +
                                  std::to_string(count) + (count == 1 ? " peak list" : " peak lists"));
  }
  const Block& block = blocks[index];
  // Only the chosen block is tested, so a file that mixes both kinds can still be read through its
  // other blocks.
  if (isTimeOfFlight(block.table.header->fields)) {
    std::string others;
    // Lists the blocks that would be accepted, numbered as --block takes them: if only 2 and 3
    // qualify, the message ends "; --block 2, 3 reads a constant-wavelength one".
    for (std::size_t i = 0; i < count; ++i) {
      if (blocks[i].table.header && !isTimeOfFlight(blocks[i].table.header->fields)) {
        others += (others.empty() ? "; --block " : ", ") + std::to_string(i + 1);
      }
    }
    if (!others.empty()) others += " reads a constant-wavelength one";
    throw InputError(path, block.table.header->line,
                     "a time-of-flight peak list (alp and bet columns): its positions are times of flight in µs, "
                     "not angles, which kavri does not index" + others);
  }
  return block;
}

}  // namespace

bool isGsas2PeakHeader(std::string_view line) {
  if (!isCommentLine(line)) return false;
  const std::vector<std::string> words = wordsOf(lowerCase(commentText(line)));
  // Whole words are compared, so a comment with "position" and "intensity" is no header.
  return columnOf(words, "pos") >= 0 && columnOf(words, "int") >= 0;
}

PeaksAsRead readGsas2PeakList(const std::string& path, const std::vector<std::string>& lines,
                              const ReadOptions& options) {
  const std::vector<Block> blocks = blocksOf(path, lines);
  // `block` points into `blocks`, which must stay unchanged until the end; the list number in the
  // note is worked out from that address.
  const Block& block = chosenBlock(path, blocks, options);
  PeaksAsRead read;
  read.format = "gsas2-peak-list";
  read.title = block.name;
  const std::vector<std::string>& header = block.table.header->fields;
  ColumnChoice choice;
  choice.position = columnOf(header, "pos");
  choice.intensity = columnOf(header, "int");
  const int dColumn = columnOf(header, "dsp");
  if (options.unit == GivenUnit::dSpacing && dColumn >= 0) {
    choice.position = dColumn;
    read.unit = GivenUnit::dSpacing;
    read.unitSource = "the dsp column of the GSAS-II peak list";
  } else {
    read.unit = GivenUnit::twoTheta;
    read.unitSource = "the pos column of the GSAS-II peak list";
  }
  // Only the chosen block's wavelength is taken, since another histogram may have its own. Passing
  // it as stated lets an unusable one be recorded as the fault.
  if (block.wavelength) takeWavelengthStatement({true, *block.wavelength}, block.wavelengthLine, read);
  if (blocks.size() > 1) {
    read.notes.push_back("the file holds " + std::to_string(blocks.size()) + " peak lists; list " +
                         std::to_string(&block - blocks.data() + 1) + " ('" + block.name +
                         "') is read (--block chooses another)");
  }
  readPeakRows(path, block.table, choice, read);
  return read;
}

}  // namespace kavri::input
