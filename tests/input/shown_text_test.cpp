// Input text in messages: what a terminal would act on is escaped, letters and signs of any script are kept.
#include "input/shown_text.h"

#include <gtest/gtest.h>

#include "input/input_file.h"

namespace kavri::input {
namespace {

TEST(ShownText, WhatATerminalActsOnIsEscapedTheRestKept) {
  struct Case {
    const char* name;
    std::string text, shown;
  };
  const Case cases[] = {
      {"plain", "27.4 strong", "27.4 strong"},
      {"clear screen", "\x1b[2J", "\\x1b[2J"},
      {"window title and bell", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"tab, return, line feed", "a\tb\r\nc", "a\\tb\\r\\nc"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"CSI of the C1 controls in UTF-8", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
      {"a raw C1 byte", "\x9b" "2J", "\\x9b2J"},
      {"Latin-1, not UTF-8", "caf\xe9.txt", "caf\\xe9.txt"},
      {"a cut-off sequence", "\xce", "\\xce"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"UTF-8 letters and signs", "2\xce\xb8 \xc3\x85 \xe2\x81\xbb\xc2\xb9 \xf0\x9f\x98\x80", "2\xce\xb8 \xc3\x85 \xe2\x81\xbb\xc2\xb9 \xf0\x9f\x98\x80"},
      {"right-to-left override", "txt.\xe2\x80\xaegnp", "txt.\\u202egnp"},
      {"an isolate", "a\xe2\x81\xa6" "b", "a\\u2066b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shownText(c.text), c.shown);
    EXPECT_EQ(shownText(c.shown), c.shown);  // shown twice, the same
  }
}

TEST(ShownText, ARefusalShowsTheFileAndTheQuotedLineEscaped) {
  const InputError error("\x1b[31mred.txt", 3, "found '\x1b]0;owned\x07'");
  EXPECT_STREQ(error.what(), "\\x1b[31mred.txt:3: found '\\x1b]0;owned\\x07'");
  EXPECT_EQ(error.reason(), "found '\\x1b]0;owned\\x07'");
  EXPECT_EQ(error.file(), "\x1b[31mred.txt");  // the name as given, to open and compare
}

}  // namespace
}  // namespace kavri::input
