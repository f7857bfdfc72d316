// The libraries the dalvenor program maps: an unattended run none of the toolkit's and none of the codecs' until
// it makes a movie; without its modules beside it the program still runs and says what it cannot do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

class ProgramLibraries : public ProgramRun {
 protected:
  bool mapped(const std::string& library) const { return err_.find(library) != std::string::npos; }
};

TEST_F(ProgramLibraries, AnUnattendedRunMapsTheCodecsOnlyForAMovieAndTheToolkitNever) {
  script("exit.scr", "Exit\n");
  script("movie.scr", "ImageSize 48 32\nRender\nRender\n");
  struct Case {
    const char* arguments;
    bool codecs;
  };
  const Case cases[] = {{"-b exit.scr", false}, {"-b -oframe movie.scr", false}, {"-b -ta -oanim movie.scr", true}};
  for (const Case& c : cases) {
    // The loader's trace names every object it opens, the program's own libraries and modules among them.
    ASSERT_EQ(run_program(DALVENOR_PROGRAM, "LD_DEBUG=files", c.arguments), 0) << c.arguments << "\n" << err_;
    ASSERT_TRUE(mapped("libc.so")) << "no trace of the dynamic loader:\n" << err_;
    for (const char* toolkit : {"libwx_", "libgtk", "dalvenor_desktop"})
      EXPECT_FALSE(mapped(toolkit)) << c.arguments << " mapped " << toolkit;
    for (const char* codecs : {"libavcodec", "libavformat", "libswscale", "dalvenor_movie"})
      EXPECT_EQ(mapped(codecs), c.codecs) << c.arguments << ": " << codecs;
  }
  EXPECT_TRUE(fs::exists(dir_ / "anim.AVI"));
}

TEST_F(ProgramLibraries, WithoutItsModulesTheProgramRunsUnattendedAndSaysWhatItCannotDo) {
  // The program alone in a folder of its own: no desktop module and no movie module beside it.
  const fs::path alone = dir_ / "alone";
  fs::create_directory(alone);
  fs::copy_file(DALVENOR_PROGRAM, alone / "dalvenor");
  const std::string program = (alone / "dalvenor").string();
  script("picture.scr", "ImageSize 48 32\nRender\nSaveTarga24 picture.tga\n");
  // A display is named, but the desktop program cannot be loaded: the run goes on without windows.
  EXPECT_EQ(run_program(program, "DISPLAY=:99999", "picture.scr"), 0) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "picture.tga"));
#ifdef DALVENOR_HAS_DESKTOP
  EXPECT_NE(err_.find("desktop program could not be loaded"), std::string::npos) << err_;
#endif
  // A movie cannot be made without the movie module: the run fails and says why.
  script("movie.scr", "ImageSize 48 32\nRender\n");
  EXPECT_NE(run_program(program, "", "-b -ta -oanim movie.scr"), 0);
  EXPECT_NE(err_.find("the movie library did not load"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(dir_ / "anim.AVI"));
}

}  // namespace
