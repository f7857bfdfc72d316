// The landscape open and save commands: the questions of Save Landscape, refusals that write nothing, and
// files that are not landscapes.
#include "engine/landfiles/landscape_open_save.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "engine/core/landscape_names.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "tests/files/landscape_file_fixture.h"

using namespace landtest;

namespace {
void mark_derived_current() {
  derived_data.colors_done_step = derived_data.cliffs_done_step = derived_data.shades_done_step = 1;
  derived_data.palette_stale = 0;
  render_settings.grid_step = 1;
}
std::vector<std::string> texts(const HeadlessHost& h) {
  std::vector<std::string> out;
  for (const auto& m : h.messages) out.push_back(m.text);
  return out;
}
}  // namespace

TEST_F(LandscapeFileTest, SaveLandscapeAsksOnlyWhatIsNeeded) {
  mark_derived_current();
  const std::string path = file("s.d4s");
  host_->file_choices = {path};
  ASSERT_EQ(save_session_dialog(0), 1);
  EXPECT_TRUE(host_->messages.empty());  // nothing to compute, no textures, all sections
  const auto bytes = imgtest::read_bytes(path);
  for (size_t slot : {172u, 176u, 184u, 188u, 192u, 196u, 200u, 376u, 380u, 844u, 848u})
    EXPECT_NE(read32(bytes, slot), 0u) << slot;
  EXPECT_EQ(read32(bytes, 180), 0u);  // no texture loaded, no table

  // With ask set, No to the elevations skips the grid and cloud questions and sections.
  host_->file_choices = {path};
  host_->yes_no_answers = {1, 0};  // Replace, then "Include elevation data?" No
  ASSERT_EQ(save_session_dialog(1), 1);
  EXPECT_EQ(texts(*host_), (std::vector<std::string>{"Replace " + path + " ?", "Include elevation data?"}));
  const auto fewer = imgtest::read_bytes(path);
  for (size_t slot : {184u, 188u, 192u, 376u}) EXPECT_EQ(read32(fewer, slot), 0u) << slot;
}

