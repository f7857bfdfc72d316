// Splitting the command line and reading its options.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/script/script_runner.h"
#include "engine/app/command_line.h"
#include "engine/core/settings.h"

namespace {

std::vector<std::string> split(const std::string& text) {
  char line[kCommandLineSize] = {};
  std::snprintf(line, sizeof line, "%s", text.c_str());
  char* argv[kMaxStartupArgs] = {};
  const int32_t n = split_command_line(line, argv, kMaxStartupArgs);
  return std::vector<std::string>(argv, argv + n);
}

struct SplitCase {
  const char* line;
  std::vector<std::string> args;
};

TEST(CommandLineSplit, Table) {
  const SplitCase cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"dalvenor", {"dalvenor"}},
      {"dalvenor  a.scr\tb.dem ", {"dalvenor", "a.scr", "b.dem"}},
      {"dalvenor \"my file.scr\" x", {"dalvenor", "my file.scr", "x"}},
      {"dalvenor \"unterminated quote runs on", {"dalvenor", "unterminated quote runs on"}},
      {"dalvenor a\"b c", {"dalvenor", "a\"b", "c"}},  // a quote inside an argument is plain text
      {"dalvenor \"\" x", {"dalvenor", "", "x"}},
      {"\"C:\\Program Files\\dalvenor.exe\" -ta", {"C:\\Program Files\\dalvenor.exe", "-ta"}},
      {"dalvenor \"a\"b", {"dalvenor", "a", "b"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(split(c.line), c.args) << c.line;
}

TEST(CommandLineSplit, KeepsTheFirstSixteenArguments) {
  std::string line = "p";
  for (int i = 1; i < 20; ++i) line += " a" + std::to_string(i);
  const std::vector<std::string> args = split(line);
  ASSERT_EQ(args.size(), 16u);
  EXPECT_EQ(args[15], "a15");
}

TEST(CommandLineSplit, NeverReadsPastTheEndOfTheLine) {
  // Text after the terminating zero must not become arguments, whatever ends the line.
  const char* const endings[] = {"p \"open", "p x", "p \"closed\"", "p "};
  for (const char* ending : endings) {
    char line[64];
    std::memset(line, 'Z', sizeof line);
    const size_t n = std::strlen(ending);
    std::memcpy(line, ending, n + 1);
    line[sizeof line - 1] = 0;
    char* argv[kMaxStartupArgs] = {};
    const int32_t count = split_command_line(line, argv, kMaxStartupArgs);
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_LT(argv[i], line + n + 1) << ending;
      EXPECT_EQ(std::strchr(argv[i], 'Z'), nullptr) << ending;
    }
  }
}

TEST(CommandLineCopy, LongLinesAreCut) {
  std::string long_line(kCommandLineSize + 400, 'x');
  set_command_line(long_line.c_str());
  EXPECT_EQ(std::strlen(command_line_buffer), static_cast<size_t>(kCommandLineSize - 1));
  EXPECT_EQ(std::strlen(program_path), static_cast<size_t>(kCommandLineSize - 1));
  EXPECT_EQ(command_line_refused_count, 0);
  set_command_line("");
}

// The shell has split the line already: each argument handed over is one argument, as it is, whatever blanks,
// tabs, double quotes or backslashes it holds; it is never joined into a line and split again.
TEST(CommandLineCopy, ArgumentsHandedOverAreTakenAsTheyAre) {
  const std::vector<std::string> args = {
      "/opt/dal venor/dalvenor", "-ob", "scene one.scr", "my script $x'\"q.scr", "\"quoted\".scr",
      "a\"b c.d4s",             "",    "\"",              "tab\there.scr",        "back\\slash\\x.scr",
      "-o\"movie name\"",
  };
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  set_command_line_args(static_cast<int32_t>(argv.size()), argv.data());
  take_startup_arguments();
  EXPECT_EQ(std::vector<std::string>(startup_argv, startup_argv + startup_argc), args);
  EXPECT_STREQ(program_path, "/opt/dal venor/dalvenor");
  EXPECT_EQ(command_line_refused_count, 0);
  take_startup_arguments();  // a second call changes nothing
  EXPECT_EQ(std::vector<std::string>(startup_argv, startup_argv + startup_argc), args);

  // An argument longer than any path is never taken, nor counted among the arguments past the sixteenth: it is
  // noted as too long (which refuses the whole run); the others are kept.
  std::string big(kCommandLinePathMax + 1, 'y');
  const char* argv2[] = {"p", "a.scr", big.c_str(), "b \"c\".scr"};
  set_command_line_args(4, argv2);
  take_startup_arguments();
  EXPECT_EQ(std::vector<std::string>(startup_argv, startup_argv + startup_argc),
            (std::vector<std::string>{"p", "a.scr", "b \"c\".scr"}));
  EXPECT_EQ(command_line_refused_count, 0);
  EXPECT_EQ(command_line_too_long_count, 1);
  EXPECT_EQ(command_line_too_long_length, big.size());
}

// An argument longer than the longest path, wherever it stands (among the first sixteen, past them, in an argument
// vector or a line), is noted as too long; the message names the first by its beginning and end, escaped and never
// cutting a character in two, with its length. An argument of the longest path is taken.
TEST(CommandLineCopy, ArgumentsTooLongAreNotedAndNamedShortened) {
  std::string option = "-o";
  for (int i = 0; i < 2050; ++i) option += "d/";
  option += "m";
  // 59 bytes, then "é" across the cut at 60; a control byte at the end, "é" across where the end's 24 bytes begin.
  const std::string accented = std::string(59, 'a') + "\xc3\xa9" + std::string(kCommandLinePathMax, 'b') + "\xc3\xa9" +
                               std::string(22, 'c') + "\x1b";
  const std::string longest(kCommandLinePathMax, 'z');
  struct Case {
    const char* what;
    std::vector<std::string> args;  // after the program
    int32_t too_long;
    std::string message;
    int32_t refused = 0;  // fitting arguments past the sixteenth
  } cases[] = {
      {"an option", {"-b", "-tt", option, "mv.scr"}, 1,
       "Argument too long: it has 4103 bytes, and at most 4096 are taken. Nothing of the command line was used:\n"
       "\"-od/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/.../d/d/d/d/d/d/d/d/d/d/d/m\""},
      {"accented, with a control byte", {accented}, 1,
       "Argument too long: it has 4182 bytes, and at most 4096 are taken. Nothing of the command line was used:\n\"" +
           std::string(59, 'a') + "..." + std::string(22, 'c') + "\\x1b\""},
      {"past the sixteenth, and a second", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14",
                                            "15", "16", option, "17", option + "x"}, 2,
       "2 arguments too long; the first has 4103 bytes, and at most 4096 are taken. Nothing of the command line was "
       "used:\n\"-od/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/.../d/d/d/d/d/d/d/d/d/d/d/m\"", 2},
      {"the longest path", {longest, "a.scr"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<const char*> argv = {"dalvenor"};
    std::string line = "dalvenor";
    for (const std::string& a : c.args) {
      argv.push_back(a.c_str());
      line += " \"" + a + "\"";
    }
    set_command_line_args(static_cast<int32_t>(argv.size()), argv.data());
    take_startup_arguments();
    EXPECT_EQ(command_line_too_long_count, c.too_long);
    if (c.too_long) {
      EXPECT_EQ(too_long_argument_message(), c.message);
    }
    EXPECT_EQ(command_line_refused_count, c.refused);  // the fitting ones past the sixteenth, as before
    set_command_line(line.c_str());
    take_startup_arguments();
    EXPECT_EQ(command_line_too_long_count, c.too_long);
    if (c.too_long) {
      EXPECT_EQ(too_long_argument_message(), c.message);
    }
    EXPECT_EQ(command_line_refused_count, c.refused);
  }
  set_command_line("");
}

// Sixteen arguments of the longest path all fit; a seventeenth and more are refused by name.
TEST(CommandLineCopy, SixteenLongestPathsFitAndExtraArgumentsAreRefused) {
  std::vector<std::string> args;
  for (int i = 0; i < kMaxStartupArgs; ++i) args.push_back(std::string(kCommandLinePathMax - 4, 'a' + i) + " x/y");
  args.push_back("extra1.scr");
  args.push_back("extra2.scr");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  set_command_line_args(static_cast<int32_t>(argv.size()), argv.data());
  take_startup_arguments();
  ASSERT_EQ(startup_argc, kMaxStartupArgs);
  for (int i = 0; i < kMaxStartupArgs; ++i) EXPECT_EQ(startup_argv[i], args[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(command_line_refused_count, 2);
  EXPECT_STREQ(command_line_refused, "extra1.scr extra2.scr");

  // A raw line with more than sixteen arguments: the rest is refused too.
  std::string line = "p";
  for (int i = 1; i < 19; ++i) line += " a" + std::to_string(i);
  line += " \"last one\"  ";
  set_command_line(line.c_str());
  take_startup_arguments();
  EXPECT_EQ(startup_argc, 16);
  EXPECT_EQ(command_line_refused_count, 4);
  EXPECT_STREQ(command_line_refused, "a16 a17 a18 last one");
  set_command_line("");
}

struct OptionCase {
  const char* argument;
  int32_t output;       // animation_output after it (starting from 5)
  const char* base;     // base name after it (starting from "old")
};

TEST(CommandLineOptions, Table) {
  const OptionCase cases[] = {
      {"-tt", kOutputTargaSeries, "old"},  {"-tj", kOutputJpegSeries, "old"},
      {"-TB", kOutputBmpSeries, "old"},    {"-tF", kOutputFlc, "old"},
      {"-ta", kOutputAvi, "old"},          {"-Tv", kOutputFrameSequence, "old"},
      {"-tx", kOutputTargaSeries, "old"},  {"-t", kOutputTargaSeries, "old"},
      {"-ofly", kOutputTargaSeries, "fly"}, {"-Oout/frame", kOutputTargaSeries, "out/frame"},
      {"-o", kOutputTargaSeries, ""},      {"-x", kOutputTargaSeries, "old"},
      {"-", kOutputTargaSeries, "old"},
      // "/" starts a path on this system, never an option.
      {"/ta", kOutputTargaSeries, "old"},  {"/ofly", kOutputTargaSeries, "old"},
  };
  for (const OptionCase& c : cases) {
    animation_state.animation_output = kOutputTargaSeries;
    char base[kCommandLineSize] = "old";
    apply_option(c.argument, base);
    EXPECT_EQ(animation_state.animation_output, c.output) << c.argument;
    EXPECT_STREQ(base, c.base) << c.argument;
  }
  EXPECT_TRUE(is_option_argument("-ta"));
  EXPECT_FALSE(is_option_argument("/home/user/a.scr"));
  EXPECT_FALSE(is_option_argument("a.scr"));
  reset_settings_defaults();
}

// Only the options the program takes pass; the first other one is named, with the list of those it takes.
TEST(CommandLineOptions, UnknownOptionsAreNamedWithTheOptionsTaken) {
  struct Case {
    std::vector<const char*> args;  // after the program
    const char* refused;            // null when every option is taken
  };
  const Case cases[] = {
      {{"-b", "a.scr"}, nullptr},           {{"-tj", "-ofly", "a.scr"}, nullptr},
      {{"-TV", "-O", "b.d4s"}, nullptr},    {{"/home/x.scr", "plain"}, nullptr},
      {{"-H"}, "-H"},                       {{"-help"}, "-help"},
      {{"a.scr", "-x", "-h"}, "-x"},        {{"-tq"}, "-tq"},
      {{"-t"}, "-t"},                       {{"-tjx"}, "-tjx"},
      {{"-"}, "-"},                         {{"-B"}, "-B"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"dalvenor"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    char message[1024] = "untouched";
    const int32_t known = command_line_options_known(static_cast<int32_t>(argv.size()), argv.data(), message, sizeof message);
    EXPECT_EQ(known, c.refused ? 0 : 1) << c.args.front();
    if (!c.refused) continue;
    const std::string text = message;
    EXPECT_EQ(text.rfind(std::string("Unknown option: ") + c.refused + "\n", 0), 0u) << text;
    for (const char* listed : {"-b", "-o<name>", "-t<letter>"}) EXPECT_NE(text.find(listed), std::string::npos) << listed;
  }
  // An option holding control bytes is shown with them escaped, so that it cannot move the terminal's cursor.
  const char* escapes[] = {"dalvenor", "-\x1b[2J\x07x"};
  char message[1024] = "";
  EXPECT_EQ(command_line_options_known(2, escapes, message, sizeof message), 0);
  EXPECT_EQ(std::string(message).rfind("Unknown option: -\\x1b[2J\\x07x\n", 0), 0u) << message;
  // The program name itself, even one starting with "-", is not an option.
  const char* own[] = {"-dalvenor"};
  EXPECT_EQ(command_line_options_known(1, own, nullptr, 0), 1);
}

// "-h" and "--help" ask for the usage: every option with what it does, help itself among them. The options are
// read in order, so an unknown option before the request is still refused.
TEST(CommandLineOptions, HelpGivesTheUsage) {
  const std::vector<std::vector<const char*>> asks = {{"-h"}, {"--help"}, {"-b", "-h", "a.scr"}, {"--help", "-x"}};
  for (const auto& args : asks) {
    std::vector<const char*> argv = {"dalvenor"};
    argv.insert(argv.end(), args.begin(), args.end());
    char message[1024] = "untouched";
    EXPECT_EQ(command_line_options_known(static_cast<int32_t>(argv.size()), argv.data(), message, sizeof message),
              kCommandLineHelp);
    EXPECT_STREQ(message, kCommandLineUsage);
  }
  for (const char* listed : {"-b ", "-o<name>", "-t<letter>", "-h, --help"})
    EXPECT_NE(std::string(kCommandLineUsage).find(listed), std::string::npos) << listed;
  const char* refused_first[] = {"dalvenor", "-x", "--help"};
  EXPECT_EQ(command_line_options_known(3, refused_first, nullptr, 0), kCommandLineUnknownOption);
}

}  // namespace
