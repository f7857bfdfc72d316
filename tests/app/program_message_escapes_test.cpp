// The program run unattended on damaged files and on names with control bytes: what it prints on the standard error
// stream holds no control byte but its own line ends, and shows the bytes of the files and names escaped.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "tests/app/program_run_fixture.h"
#include "tests/support/visible_bytes.h"

namespace {

// Lines of random bytes after a letter (so that none is taken for a comment or a camera line; a line break ends
// each), reproducible from the seed.
std::string random_lines(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(1, 80), byte(0, 255);
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += 'X';
    for (int n = length(random); n > 0; --n) {
      const char c = static_cast<char>(byte(random));
      if (c != '\n') text += c;
    }
    text += '\n';
  }
  return text;
}

// A script of random bytes with terminal sequences among them, a script name with control bytes, a missing script
// and a landscape whose names have a line break and escape sequences in them.
TEST_F(ProgramRun, DamagedScriptsAndOddNamesPrintNoControlByte) {
  const std::string damaged = "dam\x1b[31maged\x07\n.scr";
  script(damaged, "ImageSize 32 24\nHaze\x1b]0;owned\x07 5\nSky\x1b[2J\x1b[H\x9b" "31mred\x7f\n" +
                      random_lines(7, 60) + "Bogus \xc2\x9b\x1b[6n\r\n");
  std::ofstream(dir_ / "land\x1b[1;1H\x07\n.d4s", std::ios::binary) << "not a landscape\x1b[?1049h";
  EXPECT_EQ(run("-b '" + damaged + "' 'miss\x1b[2J\nname.scr' 'land\x1b[1;1H\x07\n.d4s'"), 1) << err_;
  EXPECT_EQ(first_control(err_, true), "") << err_;
  EXPECT_NE(err_.find("Script error: Haze\\x1b]0;owned\\x07 5 [Continue]"), std::string::npos) << err_;
  EXPECT_NE(err_.find("Script error: Sky\\x1b[2J\\x1b[H\\x9b31mred\\x7f [Continue]"), std::string::npos) << err_;
  EXPECT_NE(err_.find("Script error: Bogus \\xc2\\x9b\\x1b[6n [Continue]"), std::string::npos) << err_;
  EXPECT_NE(err_.find("Error opening file: \"" + (dir_ / "miss\\x1b[2J\\nname.scr").string() +
                      "\" There is no such file. [OK]"),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find("Script \"" + (dir_ / "dam\\x1b[31maged\\x07\\n.scr").string() + "\", line "),
            std::string::npos)
      << err_;
  const std::string land = (dir_ / "land\\x1b[1;1H\\x07\\n.d4s").string();
  EXPECT_NE(err_.find("\"" + land + "\""), std::string::npos) << err_;
}

// A script saved with a byte-order mark before its header is no script; the note that closes the report shows the
// mark, so that the header quoted does not look right. Names with characters that show as nothing show them too.
TEST_F(ProgramRun, AByteOrderMarkAndInvisibleCharactersAreShown) {
  std::ofstream(dir_ / "marked.scr", std::ios::binary) << "\xef\xbb\xbf" << kHeader << "ImageSize 32 24\n";
  EXPECT_EQ(run("-b marked.scr 'zero\xe2\x80\x8bwidth.scr'"), 1);
  EXPECT_NE(err_.find("marked.scr\", line 1: \\ufeffDalve Script File [OK]"), std::string::npos) << err_;
  EXPECT_NE(err_.find("Error opening file: \"" + (dir_ / "zero\\u200bwidth.scr").string() + "\""), std::string::npos)
      << err_;
}

// An abnormal end during a damaged script's line names the script and the line with their control bytes escaped.
TEST_F(ProgramRun, AnAbnormalEndQuotesTheScriptAndItsLineEscaped) {
  const std::string name = "crash\x1b]0;x\x07.scr";
  const std::string line = "Spawn CMD /c kill -ABRT $PPID #\x7f\x9b\x1b[2J";
  script(name, "ImageSize 32 24\n" + line + "\n");
  const std::string command = "cd '" + dir_.string() + "' && SHELL=/bin/sh XDG_CONFIG_HOME='" + config_home_.string() +
                              "' '" DALVENOR_PROGRAM "' -b '" + name + "' 2>err.txt";
  const int status = std::system(command.c_str());
  err_ = read_text(dir_ / "err.txt");
  EXPECT_NE(status, 0);
  EXPECT_EQ(first_control(err_, true), "") << err_;
  EXPECT_NE(err_.find("dalvenor: running: script \"" + (dir_ / "crash\\x1b]0;x\\x07.scr").string() +
                      "\" line 4: Spawn CMD /c kill -ABRT $PPID #\\x7f\\x9b\\x1b[2J\n"),
            std::string::npos)
      << err_;
}

}  // namespace
