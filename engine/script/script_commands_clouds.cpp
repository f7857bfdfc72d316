// Script commands of the cloud layer: on and off, pattern loading and generation, density, hardness, altitude
// and fractal detail.
#include "engine/script/script_arguments.h"
#include "engine/core/script_codes.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_interpreter.h"
#include "engine/files/file_messages.h"
#include "engine/scene/cloud_pattern_file.h"
#include "engine/core/random.h"
#include "engine/scene/cloud_pattern.h"

namespace {

int32_t cmd_cloud_switch(int32_t code, char*) {
  clouds_enabled = code == kKwCloudOn ? 1 : 0;
  return 1;
}

int32_t cmd_cloud_load(int32_t, char* line) {
  char name[256];
  script_read_word(line, 1, name, sizeof name);
  // A file that cannot be read is reported with its name, and the script goes on with the pattern it had.
  if (load_cloud_pattern_file(name) != 1) msg_error_reading(name);
  return 1;
}

// CloudDensity, CloudHardness and CloudAltitude take one number, truncated.
int32_t cmd_cloud_value(int32_t code, char* line) {
  ScriptNumbers args;
  if (!script_read_numbers(line, 1, &args)) return script_error(line);
  const int32_t v = script_trunc(args.value[0]);
  if (code == kKwCloudDensity) set_cloud_density(v);
  if (code == kKwCloudHardness) set_cloud_hardness(v);
  if (code == kKwCloudAltitude) set_cloud_altitude(v);
  return 1;
}

int32_t cmd_cloud_texture(int32_t code, char*) {
  if (code == kKwCloudTextureOn) {
    fractal_clouds_on();
  } else {
    fractal_clouds_off();
  }
  return 1;
}

int32_t cmd_cloud_random(int32_t, char*) {
  random_seed_clock();
  generate_cloud_pattern(cloud_feature_for_scale(cloud_settings.cloud_scale));
  return 1;
}

int32_t cmd_cloud_number(int32_t, char* line) {
  ScriptNumbers args;
  if (!script_read_numbers(line, 1, &args)) return script_error(line);
  random_seed(static_cast<uint32_t>(script_trunc(args.value[0])));
  generate_cloud_pattern(cloud_feature_for_scale(cloud_settings.cloud_scale));
  return 1;
}

}  // namespace

const ScriptRoutineRow script_cloud_routines[] = {
    {kKwCloudOn, cmd_cloud_switch},
    {kKwCloudOff, cmd_cloud_switch},
    {kKwCloudLoad, cmd_cloud_load},
    {kKwCloudDensity, cmd_cloud_value},
    {kKwCloudHardness, cmd_cloud_value},
    {kKwCloudAltitude, cmd_cloud_value},
    {kKwCloudTextureOff, cmd_cloud_texture},
    {kKwCloudTextureOn, cmd_cloud_texture},
    {kKwCloudRandom, cmd_cloud_random},
    {kKwCloudNumber, cmd_cloud_number},
    {0, nullptr},
};
