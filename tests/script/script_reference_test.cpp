// The script language's reference names every keyword of the interpreter's table, and no other.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/script/script_keywords.h"
#include "tests/support/text_file.h"

namespace {

// The keywords the reference documents: what stands in backticks in the first cell of each table row of its
// "## Keywords" section (a row names a command's keyword and its other names there).
std::set<std::string> documented_keywords(const std::string& reference) {
  std::set<std::string> words;
  std::istringstream lines(reference);
  std::string line;
  bool in_keywords = false;
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) in_keywords = line == "## Keywords";
    if (!in_keywords || line.rfind("| ", 0) != 0) continue;
    const size_t cell_end = line.find(" |", 1);
    const std::string cell = line.substr(2, cell_end == std::string::npos ? std::string::npos : cell_end - 2);
    for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
      const size_t close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      words.insert(cell.substr(open + 1, close - open - 1));
      open = close + 1;
    }
  }
  return words;
}

// The keywords of the interpreter's table, as written there without the blank that ends each.
std::set<std::string> table_keywords() {
  std::set<std::string> words;
  for (const ScriptKeyword* row = script_keywords; row->keyword; ++row) {
    std::string word = row->keyword;
    if (!word.empty() && word.back() == ' ') word.pop_back();
    words.insert(word);
  }
  return words;
}

std::string listed(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += " " + word;
  return out;
}

TEST(ScriptReference, NamesEveryKeywordOfTheTableAndNoOther) {
  const std::string reference = read_text_file(DALVENOR_SCRIPT_REFERENCE);
  ASSERT_FALSE(reference.empty()) << "the script reference " << DALVENOR_SCRIPT_REFERENCE << " cannot be read";
  const std::set<std::string> documented = documented_keywords(reference);
  const std::set<std::string> table = table_keywords();
  ASSERT_EQ(table.size(), 336u);

  std::vector<std::string> missing;
  for (const std::string& word : table)
    if (!documented.count(word)) missing.push_back(word);
  std::vector<std::string> unknown;
  for (const std::string& word : documented)
    if (!table.count(word)) unknown.push_back(word);
  EXPECT_TRUE(missing.empty()) << "keywords the reference does not document:" << listed(missing);
  EXPECT_TRUE(unknown.empty()) << "keywords the reference names that the program does not have:" << listed(unknown);
}

}  // namespace
