// The five channels of a run: keyboard, console, input data file, long and condensed output.
#include "report/report_streams.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>

#include "report/interrupt_signal.h"
#include "report/run_ended.h"

namespace kavri {
namespace {

// One keyboard poll (a system call at a terminal) in this many interrupt checks.
constexpr unsigned checksPerKeyboardPoll = 64;

// At a keyboard poll the files are brought up to date when they were last
// written this long ago: someone watching them sees the search go on, and a
// run killed by a second signal loses little.
constexpr auto flushInterval = std::chrono::milliseconds(200);

// A digest of the lines, not a security measure: FNV-1a taken eight bytes
// at a time, each step followed by a shift that brings the high bits down
// (a multiplication alone never carries them into the low ones). Every step
// is invertible, so two texts that differ in one word never share a digest.
constexpr std::uint64_t digestStart = 14695981039346656037ull;
constexpr std::uint64_t digestPrime = 1099511628211ull;

std::uint64_t digestStep(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * digestPrime;
  return h ^ (h >> 32);
}

const char* channelLabel(Channel channel) {
  switch (channel) {
    case Channel::longOutput:
      return "the long output file";
    case Channel::condensed:
      return "the condensed output file";
    default:
      return "the console";
  }
}

}  // namespace

ReportStreams::ReportStreams(std::istream& keyboard, std::ostream& console)
    : keyboard_(keyboard), console_(console), digest_(digestStart) {}

ReportStreams::~ReportStreams() { closeAll(); }

void ReportStreams::setInputText(std::string text) {
  inputText_ = std::move(text);
  rewindInput();
}

void ReportStreams::attachInput(std::istream& in) {
  setInputText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void ReportStreams::adoptOutputFile(Channel channel, int fd, const std::string& name) {
  FileChannel& target = fileChannel(channel);
  target = FileChannel{};
  target.file = std::make_unique<OutputFile>(fd, name);
}

void ReportStreams::attachLongOutput(std::ostream& out) {
  long_ = FileChannel{};
  long_.stream = &out;
}

void ReportStreams::attachCondensed(std::ostream& out) {
  condensed_ = FileChannel{};
  condensed_.stream = &out;
}

ReportStreams::FileChannel& ReportStreams::fileChannel(Channel channel) {
  return channel == Channel::condensed ? condensed_ : long_;
}

void ReportStreams::render(std::string_view format, std::initializer_list<FormatValue> values,
                           RenderedLines& lines) {
  renderParsedFormat(formats_.parsed(format), values.begin(), values.size(), lines);
}

void ReportStreams::write(Channel channel, std::string_view format,
                          std::initializer_list<FormatValue> values) {
  write({channel}, format, values);
}

void ReportStreams::write(std::initializer_list<Channel> channels, std::string_view format,
                          std::initializer_list<FormatValue> values) {
  RenderedLines lines = std::move(renderedLines_);
  render(format, values, lines);
  for (Channel channel : channels) {
    for (std::size_t i = 0; i < lines.count(); ++i) emitLine(channel, lines.line(i));
  }
  renderedLines_ = std::move(lines);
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
  RenderedLines rendered = std::move(renderedLines_);
  render(R"(1X I5)", {value}, rendered);
  line.append(rendered.text.view());
  renderedLines_ = std::move(rendered);
  emitLine(channel, line);
}

void ReportStreams::writeFree(std::initializer_list<Channel> channels, std::string_view text) {
  for (Channel channel : channels) writeFree(channel, text);
}

void ReportStreams::writeText(Channel channel, std::string_view line) {
  emitLine(channel, line);
}

void ReportStreams::digestLine(Channel channel, std::string_view line) {
  std::uint64_t h = digestStep(digest_, static_cast<std::uint64_t>(channel));
  const char* text = line.data();
  std::size_t left = line.size();
  for (; left >= 8; left -= 8, text += 8) {
    std::uint64_t word;
    std::memcpy(&word, text, 8);
    h = digestStep(h, word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, text, left);
  h = digestStep(h, tail);
  // The length ends the line: a tail of NULs is not an absent one.
  digest_ = digestStep(h, static_cast<std::uint64_t>(line.size()) << 8 | '\n');
}

std::uint64_t ReportStreams::takeOutputDigest() {
  const std::uint64_t digest = digest_;
  digest_ = digestStart;
  return digest;
}

void ReportStreams::emitLine(Channel channel, std::string_view line) {
  digestLine(channel, line);
  if (channel == Channel::console) {
    emitConsoleLine(line);
  } else {
    emitFileLine(channel, line);
  }
}

void ReportStreams::emitFileLine(Channel channel, std::string_view line) {
  FileChannel& target = fileChannel(channel);
  if (!target.open()) return;
  if (target.file) {
    if (!target.file->appendLine(line)) noteWriteFailure(channel, target.file->error());
    return;
  }
  *target.stream << line << '\n';
  if (!*target.stream) noteWriteFailure(channel, 0);
}

// The first character is carriage control: 0 an empty line before, 1 a new
// page, + over the previous line, anything else just a new line. The end of
// a line is emitted only when the next line (or a keyboard read) begins, so
// that + can overwrite it. The console is flushed line by line: it shows the
// progress of the search.
void ReportStreams::emitConsoleLine(std::string_view line) {
  if (consoleFailed_) return;
  const char control = line.empty() ? ' ' : line[0];
  if (consoleLineOpen_) console_ << (control == '+' ? '\r' : '\n');
  if (control == '0') console_ << '\n';
  if (control == '1') console_ << '\f';
  if (line.size() > 1) console_.write(line.data() + 1, static_cast<std::streamsize>(line.size() - 1));
  consoleLineOpen_ = true;
  errno = 0;
  console_.flush();
  if (!console_) noteWriteFailure(Channel::console, errno);
}

bool ReportStreams::flushChannel(Channel channel) {
  if (channel == Channel::console) {
    if (consoleFailed_) return true;
    errno = 0;
    console_.flush();
    if (!console_) noteWriteFailure(Channel::console, errno);
    return !consoleFailed_;
  }
  FileChannel& target = fileChannel(channel);
  if (!target.open()) return true;
  if (target.file) {
    if (!target.file->flush()) noteWriteFailure(channel, target.file->error());
  } else {
    target.stream->flush();
    if (!*target.stream) noteWriteFailure(channel, 0);
  }
  return !target.failed;
}

// The message goes to every channel that still works; the channel that failed
// takes no more lines. Outside the closing of the run the run then ends.
void ReportStreams::noteWriteFailure(Channel channel, int error) {
  if (channel == Channel::console) {
    consoleFailed_ = true;
  } else {
    fileChannel(channel).failed = true;
    fileChannel(channel).error = error;
  }
  writeFailed_ = true;
  if (tellingFailure_) return;
  tellingFailure_ = true;
  std::string file;
  if (channel != Channel::console && fileChannel(channel).file) {
    file = " " + fileChannel(channel).file->name();
  }
  const std::string reason = error != 0 ? std::strerror(error) : "the write failed";
  for (Channel other : {Channel::console, Channel::longOutput, Channel::condensed}) {
    if (other == channel) continue;
    write(other, R"(" Write error on " A A ": " A)", channelLabel(channel), file, reason);
    flushChannel(other);
  }
  tellingFailure_ = false;
  if (!closing_) endRun(RunEnded::Reason::error);
}

void ReportStreams::flushOutputs() {
  flushChannel(Channel::longOutput);
  flushChannel(Channel::condensed);
}

bool ReportStreams::readInputLine(std::string& line) {
  line.clear();
  if (inputPosition_ >= inputText_.size()) return false;
  std::size_t end = inputText_.find('\n', inputPosition_);
  if (end == std::string::npos) end = inputText_.size();
  line.assign(inputText_, inputPosition_, end - inputPosition_);
  inputPosition_ = end + 1;
  ++inputLineNumber_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void ReportStreams::rewindInput() {
  inputPosition_ = 0;
  inputLineNumber_ = 0;
}

bool ReportStreams::readKeyboardLine(std::string& line) {
  if (consoleLineOpen_ && !consoleFailed_) {
    console_ << '\n';
    consoleLineOpen_ = false;
    flushChannel(Channel::console);
  }
  line.clear();
  if (!std::getline(keyboard_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

int ReportStreams::pollKeyboard() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ >= flushInterval) {
    lastFlush_ = now;
    flushOutputs();
  }
  return keyboardPoll_ ? keyboardPoll_() : 0;
}

bool ReportStreams::interruptCheckDue() {
  if (interruptSignal() != 0) return true;
  return ++interruptChecks_ % checksPerKeyboardPoll == 0;
}

void ReportStreams::closeAll() {
  closing_ = true;
  if (consoleLineOpen_ && !consoleFailed_) console_ << '\n';
  consoleLineOpen_ = false;
  flushChannel(Channel::console);
  // A failure of one file is told in the other, which is flushed again then.
  flushOutputs();
  for (Channel channel : {Channel::longOutput, Channel::condensed}) {
    FileChannel& target = fileChannel(channel);
    const bool closed = !target.file || target.failed || target.file->close();
    const int error = target.file ? target.file->error() : 0;
    target.file.reset();
    target.stream = nullptr;
    if (!closed) noteWriteFailure(channel, error);
  }
  closing_ = false;
}

}  // namespace kavri
