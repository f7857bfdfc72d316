// The names of pictures and texture maps in landscape and colour-scheme files: stored relative to the file's own
// folder, so that a landscape finds them from any working folder and after its folder was moved with them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/background_image.h"
#include "engine/files/targa.h"
#include "engine/landfiles/color_scheme_files.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/landfiles/stored_names.h"
#include "engine/landfiles/texture_table.h"
#include "tests/files/landscape_file_fixture.h"

using namespace landtest;

namespace {

namespace fs = std::filesystem;

// A landscape file test with a root folder of its own, whose working folder can be moved about in it.
class PictureNames : public LandscapeFileTest {
 protected:
  void SetUp() override {
    LandscapeFileTest::SetUp();
    root_ = dir_.path();
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    old_cwd_ = old;
  }
  void TearDown() override {
    EXPECT_EQ(::chdir(old_cwd_.c_str()), 0);
    LandscapeFileTest::TearDown();
  }
  void go(const fs::path& folder) {
    fs::create_directories(folder);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
  }
  // A small Targa picture of one colour.
  static void picture(const fs::path& path, uint32_t argb) {
    fs::create_directories(path.parent_path());
    std::vector<uint32_t> pixels(8 * 4, argb);
    ASSERT_EQ(targa_save_texture(path.c_str(), pixels.data(), 8, 4), 1);
  }
  // The name a saved file stores for the background, the foreground and the texture of slot n.
  static std::string stored_at(const std::vector<uint8_t>& bytes, size_t offset_slot) {
    const uint32_t at = read32(bytes, offset_slot);
    return at ? std::string(reinterpret_cast<const char*>(bytes.data() + at)) : std::string("(none)");
  }
  static std::string stored_texture(const std::vector<uint8_t>& bytes, int32_t n) {
    const uint32_t table = read32(bytes, 180);
    return std::string(reinterpret_cast<const char*>(bytes.data() + table + n * kTextureEntryBytes + 4));
  }
  std::string whole(const fs::path& p) const { return p.lexically_normal().string(); }

