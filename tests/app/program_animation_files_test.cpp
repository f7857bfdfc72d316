// The program's single-file animations (-ta, -tf, -tv) when they cannot be written as asked: the file of that name
// is left as it was and the run fails, with the frames made so far in the working file that the message names, which
// no later run of that name touches; a file that cannot be continued (another kind or size, or damaged) is refused
// with its reason; a file that cannot take its name fails the run; two runs of one name at once each put their own
// whole animation under the name; a file the user may not write is refused; names as long as the system takes are
// written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/byte_order.h"
#include "tests/app/program_run_fixture.h"
#include "tests/files/image_test_support.h"
#include "tests/files/movie_test_support.h"

namespace {

namespace fs = std::filesystem;

// The single-file outputs, each by its option and the file that "-ofly" makes.
constexpr struct {
  const char* option;
  const char* name;
} kSingleFileKinds[] = {{"-ta", "fly.AVI"}, {"-tf", "fly.FLC"}, {"-tv", "fly.DAN"}};

class ProgramAnimationFiles : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    here_ = fs::canonical(dir_).string() + "/";
    std::string flight = "ImageSize 96 72\nGenerateFractal 7\n";
    for (int32_t k = 0; k < 24; ++k) {
      flight += "3000, 600, 900, 0, " + std::to_string(k * 9) + ", -10\n";
      if (k == 2) script("three.scr", flight);
    }
    script("long.scr", flight);
  }
  // Runs the program with every file it writes limited to bytes (whole blocks of 512 bytes), as a full disk would.
  int run_limited(uint64_t bytes, const std::string& arguments) {
    return run_program(DALVENOR_PROGRAM, "trap '' XFSZ; ulimit -f " + std::to_string(bytes / 512) + ";", arguments);
  }
  std::vector<uint8_t> bytes(const std::string& name) { return imgtest::read_bytes(here_ + name); }
  // The message that refuses a damaged FLC, as an unattended run prints it.
  std::string flc_damaged(const std::string& name) {
    return "Error reading file: \"" + here_ + name + "\" The file is damaged: it is not its header followed by whole "
           "frames, as many as its header counts, or it holds as many frames as an FLC can, so no frames are added to "
           "it. [OK]";
  }
  // The names of the entries of a folder under the run's folder, sorted.
  std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(here_ + folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Fails unless every working file that the run's messages name exists: no message sends the user to frames that
  // are not there.
  void expect_named_working_files_exist() {
    const std::regex quoted("\"(/[^\"]*\\.partial)\"");
    for (std::sregex_iterator it(err_.begin(), err_.end(), quoted), end; it != end; ++it) {
      EXPECT_TRUE(fs::exists((*it)[1].str())) << (*it)[1].str() << " named in: " << err_;
    }
  }
  // The message as an unattended run prints it (its lines joined by blanks) when a frame met the file size limit of
  // run_limited.
  std::string kept_message(const std::string& name, const std::string& working_suffix = ".partial") {
    return "Error writing file: \"" + here_ + name + "\" " + kTooLarge + " The frames made so far are in \"" + here_ +
           name + working_suffix + "\". [OK]";
  }
  static constexpr char kTooLarge[] = "It would be larger than the system lets a file grow.";
  std::string here_;
};

// A user's journey for each kind: an animation of three frames is there; a run of 24 into the same name fails
// half way. The old file is untouched (a movie is made anew, a frame-sequence file or FLC continued), and without
// an old file nothing is left under the name.
TEST_F(ProgramAnimationFiles, AFailedWriteLeavesTheFileOfThatNameAsItWas) {
  for (const auto& k : kSingleFileKinds) {
    SCOPED_TRACE(k.option);
    const std::string arguments = std::string("-b ") + k.option + " -ofly ";
    ASSERT_EQ(run(arguments + "three.scr"), 0) << err_;
    const std::vector<uint8_t> old = bytes(k.name);
    // The whole run, for its size; then the old file is put back.
    ASSERT_EQ(run(arguments + "long.scr"), 0) << err_;
    const bool continued = std::string(k.option) != "-ta";
    const uint64_t whole = fs::file_size(here_ + k.name), from = continued ? old.size() : 0;
    imgtest::write_bytes(here_ + k.name, old);

    EXPECT_EQ(run_limited(from + (whole - from) / 2, arguments + "long.scr"), 1);
    EXPECT_NE(err_.find(kept_message(k.name)), std::string::npos) << err_;
    EXPECT_NE(err_.find("Error running script! (frame "), std::string::npos) << err_;
    EXPECT_EQ(bytes(k.name), old);
    EXPECT_GT(bytes(std::string(k.name) + ".partial").size(), from);

    // Nothing there before: nothing is left under the name.
    fs::remove(here_ + k.name);
    fs::remove(here_ + k.name + ".partial");
    EXPECT_EQ(run_limited(whole / 2, arguments + "long.scr"), 1);
    EXPECT_NE(err_.find(kept_message(k.name)), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(here_ + k.name));
    EXPECT_TRUE(fs::exists(here_ + k.name + ".partial"));
  }
}

