// Script commands for the camera, the lens, the view direction, the stereo eye, the sun and shading.
#include <cmath>

#include "engine/script/script_arguments.h"
#include "engine/core/script_codes.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_interpreter.h"
#include "engine/landscape/camera.h"
#include "engine/core/settings.h"
#include "engine/landscape/sun.h"

namespace {

// Reads n numbers; a number that is not finite or out of range refuses the whole line.
#define READ_NUMBERS(count)                                               \
  ScriptNumbers args;                                                     \
  if (!script_read_numbers(line, (count), &args)) return script_error(line)

// Each routine here carries out one camera, lens, sun or shading keyword by writing the shared
// state that rendering reads, or by calling the setter that does. Keywords that differ only in the
// field they touch share a routine and are told apart by code. Lines with numbers are read through
// READ_NUMBERS, which leaves the routine before any state changes when a number is refused.
// Routines that alter lighting also mark the shading stale, and script_camera_routines at the end
// ties the keywords to them.
int32_t cmd_camera_axis(int32_t code, char* line) {
  READ_NUMBERS(1);
  const float v = args.value[0];
  // set_camera() takes a whole position, so the two axes not named by the keyword are passed back
  // with their current values.
  if (code == kKwCameraX) set_camera(v, camera_state.camera_y, camera_state.camera_z);
  if (code == kKwCameraY) set_camera(camera_state.camera_x, v, camera_state.camera_z);
  if (code == kKwCameraZ) set_camera(camera_state.camera_x, camera_state.camera_y, v);
  return 1;
}

int32_t cmd_camera_xyz(int32_t, char* line) {
  // script_read_numbers accepts a short line and leaves the missing numbers at 0, so "10, 20"
  // style gaps are not detected here: whatever is absent is passed on as 0.
  READ_NUMBERS(3);
  set_camera(args.value[0], args.value[1], args.value[2]);
  return 1;
}

int32_t cmd_camera_height(int32_t, char* line) {
  READ_NUMBERS(1);
  // The height is stored first because camera_to_ground() takes no argument and can learn the new
  // value only from camera_state.
  camera_state.camera_height = script_trunc(args.value[0]);
  camera_to_ground();
  return 1;
}

int32_t cmd_target_axis(int32_t code, char* line) {
  READ_NUMBERS(1);
  const float v = args.value[0];
  if (code == kKwTargetX) set_target(v, camera_state.target_y, camera_state.target_z);
  if (code == kKwTargetY) set_target(camera_state.target_x, v, camera_state.target_z);
  if (code == kKwTargetZ) set_target(camera_state.target_x, camera_state.target_y, v);
  return 1;
}

int32_t cmd_target_xyz(int32_t, char* line) {
  READ_NUMBERS(3);
  set_target(args.value[0], args.value[1], args.value[2]);
  return 1;
}

// Bank, heading and pitch are stored as given, without folding or re-aiming.
int32_t cmd_camera_angle(int32_t code, char* line) {
  READ_NUMBERS(1);
  if (code == kKwBank) camera_state.camera_bank = args.value[0];
  if (code == kKwHeading) camera_state.camera_heading = args.value[0];
  if (code == kKwPitch) camera_state.camera_pitch = args.value[0];
  return 1;
}

int32_t cmd_sun_azimuth(int32_t, char* line) {
  READ_NUMBERS(1);
  light_state.sun_azimuth = args.value[0];
  // The new azimuth must already be in light_state here, since the call passes nothing. The
  // declination routine follows the same order.
  sun_azimuth_changed();
  script_mark_shades_stale();
  return 1;
}

int32_t cmd_sun_declination(int32_t, char* line) {
  READ_NUMBERS(1);
  light_state.sun_declination = args.value[0];
  sun_declination_changed();
  script_mark_shades_stale();
  return 1;
}

int32_t cmd_field_of_view(int32_t, char* line) {
  READ_NUMBERS(1);
  double angle = args.value[0];
  // The limits keep the tangent finite and positive. The upper one also keeps focal_length from
  // truncating to 0: 172 degrees gives a scale near 0.0699 and a focal length of 1, while 173
  // would give about 0.98, cut to 0.
  if (angle < 1.0) angle = 1.0;
  if (angle > 172.0) angle = 172.0;
  // The scale is the cotangent of half the angle, with 57.29577951308232 converting degrees to
  // radians. For 90 degrees the half angle is 45, so the scale is 1, its inverse 1 and the focal
  // length 16.
  lens_state.lens_scale = static_cast<float>(1.0 / std::tan(angle / 2.0 / 57.29577951308232));
  lens_state.lens_scale_inv = 1.0f / lens_state.lens_scale;
  lens_state.focal_length = static_cast<int32_t>(lens_state.lens_scale * 16.0f);
  return 1;
}

// A focal length below 1 (an infinite or negative inverse lens scale) is refused by the range table first.
int32_t cmd_focal_length(int32_t, char* line) {
  READ_NUMBERS(1);
  const float n = args.value[0];
  // Inverse of the relation used for the field of view, so all three lens fields stay in step: 24
  // gives a scale of 1.5, an inverse of about 0.667 and a focal length of 24.
  lens_state.lens_scale = n / 16.0f;
  lens_state.lens_scale_inv = 1.0f / lens_state.lens_scale;
  lens_state.focal_length = script_trunc(n);
  return 1;
}

int32_t cmd_view_facing(int32_t code, char*) {
  // The last value, 8, is what kKwLensStarboard gets, the one remaining keyword the table sends
  // here.
  lens_state.view_facing = code == kKwLensForward ? 5 : code == kKwLensPort ? 7 : 8;
  return 1;
}

int32_t cmd_stereo_camera(int32_t code, char*) {
  // kKwLensCenter falls through to 1. A further keyword added to this routine's rows would also
  // end up there unless it gets its own case.
  lens_state.stereo_camera = code == kKwLensLeft ? 2 : code == kKwLensRight ? 3 : 1;
  return 1;
}

int32_t cmd_haze(int32_t, char* line) {
  READ_NUMBERS(1);
  render_settings.haze_density = script_trunc(args.value[0]);
  return 1;
}

int32_t cmd_shadows(int32_t code, char*) {
  render_settings.shadows_enabled = code == kKwShadowsOn ? 1 : 0;
  script_mark_shades_stale();
  return 1;
}

int32_t cmd_exaggeration(int32_t code, char*) {
  render_settings.exaggerate_shading = code == kKwExagerationOn ? 1 : 0;
  script_mark_shades_stale();
  return 1;
}

int32_t cmd_lighting_roughness(int32_t, char* line) {
  READ_NUMBERS(1);
  // Placed after READ_NUMBERS, so a refused line leaves the shading marked as it was.
  script_mark_shades_stale();
  render_settings.light_roughness = script_trunc(args.value[0]);
  return 1;
}

}  // namespace

