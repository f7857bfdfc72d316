// A landscape with a background picture and a texture named beside it, made by the engine in one folder, opened and
// rendered by the dalvenor program as users run it from other start folders and after its folder was moved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/background_image.h"
#include "engine/files/targa.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/raster/frame_buffers.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/scene/texture_slots.h"
#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSky = 0xFF20C0E0u;  // the background picture's one colour

class ProgramLandscapePictures : public ProgramRun {
 protected:
  // The landscape land.d4s in the folder, saved from it with the background sky.tga and the texture rock.tga in
  // pictures (beside it unless told), by name; the sky and horizon off, so that the background shows above the
  // ground.
  void make_landscape(const fs::path& folder, fs::path pictures = {}) {
    if (pictures.empty()) pictures = folder;
    fs::create_directories(folder);
    fs::create_directories(pictures);
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    std::vector<uint32_t> sky(96 * 64, kSky), rock(16 * 16, 0xFF806040u);
    ASSERT_EQ(targa_save_texture((pictures / "sky.tga").c_str(), sky.data(), 96, 64), 1);
    ASSERT_EQ(targa_save_texture((pictures / "rock.tga").c_str(), rock.data(), 16, 16), 1);
    char name[kWholePathSize];
    std::snprintf(name, sizeof name, "%s", (pictures == folder ? fs::path("rock.tga") : pictures / "rock.tga").c_str());
    ASSERT_EQ(texture_slot_load(1, name), 1);
    std::snprintf(background_name, sizeof background_name, "%s",
                  (pictures == folder ? fs::path("sky.tga") : pictures / "sky.tga").c_str());
    render_settings.background_enabled = 1;
    render_settings.sky_enabled = render_settings.horizon_enabled = 0;
    set_image_size(96, 64);
    ASSERT_EQ(set_landscape_size(66, 66), 1);
    const int32_t saved = save_dl4_file("land.d4s", 1, 1, 0, 1, 0, 0, 0, 1);
    set_landscape_size(258, 258);
    texture_slots_free_all();
    background_name[0] = 0;
    ASSERT_EQ(::chdir(old), 0);
    ASSERT_EQ(saved, 1);
  }
  // Runs the program from the start folder on the landscape as named, with a script that renders it and saves the
  // picture; the picture's bytes.
  std::string render_from(const fs::path& start, const std::string& landscape) {
    fs::create_directories(start);
    std::ofstream(start / "shot.scr") << kHeader << "AutoSaveOff\nRender\nSaveTarga24 shot.tga\n";
    EXPECT_EQ(run_program_in(start, DALVENOR_PROGRAM, "", "-b " + landscape + " shot.scr"), 0) << start << "\n" << err_;
    return read_text(start / "shot.tga");
  }
};

// Counts the pixels of a saved 24-bit Targa picture that have the colour.
int sky_pixels(const std::string& targa) {
  int n = 0;
  for (size_t at = 18; at + 3 <= targa.size(); at += 3) {
    const auto b = static_cast<uint8_t>(targa[at]), g = static_cast<uint8_t>(targa[at + 1]),
               r = static_cast<uint8_t>(targa[at + 2]);
    if (r == ((kSky >> 16) & 0xFF) && g == ((kSky >> 8) & 0xFF) && b == (kSky & 0xFF)) ++n;
  }
  return n;
}

}  // namespace