// "-tv" and "-tf" continue only a file of their own kind and of the image's size (set by the script before its
// first frame): anything else is refused with the reason the animation maker gives, the run fails and the file
// stays as it was.
TEST_F(ProgramAnimationFiles, AFileThatCannotBeContinuedIsRefusedWithItsReason) {
  script("big.scr", "ImageSize 160 120\nRender\n");
  ASSERT_EQ(run("-b -tv -obig big.scr -tf -obig big.scr"), 0) << err_;
  std::vector<uint8_t> random(40000);
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<uint8_t>(i * 2654435761u >> 11);
  imgtest::write_bytes(here_ + "rnd.DAN", random);
  imgtest::write_bytes(here_ + "rnd.FLC", random);
  const struct {
    const char* arguments;
    const char* name;
    std::string reason;
  } cases[] = {
      {"-b -tv -ornd three.scr", "rnd.DAN", "Not a valid DANIM file! [OK]"},
      {"-b -tv -obig three.scr", "big.DAN", "Wrong image size for DANIM! [OK]"},
      {"-b -tf -ornd three.scr", "rnd.FLC",
       "Error reading file: \"" + here_ + "rnd.FLC\" It is not an FLC animation. [OK]"},
      {"-b -tf -obig three.scr", "big.FLC", "Error: FLC size = 160x120, image size = 96x72 [OK]"},
      // Cut short: frames added would not lie where a reader looks for them.
      {"-b -tv -ocut three.scr", "cut.DAN",
       "Error reading file: \"" + here_ + "cut.DAN\" The file is damaged: its length is not its header and palette "
       "followed by whole frames, so no frames are added to it. [OK]"},
      {"-b -tf -ocut three.scr", "cut.FLC", flc_damaged("cut.FLC")},
      // An FLC whose header states its length, with bytes after its frames, or cut inside its last frame: frames
      // added after either would lie where no player finds them.
      {"-b -tf -ozeros three.scr", "zeros.FLC", flc_damaged("zeros.FLC")},
      {"-b -tf -ocutlast three.scr", "cutlast.FLC", flc_damaged("cutlast.FLC")},
  };
  ASSERT_EQ(run("-b -tv -ocut three.scr -tf -ocut three.scr -tf -ozeros three.scr -tf -ocutlast three.scr"), 0)
      << err_;
  for (const char* name : {"cut.DAN", "cut.FLC"}) {
    std::vector<uint8_t> cut = bytes(name);
    cut.resize(500);
    imgtest::write_bytes(here_ + name, cut);
  }
  // The header's size field set to the length in both.
  std::vector<uint8_t> zeros = bytes("zeros.FLC"), cut_last = bytes("cutlast.FLC");
  zeros.insert(zeros.end(), 100, 0);
  cut_last.resize(cut_last.size() - 100);
  for (auto* flc : {&zeros, &cut_last}) put32(flc->data(), static_cast<uint32_t>(flc->size()));
  imgtest::write_bytes(here_ + "zeros.FLC", zeros);
  imgtest::write_bytes(here_ + "cutlast.FLC", cut_last);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::vector<uint8_t> before = bytes(c.name);
    EXPECT_EQ(run(c.arguments), 1);
    EXPECT_NE(err_.find(c.reason + "\nError running script! (frame 1 of 3)"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Error writing file"), std::string::npos) << err_;
    EXPECT_EQ(bytes(c.name), before);
    EXPECT_FALSE(fs::exists(here_ + c.name + ".partial"));
  }
}

// A movie whose name a folder has is not reported as made: the run fails, and the message says where its frames
// are. An FLC or frame-sequence file, which would continue the file of that name, fails at its first frame.
TEST_F(ProgramAnimationFiles, AFileThatCannotTakeItsNameFailsTheRun) {
  for (const char* name : {"fr.AVI", "fr.FLC", "fr.DAN"}) fs::create_directories(dir_ / "d" / name);
  EXPECT_EQ(run("-b -ta -od/fr three.scr"), 1);
  const std::string movie = here_ + "d/fr.AVI";
  EXPECT_NE(err_.find("Error writing file: \"" + movie +
                      "\" It is a folder, not a file. The file could not take that name; its frames are in \"" + movie +
                      ".partial\". [OK]"),
            std::string::npos)
      << err_;
  EXPECT_TRUE(fs::is_directory(movie));
  EXPECT_TRUE(fs::is_regular_file(movie + ".partial"));
  for (const char* option : {"-tf", "-tv"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(run(std::string("-b ") + option + " -od/fr three.scr"), 1);
    const std::string target = here_ + "d/fr." + (option[2] == 'f' ? "FLC" : "DAN");
    EXPECT_NE(err_.find("Error writing file: \"" + target +
                        "\" It is a folder, not a file. [OK]\nError running script! (frame 1 of 3)"),
              std::string::npos)
        << err_;
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_FALSE(fs::exists(target + ".partial"));
  }
}

// The frames a failed run kept stay kept: no later run of that name removes, truncates or writes into the file
// that holds them, whether it writes no frame (a script with an unknown command), fails too (its frames then go to a
// working file of its own, which the message names), or completes. A continued FLC or frame-sequence file whose copy
// finds no room names only the file it could not continue.
TEST_F(ProgramAnimationFiles, TheFramesAFailedRunKeptStayThroughLaterRunsOfThatName) {
  script("bad.scr", "Bogus 1\n");
  for (const auto& k : kSingleFileKinds) {
    SCOPED_TRACE(k.option);
    const std::string arguments = std::string("-b ") + k.option + " -ofly ", kept = std::string(k.name) + ".partial";
    ASSERT_EQ(run(arguments + "long.scr"), 0) << err_;
    const uint64_t whole = fs::file_size(here_ + k.name);
    fs::remove(here_ + k.name);
    ASSERT_EQ(run_limited(whole / 2, arguments + "long.scr"), 1);
    ASSERT_NE(err_.find(kept_message(k.name)), std::string::npos) << err_;
    expect_named_working_files_exist();
    const std::vector<uint8_t> frames = bytes(kept);
    ASSERT_GT(frames.size(), 0u);

    EXPECT_EQ(run(arguments + "bad.scr"), 1);
    EXPECT_EQ(bytes(kept), frames);
    EXPECT_EQ(run_limited(whole / 2, arguments + "long.scr"), 1);
    EXPECT_NE(err_.find(kept_message(k.name, ".2.partial")), std::string::npos) << err_;
    expect_named_working_files_exist();
    EXPECT_EQ(bytes(kept), frames);
    EXPECT_EQ(run(arguments + "three.scr"), 0) << err_;
    EXPECT_EQ(bytes(kept), frames);
    EXPECT_EQ(movietest::frame_count(here_ + k.name), 3u);
    std::vector<std::string> working;
    for (const std::string& e : entries(""))
      if (e.rfind(k.name, 0) == 0 && e.size() > 8 && e.compare(e.size() - 8, 8, ".partial") == 0) working.push_back(e);
    EXPECT_EQ(working, (std::vector<std::string>{std::string(k.name) + ".2.partial", kept}));

    if (std::string(k.option) != "-ta") {
      // Continued with no room for the copy of the file: the message names the file that stays as it was.
      const std::vector<uint8_t> old = bytes(k.name);
      EXPECT_EQ(run_limited(old.size() / 2, arguments + "three.scr"), 1);
      EXPECT_NE(err_.find("Error writing file: \"" + here_ + k.name +
                          "\" Its copy, to which the new frames were to be added, could not be written; it stays as "
                          "it was. It would be larger than the system lets a file grow. [OK]"),
                std::string::npos)
          << err_;
      expect_named_working_files_exist();
      EXPECT_EQ(bytes(k.name), old);
      EXPECT_EQ(bytes(kept), frames);
    }
  }
}

// Two runs of one name at once: while the first waits between its frames, a second run of that name fails before its
// first frame, and a third completes. The first still ends with exit 0 and its whole animation under the name: each
// run writes through a working file of its own, held open for the whole run.
TEST_F(ProgramAnimationFiles, TwoRunsOfOneNameEachWriteTheirOwnFrames) {
  script("bad.scr", "Bogus 1\n");
  const std::string wait = here_ + "wait.sh";
  std::ofstream(wait) << "touch waiting\nn=0\nwhile [ ! -e go ] && [ $n -lt 6000 ]; do sleep 0.1; n=$((n+1)); done\n";
  std::string slow = "ImageSize 96 72\nGenerateFractal 7\n";
  for (int32_t k = 0; k < 6; ++k) {
    slow += "3000, 600, 900, 0, " + std::to_string(k * 9) + ", -10\n";
    if (k == 2) slow += "Spawn sh " + wait + "\n";
  }
  script("slow.scr", slow);
  for (const char* option : {"-tv", "-tf", "-ta"}) {
    SCOPED_TRACE(option);
    fs::remove_all(here_ + "race");
    for (const char* name : {"waiting", "go", "first.status"}) fs::remove(here_ + name);
    const std::string extension = option[2] == 'v' ? "DAN" : option[2] == 'f' ? "FLC" : "AVI";
    const std::string arguments = std::string("-b ") + option + " -orace/anim ", target = here_ + "race/anim." + extension;
    const std::string first = "cd '" + here_ + "' && ( XDG_CONFIG_HOME='" + config_home_.string() + "' '" +
                              DALVENOR_PROGRAM + "' " + arguments + "slow.scr >first.out 2>first.err; echo $? >first.status ) &";
    ASSERT_EQ(std::system(first.c_str()), 0);
    // The first run has written its first frames and waits.
    for (int32_t i = 0; i < 6000 && !fs::exists(here_ + "waiting") && !fs::exists(here_ + "first.status"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(fs::exists(here_ + "waiting")) << read_text(dir_ / "first.err");

    EXPECT_EQ(run(arguments + "bad.scr"), 1);
    EXPECT_EQ(run(arguments + "three.scr"), 0) << err_;
    EXPECT_EQ(movietest::frame_count(target), 3u);
    std::ofstream(here_ + "go") << "go\n";
    for (int32_t i = 0; i < 6000 && read_text(dir_ / "first.status").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(read_text(dir_ / "first.status"), "0\n") << read_text(dir_ / "first.err");
    EXPECT_EQ(movietest::frame_count(target), 6u);
    EXPECT_EQ(entries("race"), std::vector<std::string>{"anim." + extension});
  }
}

// A file the user may not write is neither replaced nor continued. As an ordinary user (the system lets the
// superuser write any file, so a run as root drops to the user "nobody" in a folder of that user's), with a movie, FLC
// and frame-sequence file made read-only (0444) in the user's own folder: each run is refused with a message that
// says so before the script runs, fails, and leaves the file as it was and no working file.
TEST_F(ProgramAnimationFiles, AFileTheUserMayNotWriteIsRefused) {
  constexpr uid_t kOrdinaryUser = 65534;
  const fs::path mine = dir_ / "mine";
  fs::create_directories(mine);
  std::string as_user;
  if (::geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "setpriv is needed to run as an ordinary user";
    as_user = "setpriv --reuid=" + std::to_string(kOrdinaryUser) + " --regid=" + std::to_string(kOrdinaryUser) +
              " --clear-groups";
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(config_home_.c_str(), 0755), 0);
    ASSERT_EQ(::chown(mine.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
  }
  std::vector<std::string> made;
  for (const auto& k : kSingleFileKinds) {
    SCOPED_TRACE(k.option);
    const std::string arguments = std::string("-b ") + k.option + " -ofly ../three.scr";
    const std::string path = here_ + "mine/" + k.name;
    ASSERT_EQ(run_program_in(mine, DALVENOR_PROGRAM, as_user, arguments), 0) << err_;
    made.push_back(k.name);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::vector<uint8_t> before = imgtest::read_bytes(path);

    EXPECT_EQ(run_program_in(mine, DALVENOR_PROGRAM, as_user, arguments), 1);
    const size_t refused =
        err_.find("Error writing file: \"" + path + "\" You may not write to this file; it stays as it was. [OK]\n");
    EXPECT_NE(refused, std::string::npos) << err_;
    // The script is not run: no frame of it is rendered only to find that it cannot be kept.
    EXPECT_EQ(err_.find("Error running script!"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Error writing file", refused + 1), std::string::npos) << err_;
    EXPECT_EQ(imgtest::read_bytes(path), before);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::sort(made.begin(), made.end());
    EXPECT_EQ(entries("mine"), made);
  }
}

// Any name the system takes is written: the working file and the stand-in of a picture add to the name, and take a
// shorter name where that would be too long. A movie of 255 bytes (a 251-byte name given), frames of 255 bytes (a
// 246-byte name given), movies and frames whose whole path is 4,095 bytes; each run leaves its files and nothing else.
TEST_F(ProgramAnimationFiles, NamesAsLongAsTheSystemTakesAreWritten) {
  // A folder whose whole path leaves left bytes of the longest the system takes (4,095 bytes) for a name in it.
  const auto deep_folder = [&](const std::string& under, size_t left) {
    std::string folder = here_ + under;
    while (4095 - left - folder.size() > 203) folder.append(1, '/').append(200, 'd');
    folder.append(1, '/').append(4095 - left - folder.size() - 1, 'e');
    EXPECT_EQ(folder.size() + 1 + left, 4095u);
    fs::create_directories(folder);
    return folder + "/";
  };
  const std::string long_folder = deep_folder("deep1", 198), short_folder = deep_folder("deep2", 10);
  const std::string movie_folder = deep_folder("deep3", 5);
  const struct {
    std::string option, folder, name;
    std::vector<std::string> files;
  } cases[] = {
      {"-ta", here_ + "names_a/", std::string(251, 'm'), {std::string(251, 'm') + ".AVI"}},
      {"-tt", here_ + "names_t/", std::string(246, 't'),
       {std::string(246, 't') + "00000.TGA", std::string(246, 't') + "00001.TGA", std::string(246, 't') + "00002.TGA"}},
      {"-tv", long_folder, std::string(194, 'v'), {std::string(194, 'v') + ".DAN"}},
      {"-ta", movie_folder, "a", {"a.AVI"}},
      {"-tt", short_folder, "f", {"f00000.TGA", "f00001.TGA", "f00002.TGA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option + " " + std::to_string(c.folder.size() + c.files[0].size()) + " bytes");
    fs::remove_all(c.folder);
    fs::create_directories(c.folder);
    ASSERT_LE(c.folder.size() + c.files[0].size(), 4095u);
    EXPECT_EQ(run("-b " + c.option + " -o" + quoted(c.folder + c.name) + " three.scr"), 0) << err_;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(c.folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.files);
    if (c.option != "-tt") {
      EXPECT_EQ(movietest::frame_count(c.folder + c.files[0]), 3u);
    }
    for (const std::string& f : c.files) EXPECT_GT(fs::file_size(c.folder + f), 18u);
  }
  // A run that fails on the way keeps its frames in the shorter working file that the message names.
  const std::string movie = here_ + "names_a/" + std::string(251, 'm') + ".AVI";
  const uint64_t three = fs::file_size(movie);
  fs::remove(movie);
  EXPECT_EQ(run_limited(three, "-b -ta -onames_a/" + std::string(251, 'm') + " long.scr"), 1);
  const std::string working = here_ + "names_a/" + std::string(247, 'm') + ".partial";
  EXPECT_NE(err_.find("Error writing file: \"" + movie + "\" " + kTooLarge + " The frames made so far are in \"" + working +
                      "\". [OK]"),
            std::string::npos)
      << err_;
  EXPECT_EQ(entries("names_a"), std::vector<std::string>{std::string(247, 'm') + ".partial"});
  EXPECT_GT(fs::file_size(working), 0u);
}

}  // namespace