// A keyword takes effect only through its row, and a routine shared by several rows must test for
// each code it is given. The null routine marks the end, so new rows go above it.
const ScriptRoutineRow script_camera_routines[] = {
    {kKwCameraX, cmd_camera_axis},
    {kKwCameraY, cmd_camera_axis},
    {kKwCameraZ, cmd_camera_axis},
    {kKwCameraXYZ, cmd_camera_xyz},
    {kKwCameraHeight, cmd_camera_height},
    {kKwTargetX, cmd_target_axis},
    {kKwTargetY, cmd_target_axis},
    {kKwTargetZ, cmd_target_axis},
    {kKwTargetXYZ, cmd_target_xyz},
    {kKwBank, cmd_camera_angle},
    {kKwHeading, cmd_camera_angle},
    {kKwPitch, cmd_camera_angle},
    {kKwFieldOfView, cmd_field_of_view},
    {kKwFocalLength, cmd_focal_length},
    {kKwLensForward, cmd_view_facing},
    {kKwLensPort, cmd_view_facing},
    {kKwLensStarboard, cmd_view_facing},
    {kKwLensLeft, cmd_stereo_camera},
    {kKwLensRight, cmd_stereo_camera},
    {kKwLensCenter, cmd_stereo_camera},
    {kKwHaze, cmd_haze},
    {kKwSunAzimuth, cmd_sun_azimuth},
    {kKwSunDeclination, cmd_sun_declination},
    {kKwShadowsOn, cmd_shadows},
    {kKwShadowsOff, cmd_shadows},
    {kKwExagerationOn, cmd_exaggeration},   // ExagerationOn, ExaggerationOn
    {kKwExagerationOff, cmd_exaggeration},  // ExagerationOff, ExaggerationOff
    {kKwLightingRoughness, cmd_lighting_roughness},
    {0, nullptr},
};