// A landscape that cannot be created where the dialog points (a name relative to the working folder, in a folder that
// cannot be made) is reported with its whole path and why.
TEST_F(LandscapeFileTest, SaveLandscapeThatCannotBeCreatedNamesTheWholePath) {
  mark_derived_current();
  imgtest::write_bytes(file("ro"), {1});  // a file where the folder would be: not even the superuser makes it
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  host_->file_choices = {"ro/x.d4s"};
  const int32_t result = save_session_dialog(0);
  ASSERT_EQ(::chdir(old), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(texts(*host_), (std::vector<std::string>{"Error opening file: \"" + file("ro/x.d4s") + "\"\n" +
                                                     "A name along its path is a file, not a folder."}));
}

// Save Landscape into a folder that may not be written to: the message names the file and says that the folder cannot
// be written to, in either format; nothing is made there. Run as an ordinary user in a child process (the system
// lets the superuser write into any folder), which hands the messages it showed back through a pipe.
TEST_F(LandscapeFileTest, SaveLandscapeIntoAFolderThatMayNotBeWrittenSaysWhy) {
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  const std::string locked = file("locked");
  ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(channel[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    mark_derived_current();
    host_->file_choices = {locked + "/x.d4s"};
    const int32_t session = save_session_dialog(0);
    host_->file_choices = {locked + "/x.dem"};
    host_->yes_no_answers = {1};  // "Save entire landscape?" Yes
    const int32_t older = save_old_dem_dialog();
    std::string said;
    for (const std::string& t : texts(*host_)) said += t + '\0';
    (void)!::write(channel[1], said.data(), said.size());
    ::_exit(session == 0 && older == 0 ? 0 : 1);
  }
  ::close(channel[1]);
  std::string said;
  char block[4096];
  for (ssize_t n; (n = ::read(channel[0], block, sizeof block)) > 0;) said.append(block, static_cast<size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a save succeeded";
  const std::string why = "\"\nThe folder \"" + locked + "\" cannot be written to; nothing was made.";
  EXPECT_EQ(said, "Error opening file: \"" + locked + "/x.d4s" + why + '\0' + "Save entire landscape?" + '\0' +
                      "Error opening file: \"" + locked + "/x.dem" + why + '\0');
  EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST_F(LandscapeFileTest, SaveLandscapeQuitAtTheColourQuestionWritesNothing) {
  const std::string path = file("keep.d4s");
  imgtest::write_bytes(path, {1, 2, 3});
  mark_derived_current();
  derived_data.shades_done_step = 32;  // shading stale
  host_->file_choices = {path};
  host_->yes_no_answers = {1, 0};  // Replace, then Quit
  EXPECT_EQ(save_session_dialog(0), -1);
  EXPECT_EQ(texts(*host_), (std::vector<std::string>{"Replace " + path + " ?", "Need to calculate colors/shades"}));
  EXPECT_EQ(imgtest::read_bytes(path), (std::vector<uint8_t>{1, 2, 3}));
  host_->file_choices.clear();
  EXPECT_EQ(save_session_dialog(0), -1);  // cancelled dialog
}

// A landscape takes only a name it was saved under: a save that is cancelled, refused or fails leaves the name on
// the status line and the path in the landscape information as they were. A folder of the chosen name is refused
// before any question (the colour question would come here: the shading is stale), with a message naming it.
TEST_F(LandscapeFileTest, OnlyASavedLandscapeTakesTheChosenName) {
  ASSERT_EQ(::mkdir(file("dir.d4s").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(file("old.dem").c_str(), 0755), 0);
  imgtest::write_bytes(file("ro"), {1});  // a file where a folder would have to be made
  const std::string folder_refused = "\" It is a folder: choose another name.";
  const std::string file_in_the_way = "A name along its path is a file, not a folder.";
  struct Case {
    const char* what;
    std::vector<std::string> choices;  // the dialog's answers; none: cancelled
    std::vector<int> answers;          // the questions' answers
    bool old_format;                   // Save Elevations Only instead of Save Landscape
    int32_t result;
    std::vector<std::string> messages;
    int32_t errors;  // file errors reported
  };
  const Case cases[] = {
      {"a folder", {file("dir")}, {}, false, -1, {"Error writing file: \"" + file("dir.D4S") + folder_refused}, 1},
      {"a folder, spelt another way", {file("DIR.d4s")}, {}, false, -1,
       {"Error writing file: \"" + file("DIR.d4s") + folder_refused}, 1},
      {"a folder for the older format", {file("old")}, {}, true, -1,
       {"Error writing file: \"" + file("old.DEM") + folder_refused}, 1},
      {"a file that cannot be made", {file("ro/x.d4s")}, {1}, false, 0,
       {"Need to calculate colors/shades", "Error opening file: \"" + file("ro/x.d4s") + "\"\n" + file_in_the_way}, 1},
      {"a file that cannot be made in the older format", {file("ro/x.dem")}, {1}, true, 0,
       {"Save entire landscape?", "Error opening file: \"" + file("ro/x.dem") + "\"\n" + file_in_the_way}, 1},
      {"Quit at the colour question", {file("q.d4s")}, {0}, false, -1, {"Need to calculate colors/shades"}, 0},
      {"a cancelled dialog", {}, {}, false, -1, {}, 0},
      {"a cancelled dialog in the older format", {}, {}, true, -1, {}, 0},
  };
  for (const Case& c : cases) {
    mark_derived_current();
    derived_data.shades_done_step = 32;  // shading stale: Save Landscape asks to compute it
    std::strcpy(landscape_file_name, "kept.d4s");
    std::strcpy(landscape_path, "lands/kept.d4s");
    host_->messages.clear();
    host_->file_choices.assign(c.choices.begin(), c.choices.end());
    host_->yes_no_answers.assign(c.answers.begin(), c.answers.end());
    file_errors_shown = 0;
    EXPECT_EQ(c.old_format ? save_old_dem_dialog() : save_session_dialog(0), c.result) << c.what;
    EXPECT_EQ(texts(*host_), c.messages) << c.what;
    EXPECT_EQ(file_errors_shown, c.errors) << c.what;
    EXPECT_STREQ(landscape_file_name, "kept.d4s") << c.what;
    EXPECT_STREQ(landscape_path, "lands/kept.d4s") << c.what;
  }
  // Nothing was written: the folders stay folders and no file was made.
  EXPECT_TRUE(std::filesystem::is_directory(file("dir.d4s")));
  EXPECT_TRUE(std::filesystem::is_directory(file("old.dem")));
  EXPECT_FALSE(std::filesystem::exists(file("q.d4s")));

  // A save that is written gives the landscape its name and path, in either format.
  for (const bool old_format : {false, true}) {
    mark_derived_current();
    host_->messages.clear();
    host_->file_choices = {file("new")};
    host_->yes_no_answers.clear();
    if (old_format) host_->yes_no_answers = {1};  // "Save entire landscape?" Yes
    ASSERT_EQ(old_format ? save_old_dem_dialog() : save_session_dialog(0), 1);
    const std::string name = old_format ? "new.DEM" : "new.D4S";
    EXPECT_STREQ(landscape_file_name, name.c_str());
    EXPECT_EQ(std::string(landscape_path), file(name));
  }
}

TEST_F(LandscapeFileTest, SaveLandscapeAsksAboutEmbeddingWhenATextureIsLoaded) {
  mark_derived_current();
  make_texture(40, 4, 4, 1, "t.tga");
  host_->file_choices = {file("e.d4s")};
  host_->yes_no_answers = {0};  // "Names only"
  ASSERT_EQ(save_session_dialog(0), 1);
  ASSERT_EQ(host_->messages.size(), 1u);
  EXPECT_EQ(host_->messages[0].text, "Embed textures or only their names?");
  EXPECT_EQ(host_->messages[0].button1, "Embed textures");
  const auto bytes = imgtest::read_bytes(file("e.d4s"));
  const uint32_t table = read32(bytes, 180);
  ASSERT_NE(table, 0u);
  EXPECT_EQ(read32(bytes, table + 40 * 404 + 260 + 12), 0u);  // by name: no block
}

TEST_F(LandscapeFileTest, OpeningForeignFilesKeepsTheLandscapeAndItsName) {
  set_landscape_name("Kept");
  fill_grids(8);
  imgtest::write_bytes(file("text.d4s"), std::vector<uint8_t>(4096, 'x'));
  imgtest::write_bytes(file("short.d4s"), std::vector<uint8_t>(100, 'x'));
  const auto before = fingerprint();
  struct Case {
    std::string path, message;
  };
  const Case cases[] = {
      {file("text.d4s"), "Error reading file: \"" + file("text.d4s") + "\"\nNot a Dalvenor Landscape file."},
      {file("short.d4s"), "Error reading file: \"" + file("short.d4s") +
                              "\"\nIt is too short to be a landscape file: it holds 100 bytes, and a landscape file "
                              "holds at least 2048."},
      {file("missing.d4s"), "Error opening file: \"" + file("missing.d4s") + "\"\nThere is no such file."},
  };
  for (const Case& c : cases) {
    host_->messages.clear();
    host_->file_choices = {c.path};
    EXPECT_EQ(load_landscape_dialog(), 0);
    EXPECT_EQ(first_message(*host_), c.message);
    EXPECT_TRUE(fingerprint() == before);
    EXPECT_STREQ(landscape_name, "Kept");
  }
  host_->file_choices.clear();
  EXPECT_EQ(load_landscape_dialog(), -1);
}

TEST_F(LandscapeFileTest, OpeningASchemeFileAppliesItsSettings) {
  lens_state.lens_scale = 4.0f;
  const std::string path = file("s.scm");
  ASSERT_EQ(save_dl4_file(path.c_str(), 0, 1, 0, 0, 0, 0, 0, 0), 1);
  lens_state.lens_scale = 2.0f;
  fill_grids(6);
  const auto grids = fingerprint().elevations;
  EXPECT_EQ(load_landscape(path.c_str()), 2);
  EXPECT_EQ(lens_state.lens_scale, 4.0f);
  EXPECT_EQ(fingerprint().elevations, grids);
}

TEST_F(LandscapeFileTest, ShippedExampleSessionOpens) {
  const std::string here = __FILE__;
  const std::string example = here.substr(0, here.rfind("/tests/")) + "/examples/valley.d4s";
  ASSERT_EQ(load_landscape(example.c_str()), 2);
  EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
  EXPECT_EQ(std::make_pair(grid_width, grid_height), std::make_pair(258, 258));
  EXPECT_STREQ(landscape_name, "Valley");
}
