// The five channels of a run: keyboard, console, input data file, long and condensed output.
#include "report/report_streams.h"

#include <istream>
#include <ostream>

namespace kavri {
namespace {

// Longest input line kept; the readers use at most the first 80 characters,
// and a cap keeps a damaged file without line ends from filling the memory.
constexpr size_t maxInputLineLength = 4096;

}  // namespace

ReportStreams::ReportStreams(std::istream& keyboard, std::ostream& console)
    : keyboard_(keyboard), console_(console) {}

ReportStreams::~ReportStreams() { closeAll(); }

bool ReportStreams::openInput(const std::string& name) {
  auto file = std::make_unique<std::ifstream>(name, std::ios::binary);
  if (!file->is_open()) return false;
  inputFile_ = std::move(file);
  input_ = inputFile_.get();
  return true;
}

bool ReportStreams::openLongOutput(const std::string& name) {
  auto file = std::make_unique<std::ofstream>(name, std::ios::binary | std::ios::trunc);
  if (!file->is_open()) return false;
  longFile_ = std::move(file);
  longOutput_ = longFile_.get();
  return true;
}

bool ReportStreams::openCondensed(const std::string& name) {
  auto file = std::make_unique<std::ofstream>(name, std::ios::binary | std::ios::trunc);
  if (!file->is_open()) return false;
  condensedFile_ = std::move(file);
  condensed_ = condensedFile_.get();
  return true;
}

void ReportStreams::attachInput(std::istream& in) { input_ = &in; }
void ReportStreams::attachLongOutput(std::ostream& out) { longOutput_ = &out; }
void ReportStreams::attachCondensed(std::ostream& out) { condensed_ = &out; }

std::ostream* ReportStreams::stream(Channel channel) {
  switch (channel) {
    case Channel::longOutput:
      return longOutput_;
    case Channel::condensed:
      return condensed_;
    default:
      return nullptr;
  }
}

void ReportStreams::write(Channel channel, std::string_view format,
                          std::initializer_list<FormatValue> values) {
  for (const std::string& line : renderFormat(format, values)) emitLine(channel, line);
}

void ReportStreams::write(std::initializer_list<Channel> channels, std::string_view format,
                          std::initializer_list<FormatValue> values) {
  const std::vector<std::string> lines = renderFormat(format, values);
  for (Channel channel : channels) {
    for (const std::string& line : lines) emitLine(channel, line);
  }
}

void ReportStreams::writeFree(Channel channel, std::string_view text) {
  std::string line(" ");
  line.append(text);
  emitLine(channel, line);
}

// The free-form integer takes an I5 field after one blank.
void ReportStreams::writeFree(Channel channel, std::string_view text, int value) {
  std::string line(" ");
  line.append(text);
  for (const std::string& rendered : renderFormat(R"(1X I5)", {value})) line.append(rendered);
  emitLine(channel, line);
}

void ReportStreams::writeFree(std::initializer_list<Channel> channels, std::string_view text) {
  for (Channel channel : channels) writeFree(channel, text);
}

void ReportStreams::writeText(Channel channel, std::string_view line) {
  emitLine(channel, std::string(line));
}

void ReportStreams::emitLine(Channel channel, const std::string& line) {
  if (channel == Channel::console) {
    emitConsoleLine(line);
    return;
  }
  // Each line goes out whole: a run stopped from outside (a second interrupt
  // signal takes the default action) leaves no line cut in the middle.
  if (std::ostream* out = stream(channel)) {
    *out << line << '\n';
    out->flush();
  }
}

// The first character is carriage control: 0 an empty line before, 1 a new
// page, + over the previous line, anything else just a new line. The end of
// a line is emitted only when the next line (or a keyboard read) begins, so
// that + can overwrite it.
void ReportStreams::emitConsoleLine(const std::string& line) {
  const char control = line.empty() ? ' ' : line[0];
  if (consoleLineOpen_) console_ << (control == '+' ? '\r' : '\n');
  if (control == '0') console_ << '\n';
  if (control == '1') console_ << '\f';
  if (line.size() > 1) console_.write(line.data() + 1, static_cast<std::streamsize>(line.size() - 1));
  consoleLineOpen_ = true;
  console_.flush();
}

bool ReportStreams::readInputLine(std::string& line) {
  line.clear();
  if (input_ == nullptr) return false;
  std::istream& in = *input_;
  bool readAnything = false;
  int c;
  while ((c = in.get()) != std::char_traits<char>::eof()) {
    readAnything = true;
    if (c == '\n') break;
    if (line.size() < maxInputLineLength) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return readAnything;
}

void ReportStreams::rewindInput() {
  if (input_ == nullptr) return;
  input_->clear();
  input_->seekg(0);
}

bool ReportStreams::readKeyboardLine(std::string& line) {
  if (consoleLineOpen_) {
    console_ << '\n';
    consoleLineOpen_ = false;
    console_.flush();
  }
  line.clear();
  if (!std::getline(keyboard_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

int ReportStreams::pollKeyboard() { return keyboardPoll_ ? keyboardPoll_() : 0; }

void ReportStreams::closeAll() {
  if (consoleLineOpen_) {
    console_ << '\n';
    consoleLineOpen_ = false;
  }
  console_.flush();
  if (longOutput_) longOutput_->flush();
  if (condensed_) condensed_->flush();
  if (longFile_) longFile_->close();
  if (condensedFile_) condensedFile_->close();
  if (inputFile_) inputFile_->close();
  longOutput_ = nullptr;
  condensed_ = nullptr;
  input_ = nullptr;
  longFile_.reset();
  condensedFile_.reset();
  inputFile_.reset();
}

}  // namespace kavri
