// The five channels of a run: keyboard, console, input data file, long and condensed output.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "report/format_cache.h"
#include "report/output_file.h"
#include "report/report_format.h"

namespace kavri {

enum class Channel { console, longOutput, condensed };

class ReportStreams {
 public:
  // The keyboard and the console are bound at construction; the input text
  // and the two output files are handed over later (or attached, in tests
  // and in programs that keep everything in memory).
  ReportStreams(std::istream& keyboard, std::ostream& console);
  ~ReportStreams();
  ReportStreams(const ReportStreams&) = delete;
  ReportStreams& operator=(const ReportStreams&) = delete;

  // The data set is held in memory and every reading starts again at its
  // first line, so an input that cannot be rewound (a pipe) reads like a file.
  void setInputText(std::string text);
  void attachInput(std::istream& in);  // takes the stream's text up to its end

  // An opened output file: written through a buffer, every write checked.
  void adoptOutputFile(Channel channel, int fd, const std::string& name);
  void attachLongOutput(std::ostream& out);
  void attachCondensed(std::ostream& out);

  // One formatted write to one channel, or the same write to several in turn.
  void write(Channel channel, std::string_view format, std::initializer_list<FormatValue> values);
  template <class... Values>
  void write(Channel channel, std::string_view format, Values... values) {
    write(channel, format, {FormatValue(values)...});
  }
  void write(std::initializer_list<Channel> channels, std::string_view format,
             std::initializer_list<FormatValue> values);
  template <class... Values>
  void write(std::initializer_list<Channel> channels, std::string_view format, Values... values) {
    write(channels, format, {FormatValue(values)...});
  }

  // A free-form line: one blank and the text, optionally followed by an integer.
  void writeFree(Channel channel, std::string_view text);
  void writeFree(Channel channel, std::string_view text, int value);
  void writeFree(std::initializer_list<Channel> channels, std::string_view text);

  // A line written exactly as given (the A format of a whole line).
  void writeText(Channel channel, std::string_view line);

  // The next line of the input data file without its line end (a trailing
  // carriage return is dropped too); false at the end of the text.
  bool readInputLine(std::string& line);
  void rewindInput();
  // The number of the input line last read, counted from 1 (0 after a rewind).
  int inputLineNumber() const { return inputLineNumber_; }

  // The next line typed at the keyboard; false when the keyboard is closed.
  bool readKeyboardLine(std::string& line);

  // Non-blocking: the code of a waiting key, or 0. Delegates to the poll
  // installed by the main program (none: always 0). The output files are
  // flushed first when their last flush lies a fifth of a second back.
  int pollKeyboard();
  void setKeyboardPoll(std::function<int()> poll, bool atTerminal = false) {
    keyboardPoll_ = std::move(poll);
    keyboardAtTerminal_ = atTerminal && keyboardPoll_ != nullptr;
  }
  // Whether a user can press a key: without one, nothing but the program
  // itself can end a search that repeats.
  bool keyboardAtTerminal() const { return keyboardAtTerminal_; }

  // Cheap enough for the loops of the search: true when an interrupt signal
  // has arrived, and on every 64th call so that the keyboard is polled too.
  bool interruptCheckDue();

  // A digest of every line written since the last call, for telling that
  // one search wrote exactly what the one before it wrote.
  std::uint64_t takeOutputDigest();

  // Writes out what the buffers hold. A failed write has its message written
  // to the channels still working and ends the run as an error (RunEnded).
  void flushOutputs();
  // Whether any write failed during the run.
  bool writeFailed() const { return writeFailed_; }
  // The errno of the failed write to the long or condensed output file (-1
  // when the stream gave no reason); 0 while its writes succeed.
  int fileWriteError(Channel channel) const {
    const FileChannel& target = channel == Channel::longOutput ? long_ : condensed_;
    return target.failed ? (target.error != 0 ? target.error : -1) : 0;
  }

  // Flushes everything, ends the last console line and closes the files.
  // Never ends the run: a failure here is only noted (writeFailed) and told.
  void closeAll();

 private:
  void render(std::string_view format, std::initializer_list<FormatValue> values, RenderedLines& lines);
  void emitLine(Channel channel, std::string_view line);
  void emitConsoleLine(std::string_view line);
  void emitFileLine(Channel channel, std::string_view line);
  bool flushChannel(Channel channel);
  void noteWriteFailure(Channel channel, int error);
  void digestLine(Channel channel, std::string_view line);

  struct FileChannel {
    std::unique_ptr<OutputFile> file;
    std::ostream* stream = nullptr;
    bool failed = false;
    int error = 0;  // errno of the failed write, when known
    bool open() const { return !failed && (file != nullptr || stream != nullptr); }
  };
  FileChannel& fileChannel(Channel channel);

  FormatCache formats_;
  // The storage of the lines being written, reused from write to write; a
  // write made while its lines go out (a write error told) takes its own.
  RenderedLines renderedLines_;
  std::istream& keyboard_;
  std::ostream& console_;
  bool consoleFailed_ = false;
  std::string inputText_;
  std::size_t inputPosition_ = 0;
  int inputLineNumber_ = 0;
  FileChannel long_;
  FileChannel condensed_;
  bool consoleLineOpen_ = false;
  std::function<int()> keyboardPoll_;
  bool keyboardAtTerminal_ = false;
  unsigned interruptChecks_ = 0;
  std::chrono::steady_clock::time_point lastFlush_{};
  std::uint64_t digest_ = 0;
  bool writeFailed_ = false;
  bool closing_ = false;
  bool tellingFailure_ = false;
};

}  // namespace kavri
