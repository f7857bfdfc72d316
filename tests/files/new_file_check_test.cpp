// The check made before a new file is begun: names longer than their folder's file system takes, anywhere along the
// path still to be made, and whole paths longer than the system takes, are found; what the writers refuse with
// messages of their own, or write as it is, passes.
#include "engine/files/new_file_check.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/files/image_test_support.h"

using imgtest::TempDir;

namespace {

namespace fs = std::filesystem;

TEST(NewFileCheck, NamesTheSystemCannotTakeAreFoundAndTheRestPasses) {
  const TempDir dir;
  const std::string here = fs::canonical(dir.path()).string();
  const size_t limit = static_cast<size_t>(::pathconf(here.c_str(), _PC_NAME_MAX));
  ASSERT_GT(limit, 10u);
  std::ofstream(here + "/old.AVI") << "an old movie";
  std::ofstream(here + "/file.txt") << "a file, no folder";
  fs::create_directories(here + "/sub");
  fs::create_directories(here + "/other");
  ASSERT_EQ(::mkfifo((here + "/pipe.AVI").c_str(), 0600), 0);
  fs::create_symlink(here + "/other/x.AVI", here + "/link.AVI");
  // A whole path of 4096 bytes.
  std::string deep = here;
  while (deep.size() < 4096 - 201) deep.append(1, '/').append(200, 'd');
  deep.append(1, '/');
  deep.append(4096 - deep.size(), 'f');
  ASSERT_EQ(deep.size(), 4096u);
  std::string utf8_name;
  while (utf8_name.size() <= limit) utf8_name += "\xc3\xa9";  // é: two bytes, counted as two

  const struct {
    std::string path;
    int32_t problem;
    std::string folder;  // where the names go ("" when not told)
  } cases[] = {
      {here + "/a.AVI", kNewFileFine, here},
      {here + "/" + std::string(limit, 'n'), kNewFileFine, here},
      {here + "/old.AVI", kNewFileFine, here},
      {here + "/" + std::string(limit + 1, 'n'), kNewFileNameTooLong, here},
      {here + "/" + utf8_name, kNewFileNameTooLong, here},
      {here + "/new/" + std::string(limit + 1, 'd') + "/x.AVI", kNewFileNameTooLong, here},
      {here + "/sub/new/" + std::string(limit + 1, 'n'), kNewFileNameTooLong, here + "/sub"},
      {deep, kNewFilePathTooLong, ""},
      {deep.substr(0, 4095), kNewFileFine, ""},
      {here + "/link.AVI", kNewFileFine, here + "/other"},  // the link's file is made beside its target
      // The writers' own refusals and the files written as they are.
      {here + "/sub", kNewFileFine, ""},
      {here + "/pipe.AVI", kNewFileFine, ""},
      {here + "/file.txt/" + std::string(limit + 1, 'n'), kNewFileFine, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.substr(here.size()).substr(0, 80) + " (" + std::to_string(c.path.size()) + " bytes)");
    const NewFileCheck check = check_new_file(c.path.c_str());
    EXPECT_EQ(check.problem, c.problem);
    if (!c.folder.empty()) {
      EXPECT_EQ(check.folder, c.folder);
    }
    if (c.problem == kNewFileNameTooLong) {
      EXPECT_EQ(check.limit, limit);
    } else if (c.problem == kNewFilePathTooLong) {
      EXPECT_EQ(check.limit, 4095u);
    }
  }
  // Nothing was made on the way.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"file.txt", "link.AVI", "old.AVI", "other", "pipe.AVI", "sub"}));
  EXPECT_TRUE(fs::is_empty(here + "/sub"));
}

}  // namespace
