// The data folder of an installed program, found from the program's folder.
#include "engine/app/data_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dalvenor_data_folder_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DataFolder, TheShareFolderBesideTheBinFolderWhenItExists) {
  fs::create_directories(dir_ / "installed" / "bin");
  fs::create_directories(dir_ / "installed" / "share" / "dalvenor");
  fs::create_directories(dir_ / "built" / "frontend");
  fs::create_directories(dir_ / "file" / "bin");
  fs::create_directories(dir_ / "file" / "share");
  std::ofstream(dir_ / "file" / "share" / "dalvenor") << "not a folder";
  const std::string installed = (dir_ / "installed" / "share" / "dalvenor").string() + "/";
  struct Case {
    std::string program_folder;
    bool found;
  };
  const Case cases[] = {
      {(dir_ / "installed" / "bin").string(), true},
      {(dir_ / "installed" / "bin").string() + "/", true},
      {(dir_ / "built" / "frontend").string() + "/", false},  // a program run from its build folder
      {(dir_ / "file" / "bin").string(), false},              // no folder of that name
      {"", false},
  };
  for (const Case& c : cases) {
    char out[256] = "untouched";
    EXPECT_EQ(installed_data_folder_of(c.program_folder.c_str(), out, sizeof out), c.found) << c.program_folder;
    EXPECT_EQ(std::string(out), c.found ? installed : "untouched") << c.program_folder;
  }
  // A folder that does not fit is none.
  char small[8] = "small";
  EXPECT_FALSE(installed_data_folder_of((dir_ / "installed" / "bin").c_str(), small, sizeof small));
  EXPECT_STREQ(small, "small");
}

// The test program itself runs from its build folder, which has no installed data folder.
TEST_F(DataFolder, NoneForAProgramInItsBuildFolder) {
  char out[256] = "untouched";
  EXPECT_FALSE(find_installed_data_folder(out, sizeof out));
  EXPECT_STREQ(out, "untouched");
}

}  // namespace
