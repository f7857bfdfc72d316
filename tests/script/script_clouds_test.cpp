// The cloud keywords of scripts: switches, setters, pattern generation and loading.
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/files/file_messages.h"
#include "engine/scene/cloud_pattern_file.h"
#include "engine/core/random.h"
#include "engine/scene/cloud_pattern.h"
#include "tests/script/script_test_fixture.h"

namespace {

// Runs cloud keywords as script lines and checks the global settings and pattern bytes they leave
// behind. Those globals outlive a test, so the cloud settings are reset after the base set-up and
// again before the base tear-down; otherwise a scale damaged by one test would reach the next.
// pattern() returns a copy, so an earlier pattern can be compared after the global bytes have been
// overwritten.
class ScriptCloudTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    reset_cloud_settings();
  }
  void TearDown() override {
    reset_cloud_settings();
    ScriptTest::TearDown();
  }
  static std::vector<uint8_t> pattern() { return {cloud_pattern, cloud_pattern + kCloudPatternBytes}; }
};

TEST_F(ScriptCloudTest, SwitchesAndSetters) {
  EXPECT_EQ(line("CloudOn"), 1);
  EXPECT_EQ(clouds_enabled, 1);
  EXPECT_EQ(line("CloudOff"), 1);
  EXPECT_EQ(clouds_enabled, 0);
  // 150.7 ends at the upper limit of 100, while in range only the fraction is dropped: hardness
  // 30.9 becomes 30 and altitude -250.5 becomes -250, towards zero rather than down to -251.
  EXPECT_EQ(line("CloudDensity 150.7"), 1);
  EXPECT_EQ(cloud_settings.cloud_density, 100);
  EXPECT_EQ(line("CloudHardness 30.9"), 1);
  EXPECT_EQ(cloud_settings.cloud_hardness, 30);
  EXPECT_EQ(cloud_settings.cloud_ramp_low, -35);
  EXPECT_EQ(cloud_settings.cloud_ramp_high, 35);
  EXPECT_EQ(line("CloudAltitude -250.5"), 1);
  EXPECT_EQ(cloud_settings.cloud_altitude, -250);
  // Switching the texture off zeroes the depth, so switching it on has to bring back 6 rather than
  // keep what it finds.
  EXPECT_EQ(line("CloudTextureOff"), 1);
  EXPECT_EQ(cloud_settings.cloud_subdiv_depth, 0);
  EXPECT_EQ(line("CloudTextureOn"), 1);
  EXPECT_EQ(cloud_settings.cloud_subdiv_depth, 6);
  EXPECT_EQ(cloud_settings.cloud_subdiv_size, 11);
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(ScriptCloudTest, CloudNumberRepeatsCloudRandomDoesNot) {
  EXPECT_EQ(line("CloudNumber 42"), 1);
  const auto a = pattern();
  // Cleared so that the second match must come from a new generation and not from bytes left by
  // the first.
  std::fill(cloud_pattern, cloud_pattern + kCloudPatternBytes, 0);
  EXPECT_EQ(line("CloudNumber 42"), 1);
  EXPECT_EQ(pattern(), a);
  // Pins down what the keyword does: its number is the seed, and the feature size is 32.
  random_seed(42);
  generate_cloud_pattern(32);
  EXPECT_EQ(pattern(), a);

  host->advance(1234);
  EXPECT_EQ(line("CloudRandom"), 1);
  const auto b = pattern();
  host->advance(777);
  EXPECT_EQ(line("CloudRandom"), 1);
  EXPECT_NE(pattern(), b);
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(ScriptCloudTest, DamagedScaleNeverStopsGeneration) {
  for (int32_t scale : {0, -3, 1, 1000}) {
    // Written straight into the settings, since the point is a bad value already stored there.
    // Seeding with the same 9 below leaves the feature size as the only possible difference.
    cloud_settings.cloud_scale = scale;
    EXPECT_EQ(line("CloudNumber 9"), 1) << scale;
    const auto a = pattern();
    random_seed(9);
    generate_cloud_pattern(32);  // taken as the start-up scale
    EXPECT_EQ(pattern(), a) << scale;
  }
}

TEST_F(ScriptCloudTest, CloudLoadReadsAFile) {
  const auto dir = std::filesystem::temp_directory_path() / "dalvenor_script_cloud";
  std::filesystem::create_directories(dir);
  const auto file = (dir / "raw.cld").string();
  {
    // The inner scope closes the stream, so the three bytes are on disk before CloudLoad reads
    // them. Byte 3 lies past the end of the file and must be 0.
    std::ofstream f(file, std::ios::binary);
    f << "ABC";
  }
  EXPECT_EQ(line("CloudLoad " + file), 1);
  EXPECT_EQ(cloud_pattern[0], 'A');
  EXPECT_EQ(cloud_pattern[2], 'C');
  EXPECT_EQ(cloud_pattern[3], 0);
  EXPECT_TRUE(host->messages.empty());
  // A file that cannot be read is reported with its name as a file error; the script goes on, the pattern kept.
  const int32_t errors = file_errors_shown;
  EXPECT_EQ(line("CloudLoad " + (dir / "missing.cld").string()), 1);
  EXPECT_EQ(cloud_pattern[0], 'A');
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text,
            "Error reading file: \"" + (dir / "missing.cld").string() + "\"\nThere is no such file.");
  // Compared with the count taken before, as the counter is global and may not start at 0.
  EXPECT_EQ(file_errors_shown, errors + 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
