// Every complete example script of the script language's reference runs as the reference gives it, from a copy of
// the examples folder, ends with status 0 and writes the files the reference says it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

// One example: the script, the name the reader saves it under, the command that runs it and the files it writes.
struct ReferenceExample {
  std::string script;
  std::string name;
  std::string command;  // after "dalvenor "
  std::vector<std::string> writes;
};

std::vector<std::string> backticked(const std::string& text) {
  std::vector<std::string> out;
  static const std::regex kQuoted("`([^`]+)`");
  for (std::sregex_iterator it(text.begin(), text.end(), kQuoted), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

// The examples of the reference's "## Examples" section: each a fenced block that begins with the script header,
// followed by the paragraph that says how it runs: "Save it as `NAME.scr` ... run `dalvenor -b ... NAME.scr` there:
// it writes `FILE` and `FILE`."
std::vector<ReferenceExample> reference_examples(const std::string& reference, std::string* fault) {
  std::vector<ReferenceExample> examples;
  std::istringstream lines(reference);
  std::string line;
  bool in_examples = false;
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) in_examples = line == "## Examples";
    if (!in_examples || line != "```") continue;
    std::string block;
    while (std::getline(lines, line) && line != "```") block += line + "\n";
    if (block.rfind("Dalve Script File\n", 0) != 0) continue;
    std::string paragraph;
    while (std::getline(lines, line) && line.empty()) {
    }
    do paragraph += line + " ";
    while (std::getline(lines, line) && !line.empty());
    ReferenceExample example;
    example.script = block;
    const size_t writes_at = paragraph.find(" writes ");
    for (const std::string& quoted : backticked(paragraph.substr(0, writes_at))) {
      if (quoted.rfind("dalvenor ", 0) == 0) example.command = quoted.substr(9);
      else if (example.name.empty() && quoted.size() > 4 && quoted.substr(quoted.size() - 4) == ".scr")
        example.name = quoted;
    }
    if (writes_at != std::string::npos) example.writes = backticked(paragraph.substr(writes_at));
    if (example.name.empty() || example.command.empty() || example.writes.empty()) {
      *fault = "an example is not followed by \"Save it as `NAME.scr` ... run `dalvenor -b ...` there: it writes "
               "`FILE`.\": " + paragraph;
      return {};
    }
    examples.push_back(example);
  }
  return examples;
}

class ProgramReferenceExamples : public ProgramRun {};

TEST_F(ProgramReferenceExamples, EachRunsFromACopyOfTheExamplesAndWritesWhatItSays) {
  const std::string reference = read_text(DALVENOR_SCRIPT_REFERENCE);
  ASSERT_FALSE(reference.empty()) << "the script reference " << DALVENOR_SCRIPT_REFERENCE << " cannot be read";
  std::string fault;
  const std::vector<ReferenceExample> examples = reference_examples(reference, &fault);
  ASSERT_TRUE(fault.empty()) << fault;
  ASSERT_GE(examples.size(), 5u) << "the reference has fewer than five complete examples";

  int number = 0;
  for (const ReferenceExample& example : examples) {
    SCOPED_TRACE(example.name + ": dalvenor " + example.command);
    const fs::path folder = dir_ / ("example" + std::to_string(++number));
    fs::copy(DALVENOR_EXAMPLES, folder, fs::copy_options::recursive);
    std::ofstream(folder / example.name, std::ios::binary) << example.script;
    ASSERT_EQ(example.command.find(example.name), example.command.size() - example.name.size())
        << "the command does not run the example's script last";
    EXPECT_EQ(run_program_in(folder, DALVENOR_PROGRAM, "", example.command), 0) << err_;
    for (const std::string& file : example.writes) {
      std::error_code error;
      const auto size = fs::file_size(folder / file, error);
      EXPECT_FALSE(error) << file << " was not written";
      EXPECT_GT(size, 0u) << file << " is empty";
    }
  }
}

}  // namespace
