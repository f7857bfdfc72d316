// Default folder pairs: both members set, backslash rule.
#include "engine/files/default_dirs.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {
// A row ties one setter to the two global buffers it has to fill, so a single loop can check each
// kind of folder. The pointers are read once, when the table is built, so the checks rely on the
// setters writing into the same storage each time.
struct Pair {
  void (*set)(const char*);
  const char* requester_folder;
  const char* spare;
};

// The two buffers of a row are compared with the same text, so their order within a row does not
// affect the result.
const Pair kPairs[] = {
    {set_default_dir_dem, dem_dir_work, dem_dir},
    {set_default_dir_scheme, scheme_dir_work, scheme_dir},
    {set_default_dir_binary, binary_dir_work, binary_dir},
    {set_default_dir_palette, palette_dir, palette_dir_default},
    {set_default_dir_pcx, pcx_dir, pcx_dir_default},
    {set_default_dir_targa, targa_dir, targa_dir_default},
    {set_default_dir_bmp, bmp_dir, bmp_dir_default},
    {set_default_dir_jpg, jpeg_dir, jpeg_dir_default},
    {set_default_dir_background, background_dir, background_dir_default},
    {set_default_dir_foreground, foreground_dir, foreground_dir_default},
    {set_default_dir_stereo, stereo_dir, stereo_dir_default},
    {set_cloud_directory, cloud_dir, cloud_dir_default},
    {set_default_dir_script, script_folder, script_dir},
    {set_default_dir_anim, anim_folder, anim_dir},
    {set_default_dir_batch, batch_folder, batch_dir},
    {set_default_dir_iq, iq_dir, iq_folder},
    {set_default_dir_ground_texture, ground_texture_dir, ground_texture_dir_default},
    {set_house_texture_directory, house_texture_dir, house_texture_dir_default},
    {set_tree_texture_dir, tree_texture_dir, tree_texture_dir_default},
    {set_default_dir_sky_texture, sky_texture_dir, sky_texture_dir_default},
    {set_water_texture_dir, water_texture_dir, water_texture_dir_default},
};
}  // namespace

TEST(DefaultDirs, EverySetterFillsBothBuffersWithTheBackslashRule) {
  struct Case {
    const char* given;
    const char* stored;
  };
  const Case cases[] = {
      {"D:", "D:"},                 // a drive alone gets no backslash
      {"D:\\maps", "D:\\maps\\"},
      {"D:\\maps\\", "D:\\maps\\"},
      {"maps/alps/", "maps/alps/"},  // a folder written with "/" already ends in a separator
      {"", ""},
  };
  for (const Pair& p : kPairs) {
    // The empty folder comes last on purpose: the buffers still hold "maps/alps/" by then, so a
    // setter that ignored an empty string would be noticed.
    for (const Case& c : cases) {
      p.set(c.given);
      EXPECT_STREQ(p.requester_folder, c.stored) << c.given;
      EXPECT_STREQ(p.spare, c.stored) << c.given;
    }
  }
  // The buffers are globals shared with the other tests of the program, so each test puts the
  // start values back.
  reset_default_dirs();
}

TEST(DefaultDirs, OverlongFolderIsCutToTheBuffer) {
  const std::string longer(400, 'a');
  set_default_dir_dem(longer.c_str());
  // The 400 letters do not fit, so one byte less than the buffer size is kept, which leaves room
  // for the terminating zero.
  EXPECT_EQ(std::string(dem_dir_work).size(), kDirBufferSize - 1);
  EXPECT_STREQ(dem_dir, dem_dir_work);
  reset_default_dirs();
}

TEST(DefaultDirs, StartValues) {
  reset_default_dirs();
  EXPECT_STREQ(iq_dir, "iq\\");
  // Start values do not go through the backslash rule: the house setter would store this folder
  // with a backslash at its end.
  EXPECT_STREQ(house_texture_dir, "TEXTURE\\HOUSE");
  EXPECT_STREQ(background_dir, "TEXTURE\\BackGr");
  EXPECT_STREQ(foreground_dir, "TEXTURE\\ForeGr");
  EXPECT_STREQ(dem_dir_work, "");
}

// The finders take a folder whatever the letter case of its name, and keep the name as it is on the disk, so that
// the file dialogs open in it.
TEST(DefaultDirs, StartUpFindersTakeExistingFoldersOnlyUnderTheirNamesOnTheDisk) {
  namespace fs = std::filesystem;
  // mkdtemp writes the final name over the X letters, so the string must be writable and root may
  // be taken from it only after the call.
  std::string pattern = (fs::temp_directory_path() / "dalvenor_dirs_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  // The names differ in case from start values such as "TEXTURE\\HOUSE", and no house folder is
  // made, so both a match in another case and a miss are covered.
  fs::create_directories(root / "texture" / "Ground");
  fs::create_directories(root / "texture" / "foregr");
  fs::create_directories(root / "texture" / "BackGr");
  fs::create_directories(root / "jpg");
  // The finders get a base that already ends in a separator; the results below are this base with
  // the folder's name straight after it.
  const std::string base = root.string() + "/";
  reset_default_dirs();

  ASSERT_NE(find_ground_texture_dir(base.c_str()), nullptr);
  EXPECT_EQ(std::string(ground_texture_dir), base + "texture/Ground");  // as on the disk, no separator added
  EXPECT_STREQ(ground_texture_dir_default, ground_texture_dir);
  EXPECT_EQ(find_house_texture_dir(base.c_str()), nullptr);
  EXPECT_STREQ(house_texture_dir, "TEXTURE\\HOUSE");  // unchanged when missing
  init_jpeg_dir(base.c_str());
  EXPECT_EQ(std::string(jpeg_dir), base + "jpg");
  EXPECT_STREQ(jpeg_dir_default, jpeg_dir);
  find_picture_texture_dirs(base.c_str());
  EXPECT_EQ(std::string(foreground_dir), base + "texture/foregr");
  EXPECT_EQ(std::string(background_dir), base + "texture/BackGr");
  for (const char* folder : {ground_texture_dir, jpeg_dir, foreground_dir, background_dir})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  // A base of 300 letters has to end in null as well, the same answer as for a missing folder.
  const std::string overlong(300, 'x');
  EXPECT_EQ(find_sky_texture_dir(overlong.c_str()), nullptr);

  // Reset before the tree is deleted, so that the globals do not go on naming folders that are
  // gone.
  reset_default_dirs();
  fs::remove_all(root);
}