  fs::path root_;
  std::string old_cwd_;
};

// The journey: a landscape saved with a background, a foreground and a texture beside it (named relative to
// the working folder, as the file dialogs give them), opened from two other working folders and after its folder
// was moved with its pictures, finds all of them; each load makes the names whole paths in memory.
TEST_F(PictureNames, ALandscapeFindsItsPicturesFromAnyFolderAndAfterItsFolderMoved) {
  const fs::path land = root_ / "land";
  picture(land / "sky.tga", 0xFF3060C0u);
  picture(land / "pics" / "front.tga", 0xFF000000u);
  picture(land / "rock.tga", 0xFF808040u);
  go(land);
  std::snprintf(background_name, kPictureNameSize, "%s", "sky.tga");
  std::snprintf(foreground_name, kPictureNameSize, "%s", "pics\\front.tga");
  char rock[256] = "rock.tga";
  ASSERT_EQ(texture_slot_load(40, rock), 1);
  const auto rock_pixels = texture_pixels(40);
  ASSERT_EQ(save_dl4_file("land.d4s", 1, 1, 0, 1, 1, 1, 1, 1), 1);
  // Only the written copy changes: memory keeps its names.
  EXPECT_STREQ(background_name, "sky.tga");
  EXPECT_STREQ(texture_slots[40].name, "rock.tga");
  const auto bytes = imgtest::read_bytes((land / "land.d4s").string());
  EXPECT_EQ(stored_at(bytes, 844), "sky.tga");
  EXPECT_EQ(stored_at(bytes, 848), "pics/front.tga");
  EXPECT_EQ(stored_texture(bytes, 40), "rock.tga");

  struct Open {
    const char* what;
    fs::path working_folder;
    std::string path;  // the landscape file as given
    fs::path folder;   // where its pictures are then
  };
  const Open opens[] = {
      {"from another folder, by its whole path", root_ / "elsewhere", (land / "land.d4s").string(), land},
      {"from a third folder, relative to it", root_ / "deep" / "er", "../../land/LAND.D4S", land},
      {"after the folder moved", root_ / "elsewhere", (root_ / "moved" / "land.d4s").string(), root_ / "moved"},
  };
  for (const Open& o : opens) {
    SCOPED_TRACE(o.what);
    if (o.folder != land && fs::exists(land)) fs::rename(land, o.folder);
    go(o.working_folder);
    background_name[0] = foreground_name[0] = 0;
    texture_slots_free_all();
    ASSERT_EQ(load_landscape(o.path.c_str()), 2) << first_message(*host_);
    EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
    EXPECT_EQ(std::string(background_name), whole(o.folder / "sky.tga"));
    EXPECT_EQ(std::string(foreground_name), whole(o.folder / "pics" / "front.tga"));
    EXPECT_EQ(std::string(texture_slots[40].name), whole(o.folder / "rock.tga"));
    EXPECT_EQ(texture_pixels(40), rock_pixels);
    host_->messages.clear();
  }

  // Saved again from the other folder: beside the pictures relative, elsewhere by whole paths.
  ASSERT_EQ(save_dl4_file((root_ / "moved" / "again.d4s").c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(stored_at(imgtest::read_bytes((root_ / "moved" / "again.d4s").string()), 844), "sky.tga");
  ASSERT_EQ(save_dl4_file("far.d4s", 1, 1, 0, 1, 1, 1, 1, 1), 1);
  const auto far = imgtest::read_bytes((root_ / "elsewhere" / "far.d4s").string());
  EXPECT_EQ(stored_at(far, 844), whole(root_ / "moved" / "sky.tga"));
  EXPECT_EQ(stored_texture(far, 40), whole(root_ / "moved" / "rock.tga"));
}

// A file of an older version stored its names relative to the working folder it was saved from: a name that is not
// beside the landscape file stays as stored, and the working folder still finds it.
TEST_F(PictureNames, ANameNotBesideTheFileIsStillFoundFromTheWorkingFolder) {
  picture(root_ / "work" / "rock.tga", 0xFF808040u);
  go(root_ / "work");
  fs::create_directories(root_ / "work" / "sub");
  char rock[256] = "rock.tga";
  ASSERT_EQ(texture_slot_load(40, rock), 1);
  std::snprintf(background_name, kPictureNameSize, "%s", "sky.tga");
  ASSERT_EQ(save_dl4_file("sub/old.d4s", 1, 1, 0, 1, 1, 1, 1, 1), 1);
  // As an older version stored them: the names as they were in memory.
  auto bytes = imgtest::read_bytes("sub/old.d4s");
  const uint32_t table = read32(bytes, 180);
  std::snprintf(reinterpret_cast<char*>(bytes.data() + table + 40 * kTextureEntryBytes + 4), 256, "%s", "rock.tga");
  std::snprintf(reinterpret_cast<char*>(bytes.data() + read32(bytes, 844)), 128, "%s", "sky.tga");
  imgtest::write_bytes("sub/old.d4s", bytes);
  texture_slots_free_all();
  ASSERT_EQ(load_landscape("sub/old.d4s"), 2);
  EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
  EXPECT_STREQ(texture_slots[40].name, "rock.tga");
  EXPECT_NE(texture_slots[40].loaded, 0);
  EXPECT_STREQ(background_name, "sky.tga");
}

// The name written for a name in memory, for a landscape file at a given path, with the working folder <root>/work.
TEST_F(PictureNames, NamesInsideTheFilesFolderAreStoredRelativeToItOthersAsWholePaths) {
  fs::create_directories(root_ / "Land" / "pics");
  fs::create_directories(root_ / "elsewhere" / "deep");
  fs::create_directory_symlink(root_ / "elsewhere" / "deep", root_ / "Land" / "link");
  go(root_ / "work");
  const std::string r = root_.string();
  struct Case {
    std::string name, landscape, stored;
  };
  const Case cases[] = {
      {r + "/Land/sky.tga", r + "/Land/a.d4s", "sky.tga"},
      {r + "/Land/pics/sky.tga", r + "/Land/a.d4s", "pics/sky.tga"},
      {r + "\\Land\\pics\\sky.tga", r + "/Land/a.d4s", "pics/sky.tga"},        // either separator
      {r + "/LAND/sky.tga", r + "/land/a.d4s", "sky.tga"},                    // any letter case
      {r + "/Land/./pics//sky.tga", r + "/Land/a.d4s", "pics/sky.tga"},      // "." and doubled separators
      {"sub/sky.tga", "sub/a.d4s", "sky.tga"},                                // both relative to the working folder
      {"sub\\pics\\sky.tga", "sub/a.d4s", "pics/sky.tga"},
      {"sky.tga", r + "/Land/a.d4s", r + "/work/sky.tga"},                    // outside: a whole path
      {r + "/other/sky.tga", r + "/Land/a.d4s", r + "/other/sky.tga"},
      {r + "/Land/pics/../sky.tga", r + "/Land/a.d4s", "sky.tga"},          // ".." of a folder
      {r + "/Land/pics/../../other/sky.tga", r + "/Land/a.d4s", r + "/other/sky.tga"},
      {r + "/Land/link/../sky.tga", r + "/Land/a.d4s", r + "/Land/link/../sky.tga"},  // ".." of a link: elsewhere
      {"../work/sub/sky.tga", r + "/work/sub/a.d4s", "sky.tga"},
      {r + "/Landscape/sky.tga", r + "/Land/a.d4s", r + "/Landscape/sky.tga"},  // a folder of a longer name
      {"/pics/sky.tga", "/a.d4s", "pics/sky.tga"},                           // a file in the root folder
      {"", r + "/Land/a.d4s", ""},
      {"C:\\pics\\sky.tga", r + "/Land/a.d4s", "C:\\pics\\sky.tga"},          // another system's drive: as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stored_name_for_file(c.name.c_str(), c.landscape.c_str()), c.stored) << c.name << " in " << c.landscape;
  }
}

// The name used for a name stored in a landscape file at <root>/land/a.d4s.
TEST_F(PictureNames, StoredNamesFoundBesideTheFileBecomeWholePaths) {
  const fs::path land = root_ / "land";
  picture(land / "sky.tga", 0xFF3060C0u);
  picture(land / "Pics" / "Front.tga", 0xFF3060C0u);
  // A folder deep enough that a whole path into it does not fit a picture name.
  const fs::path deep = land / std::string(110, 'd');
  picture(deep / "far.tga", 0xFF3060C0u);
  go(root_ / "work");
  const std::string file = (land / "a.d4s").string();
  struct Case {
    std::string stored, used;
  };
  const Case cases[] = {
      {"sky.tga", whole(land / "sky.tga")},
      {"PICS\\FRONT.TGA", whole(land / "Pics" / "Front.tga")},  // either separator, any letter case
      {"./pics/front.tga", whole(land / "Pics" / "Front.tga")},
      {"missing.tga", "missing.tga"},                            // not beside: as stored, for the working folder
      {whole(land / "sky.tga"), whole(land / "sky.tga")},
      {"/elsewhere/sky.tga", "/elsewhere/sky.tga"},
      {std::string(110, 'd') + "/far.tga", whole(deep / "far.tga")},  // whole, longer than a picture field
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stored_name_resolve(c.stored.c_str(), file.c_str()), c.used) << c.stored;
  }
}

// A picture that cannot be read is reported with the landscape that names it: a load notes its file for the names it
// set, until a name is set otherwise (a script line, a dialog) or changed.
TEST_F(PictureNames, ALoadedLandscapeIsNotedAsNamingItsPictures) {
  go(root_ / "work");
  std::snprintf(background_name, sizeof background_name, "%s", "sky.tga");
  std::snprintf(foreground_name, sizeof foreground_name, "%s", "front.tga");
  picture_named_otherwise(background_name);  // as a script line sets them
  picture_named_otherwise(foreground_name);
  ASSERT_EQ(save_dl4_file("land.d4s", 1, 1, 0, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(landscape_naming_picture(background_name), "");
  ASSERT_EQ(load_landscape("land.d4s"), 2);
  const std::string land = whole(root_ / "work" / "land.d4s");
  EXPECT_EQ(landscape_naming_picture(background_name), land);
  EXPECT_EQ(landscape_naming_picture(foreground_name), land);
  picture_named_otherwise(background_name);
  EXPECT_EQ(landscape_naming_picture(background_name), "");
  EXPECT_EQ(landscape_naming_picture(foreground_name), land);
  std::snprintf(foreground_name, sizeof foreground_name, "%s", "other.tga");
  EXPECT_EQ(landscape_naming_picture(foreground_name), "");
}

// A landscape saved in a folder whose path is longer than any name field stores the names of the pictures and the
// texture beside it relative to that folder, and finds each again when opened from elsewhere.
TEST_F(PictureNames, ALandscapeInAFolderOfALongPathFindsItsPicturesAgain) {
  const fs::path land = root_ / std::string(120, 'a') / std::string(120, 'b') / "land";
  ASSERT_GT(land.string().size(), 255u);
  picture(land / "sky.tga", 0xFF3060C0u);
  picture(land / "front.tga", 0xFF000000u);
  picture(land / "rock.tga", 0xFF808040u);
  go(land);
  std::snprintf(background_name, sizeof background_name, "%s", "sky.tga");
  std::snprintf(foreground_name, sizeof foreground_name, "%s", "front.tga");
  char rock[kWholePathSize] = "rock.tga";
  ASSERT_EQ(texture_slot_load(40, rock), 1);
  const auto rock_pixels = texture_pixels(40);
  ASSERT_EQ(save_dl4_file("land.d4s", 1, 1, 0, 1, 1, 1, 1, 1), 1) << first_message(*host_);
  const auto bytes = imgtest::read_bytes((land / "land.d4s").string());
  EXPECT_EQ(stored_at(bytes, 844), "sky.tga");
  EXPECT_EQ(stored_texture(bytes, 40), "rock.tga");

  go(root_ / "elsewhere");
  background_name[0] = foreground_name[0] = 0;
  texture_slots_free_all();
  ASSERT_EQ(load_landscape((land / "land.d4s").c_str()), 2) << first_message(*host_);
  EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
  EXPECT_EQ(std::string(background_name), whole(land / "sky.tga"));
  EXPECT_EQ(std::string(foreground_name), whole(land / "front.tga"));
  EXPECT_EQ(std::string(texture_slots[40].name), whole(land / "rock.tga"));
  EXPECT_EQ(texture_pixels(40), rock_pixels);
}

// Folders are the same only when the file system names them the same: a picture in "land" is not beside a landscape
// in "Land", so the file names it by its whole path and opens that picture, whether or not "Land" holds a picture
// of the same name.
TEST_F(PictureNames, AFolderSpelledInAnotherCaseIsAnotherFolder) {
  const fs::path upper = root_ / "Land", lower = root_ / "land";
  picture(lower / "sky.tga", 0xFF3060C0u);
  picture(lower / "rock.tga", 0xFF808040u);
  go(root_ / "work");
  char rock[kWholePathSize];
  std::snprintf(rock, sizeof rock, "%s", (lower / "rock.tga").c_str());
  ASSERT_EQ(texture_slot_load(40, rock), 1);
  const auto rock_pixels = texture_pixels(40);
  std::snprintf(background_name, sizeof background_name, "%s", (lower / "sky.tga").c_str());
  fs::create_directories(upper);
  const std::string file = (upper / "land.d4s").string();
  ASSERT_EQ(save_dl4_file(file.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  const auto bytes = imgtest::read_bytes(file);
  EXPECT_EQ(stored_at(bytes, 844), whole(lower / "sky.tga"));
  EXPECT_EQ(stored_texture(bytes, 40), whole(lower / "rock.tga"));

  for (const bool own_pictures : {false, true}) {
    SCOPED_TRACE(own_pictures ? "\"Land\" holds pictures of the same names" : "\"Land\" holds no pictures");
    if (own_pictures) {
      picture(upper / "sky.tga", 0xFFFF0000u);
      picture(upper / "rock.tga", 0xFF00FF00u);
    }
    background_name[0] = 0;
    texture_slots_free_all();
    host_->messages.clear();
    ASSERT_EQ(load_landscape(file.c_str()), 2) << first_message(*host_);
    EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
    EXPECT_EQ(std::string(background_name), whole(lower / "sky.tga"));
    EXPECT_EQ(std::string(texture_slots[40].name), whole(lower / "rock.tga"));
    EXPECT_EQ(texture_pixels(40), rock_pixels);
  }
}

// A name whose path does not fit its field, where the file needs it to find its picture, refuses the save with a
// message and leaves an existing file as it was; where the file does not need it (an embedded texture, the picture
// name a colour-scheme file carries), the save goes on with the name as it is in memory.
TEST_F(PictureNames, ANameTooLongForItsFieldRefusesTheSaveWhereItIsNeeded) {
  // A working folder whose whole path is longer than any name field.
  const fs::path work = root_ / std::string(150, 'w') / std::string(150, 'v');
  picture(work / "sky.tga", 0xFF3060C0u);
  picture(work / "rock.tga", 0xFF808040u);
  go(work);
  const fs::path land = root_ / "land";
  fs::create_directories(land);
  const std::string target = (land / "a.d4s").string();
  imgtest::write_bytes(target, {1, 2, 3});
  char rock[256] = "rock.tga";
  struct Case {
    const char* what;
    const char* background;
    const char* foreground;
    bool texture;
    int32_t session, embed;
    bool saved;
  };
  const Case cases[] = {
      {"background picture", "sky.tga", "", false, 1, 0, false},
      {"foreground picture", "", "sky.tga", false, 1, 0, false},
      {"texture map by name", "", "", true, 1, 0, false},
      {"embedded texture map", "", "", true, 1, 1, true},
      {"colour scheme's background", "sky.tga", "", false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::snprintf(background_name, kPictureNameSize, "%s", c.background);
    std::snprintf(foreground_name, kPictureNameSize, "%s", c.foreground);
    texture_slots_free_all();
    if (c.texture) {
      ASSERT_EQ(texture_slot_load(40, rock), 1);
    }
    host_->messages.clear();
    EXPECT_EQ(save_dl4_file(target.c_str(), c.session, 1, c.embed, 1, 1, 1, 1, 1), c.saved ? 1 : 0);
    if (c.saved) {
      EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
      const auto bytes = imgtest::read_bytes(target);
      if (c.texture) {
        EXPECT_EQ(stored_texture(bytes, 40), "rock.tga");
      }
      if (c.background[0]) {
        EXPECT_EQ(stored_at(bytes, 844), "sky.tga");
      }
      imgtest::write_bytes(target, {1, 2, 3});
    } else {
      ASSERT_EQ(host_->messages.size(), 1u);
      EXPECT_EQ(host_->messages[0].text.rfind("Not saved: \"" + target + "\"\nThe path of ", 0), 0u)
          << host_->messages[0].text;
      EXPECT_NE(host_->messages[0].text.find(whole(work / (c.texture ? "rock.tga" : "sky.tga"))), std::string::npos)
          << host_->messages[0].text;
      // The step it advises is the one below: saved in the folder of what it names, the file finds it again.
      EXPECT_NE(host_->messages[0].text.find("Save the file in the same folder as "), std::string::npos)
          << host_->messages[0].text;
      EXPECT_EQ(imgtest::read_bytes(target), (std::vector<uint8_t>{1, 2, 3}));
    }
  }
  // Saved beside its pictures, the same landscape needs no long name.
  std::snprintf(background_name, kPictureNameSize, "%s", "sky.tga");
  ASSERT_EQ(texture_slot_load(40, rock), 1);
  host_->messages.clear();
  EXPECT_EQ(save_dl4_file("here.d4s", 1, 1, 0, 1, 1, 1, 1, 1), 1) << first_message(*host_);
  EXPECT_EQ(stored_at(imgtest::read_bytes("here.d4s"), 844), "sky.tga");
  EXPECT_EQ(stored_texture(imgtest::read_bytes("here.d4s"), 40), "rock.tga");
  go(root_);
  background_name[0] = 0;
  texture_slots_free_all();
  ASSERT_EQ(load_landscape((work / "here.d4s").c_str()), 2) << first_message(*host_);
  EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
  EXPECT_EQ(std::string(background_name), whole(work / "sky.tga"));
  EXPECT_EQ(std::string(texture_slots[40].name), whole(work / "rock.tga"));
  EXPECT_NE(texture_slots[40].loaded, 0);
}

// A colour-scheme file stores its texture names relative to its folder too, and finds them from anywhere, also from
// a folder whose path is longer than the name field.
TEST_F(PictureNames, ASchemeFindsItsTexturesFromAnyFolder) {
  for (const fs::path& schemes : {root_ / "schemes", root_ / std::string(130, 's') / std::string(130, 'c')}) {
    SCOPED_TRACE(schemes);
    picture(schemes / "grass.tga", 0xFF20A020u);
    go(schemes);
    char grass[kWholePathSize] = "grass.tga";
    ASSERT_EQ(texture_slot_load(56, grass), 1);
    const auto pixels = texture_pixels(56);
    host_->file_choices = {"green.scm"};
    host_->yes_no_answers = {2};  // names only
    ASSERT_EQ(save_scheme_dialog(), 1);
    EXPECT_EQ(stored_texture(imgtest::read_bytes("green.scm"), 56), "grass.tga");
    go(root_ / "elsewhere");
    texture_slots_free_all();
    host_->messages.clear();
    ASSERT_EQ(load_scheme_file((schemes / "green.scm").c_str()), 1);
    EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
    EXPECT_EQ(std::string(texture_slots[56].name), whole(schemes / "grass.tga"));
    EXPECT_EQ(texture_pixels(56), pixels);
  }
}

}  // namespace
