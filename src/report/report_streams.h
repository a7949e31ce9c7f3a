// The five channels of a run: keyboard, console, input data file, long and condensed output.
#pragma once

#include <fstream>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "report/report_format.h"

namespace kavri {

enum class Channel { console, longOutput, condensed };

class ReportStreams {
 public:
  // The keyboard and the console are bound at construction; the files are
  // opened later by name (or attached, in tests).
  ReportStreams(std::istream& keyboard, std::ostream& console);
  ~ReportStreams();
  ReportStreams(const ReportStreams&) = delete;
  ReportStreams& operator=(const ReportStreams&) = delete;

  bool openInput(const std::string& name);
  bool openLongOutput(const std::string& name);
  bool openCondensed(const std::string& name);
  void attachInput(std::istream& in);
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
  // carriage return is dropped too); false at the end of the file.
  bool readInputLine(std::string& line);
  void rewindInput();

  // The next line typed at the keyboard; false when the keyboard is closed.
  bool readKeyboardLine(std::string& line);

  // Non-blocking: the code of a waiting key, or 0. Delegates to the poll
  // installed by the main program (none: always 0).
  int pollKeyboard();
  void setKeyboardPoll(std::function<int()> poll) { keyboardPoll_ = std::move(poll); }

  // Flushes everything and ends the last console line; closes the files.
  void closeAll();

 private:
  void emitLine(Channel channel, const std::string& line);
  void emitConsoleLine(const std::string& line);
  std::ostream* stream(Channel channel);

  std::istream& keyboard_;
  std::ostream& console_;
  std::unique_ptr<std::ifstream> inputFile_;
  std::unique_ptr<std::ofstream> longFile_;
  std::unique_ptr<std::ofstream> condensedFile_;
  std::istream* input_ = nullptr;
  std::ostream* longOutput_ = nullptr;
  std::ostream* condensed_ = nullptr;
  bool consoleLineOpen_ = false;
  std::function<int()> keyboardPoll_;
};

}  // namespace kavri