namespace {

// The journey: the landscape renders with its background from its own folder, from two other start folders
// (named by its whole path and relative to the start folder) and after its folder was moved with its pictures.
TEST_F(ProgramLandscapePictures, ALandscapeRendersWithItsPicturesFromAnyStartFolder) {
  make_landscape(dir_ / "made");
  const std::string own = render_from(dir_ / "made", "land.d4s");
  ASSERT_GT(sky_pixels(own), 96 * 4) << "the background does not show";
  struct Start {
    fs::path folder;
    std::string landscape;
  };
  const Start starts[] = {
      {dir_ / "elsewhere", (dir_ / "made" / "land.d4s").string()},
      {dir_ / "deep" / "er", "../../made/LAND.D4S"},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.folder);
    EXPECT_TRUE(render_from(s.folder, s.landscape) == own) << "the picture differs from the one made in its folder";
    EXPECT_EQ(err_.find("cannot be read"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Unable to locate"), std::string::npos) << err_;
  }
  fs::rename(dir_ / "made", dir_ / "moved");
  for (const fs::path& start : {dir_ / "elsewhere", dir_ / "moved"}) {
    SCOPED_TRACE(start);
    EXPECT_TRUE(render_from(start, (dir_ / "moved" / "land.d4s").string()) == own)
        << "the picture differs from the one made in its folder";
    EXPECT_EQ(err_.find("Unable to locate"), std::string::npos) << err_;
  }
}

// A landscape in a folder whose path is longer than any name field the file keeps finds its pictures and its texture
// beside it, as it does in a folder of a short path.
TEST_F(ProgramLandscapePictures, ALandscapeInAFolderOfALongPathRendersWithItsPictures) {
  const fs::path deep = dir_ / std::string(120, 'a') / std::string(120, 'b') / "land";
  make_landscape(deep);
  ASSERT_GT(deep.string().size(), 255u);
  // Named relative to the start folder: the command line's own limit on a path is not what is tested here.
  const std::string shot = render_from(deep.parent_path(), "land/land.d4s");
  EXPECT_EQ(err_.find("cannot be read"), std::string::npos) << err_;
  EXPECT_EQ(err_.find("Unable to locate"), std::string::npos) << err_;
  EXPECT_GT(sky_pixels(shot), 96 * 4) << "the background does not show";
  fs::copy(deep, dir_ / "short");
  EXPECT_TRUE(render_from(dir_ / "short", "land.d4s") == shot) << "the picture differs from the one in a short folder";
}

// A landscape in "Land" whose pictures are in "land" renders with those pictures, and goes on doing so when "Land"
// gets pictures of the same names: the file system names the folders differently, so they are two folders.
TEST_F(ProgramLandscapePictures, PicturesInAFolderSpelledInAnotherCaseAreTheOnesUsed) {
  make_landscape(dir_ / "Land", dir_ / "land");
  const std::string shot = render_from(dir_ / "elsewhere", (dir_ / "Land" / "land.d4s").string());
  EXPECT_EQ(err_.find("cannot be read"), std::string::npos) << err_;
  EXPECT_GT(sky_pixels(shot), 96 * 4) << "the background does not show";
  std::vector<uint32_t> red(96 * 64, 0xFFFF0000u);
  ASSERT_EQ(targa_save_texture((dir_ / "Land" / "sky.tga").c_str(), red.data(), 96, 64), 1);
  ASSERT_EQ(targa_save_texture((dir_ / "Land" / "rock.tga").c_str(), red.data(), 16, 16), 1);
  EXPECT_TRUE(render_from(dir_ / "elsewhere", (dir_ / "Land" / "land.d4s").string()) == shot)
      << "pictures of the same names in the landscape's folder were used";
}

// Without windows a picture, texture or cloud file that a landscape or a script names and that cannot be read fails
// the run, with its name: a texture is skipped (no other can be chosen), a background that the landscape names is
// reported with the landscape, a cloud file that a script names as a file that cannot be read.
TEST_F(ProgramLandscapePictures, WithoutWindowsAFileThatCannotBeReadFailsTheRunWithItsName) {
  const fs::path made = dir_ / "made";
  make_landscape(made);
  const std::string land = (made / "land.d4s").string();
  std::ofstream(made / "shot.scr") << kHeader << "AutoSaveOff\nRender\nSaveTarga24 shot.tga\n";
  fs::rename(made / "rock.tga", made / "rock.kept");
  EXPECT_EQ(run_program_in(made, DALVENOR_PROGRAM, "", "-b land.d4s"), 1) << err_;
  EXPECT_NE(err_.find("Unable to locate rock.tga [Skip it]"), std::string::npos) << err_;
  EXPECT_EQ(run_program_in(made, DALVENOR_PROGRAM, "", "-b land.d4s shot.scr"), 1) << err_;
  EXPECT_TRUE(fs::exists(made / "shot.tga")) << "the landscape renders without the texture";
  fs::rename(made / "rock.kept", made / "rock.tga");
  EXPECT_EQ(run_program_in(made, DALVENOR_PROGRAM, "", "-b land.d4s shot.scr"), 0) << err_;

  fs::remove(made / "sky.tga");
  EXPECT_EQ(run_program_in(dir_ / "elsewhere", DALVENOR_PROGRAM, "", "-b " + land + " " + (made / "shot.scr").string()),
            1)
      << err_;
  EXPECT_NE(err_.find("Landscape \"" + land + "\" names the background picture \"sky.tga\", which cannot be read. "
                         "There is no such file. [Continue]"),
            std::string::npos)
      << err_;
  EXPECT_EQ(err_.find("Script error"), std::string::npos) << err_;

  script("clouds.scr", "CloudLoad missing.cld\n");
  EXPECT_EQ(run("-b clouds.scr"), 1) << err_;
  EXPECT_NE(err_.find("Error reading file: \"" + (dir_ / "missing.cld").string() + "\""), std::string::npos) << err_;
}

}  // namespace
