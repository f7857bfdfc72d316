// The Placement and VR Control panels: object placement modes with their colour and texture buttons, view
// directions and stereo cameras.
#include "engine/core/command_ids.h"
#include "engine/core/settings.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/panel_rows.h"
#include "engine/panels/tool_panels.h"

// Builds the gadget lists of two tool panels and keeps their buttons in step with the engine's
// settings. Each create function fills a static array in order, links the used entries and hands
// the list, with its init callback, to the common tool panel setup. The init callbacks draw
// through the shared routine and pass it the matching sync function, which reads the click mode or
// the lens state and switches gadgets on or off. Until a panel has a gadget list, its sync does
// nothing and still returns 1.
PanelRecord placement_panel{};
PanelRecord vr_control_panel{};

namespace {
using namespace panel_rows;
// One label plus the 20 rows of the create function fill this array exactly, so a new row needs a
// larger size here.
GadgetRecord placement_gadgets[21];
GadgetRecord vr_gadgets[14];
// Text buffers handed to the two number fields. They are static because the gadgets, which are
// static too, are used after the create function has returned.
char vr_float[32], vr_int[16];
// These ids double as values of the topo click mode: the sync compares them with it directly.
// Place camera and Place target are left out because their modes are 2 and 1, not their command
// ids.
constexpr int32_t kObjectButtons[11] = {kCmdPlacePalm,   kCmdPlaceOak,    kCmdPlaceCactus, kCmdPlacePine,
                                        kCmdPlaceHouse1, kCmdPlaceHouse2, kCmdPlaceHouse3, kCmdPlaceHouse4,
                                        kCmdPlaceBeach,  kCmdPlaceWater,  kCmdPlaceRoad};
}  // namespace

void placement_panel_create() {
  GadgetRecord* g = placement_gadgets;
  int32_t i = 0;
  g[i++] = label(30, 8, "       Object placement       ");
  struct Row {
    int32_t x, y, id;
    const char* text;
    const char* tip;
  };
  const Row rows[] = {
      {30, 36, kCmdPlaceCamera, " Place camera ", "Position the camera by clicking on the topo map."},
      {158, 36, kCmdPlaceTarget, " Place target ", "Position the target by clicking on the topo map."},
      {30, 84, kCmdPlacePine, "     Pine     ", "Place pine trees (tree type 4)."},
      {158, 84, kCmdTreeColors, "    Colors    ", "Set tree colors."},
      {30, 112, kCmdPlaceCactus, "    Cactus    ", "Place cacti (tree type 3)."},
      {158, 112, kCmdTreeTextures, "   Textures   ", "Select 2d tree texture maps."},
      {30, 140, kCmdPlaceOak, "     Oak      ", "Place oak trees (tree type 2)."},
      {30, 168, kCmdPlacePalm, "     Palm     ", "Place palm trees (tree type 1)."},
      {30, 216, kCmdPlaceHouse4, "    House4    ", "Place house type 4 (tall office buildings)."},
      {158, 216, kCmdBuildingColors, "    Colors    ", "Set building colors."},
      {30, 244, kCmdPlaceHouse3, "    House3    ", "Place house type 3 (short office buildings)."},
      {158, 244, kCmdHouseTextures, "   Textures   ", "Select 2d house texture maps."},
      {30, 272, kCmdPlaceHouse2, "    House2    ", "Place house type 2 (two story house)."},
      {30, 300, kCmdPlaceHouse1, "    House1    ", "Place house type 1 (one story house)."},
      {30, 328, kCmdPlaceRoad, "     Road     ", "Place Road."},
      {30, 376, kCmdPlaceWater, "    Water     ", "Place water."},
      {158, 376, kCmdWaterColors, "    Colors    ", "Set water colors."},
      {30, 404, kCmdPlaceBeach, "    Beach     ", "Place beach."},
      {158, 404, kCmdWaterTextures, "   Textures   ", "Select 2d water texture maps."},
      {158, 460, kCmdEraseAll, "  Erase all   ", "Erase all user objects."},
  };
  // The label took index 0, so the rows land in 1 to 20 and i ends at 21, the count given to link.
  for (const Row& r : rows) g[i++] = button(1, r.x, r.y, r.id, r.text, r.tip);
  tool_panel_setup(placement_panel, "Placement", kPanelPlacement, placement_panel_init, gadget_table::link(g, i));
}

void vr_control_panel_create() {
  GadgetRecord* g = vr_gadgets;
  int32_t i = 0;
  g[i++] = label(30, 92, "   Virtual Reality Controls   ");
  g[i++] = button(256, 94, 119, kCmdFaceForward, "   Forward    ", "Selects camera facing forward.");
  g[i++] = button(256, 30, 146, kCmdFacePort, "     Port     ", "Selects camera facing to the left.");
  g[i++] = button(256, 158, 146, kCmdFaceStarboard, "  Starboard   ", "Selects camera facing to the right.");
  g[i++] = button(256, 94, 173, kCmdFaceAstern, "    Astern    ", "Selects camera facing backwards.");
  g[i++] = label(30, 281, "    Stereographic Controls    ");
  g[i++] = button(128, 30, 308, kCmdStereoLeft, "  Left   ", "Selects the left camera for stereoscopic views.");
  g[i++] =
      button(128, 114, 308, kCmdStereoCenter, " Center  ", "Selects the center camera for non-stereoscopic views.");
  g[i++] = button(128, 198, 308, kCmdStereoRight, "  Right  ", "Selects the right camera for stereoscopic views.");
  g[i++] = label(30, 335, "Camera separation......");
  g[i++] =
      float_field(222, 335, kCmdCameraSeparation, 6, vr_float, "Camera separation (interocular distance in meters).");
  // i already points past the field just added, so i - 1 is that field. The same step follows the
  // image separation field.
  g[i - 1].state = kGadgetOn;
  g[i++] = label(30, 362, "Image separation.......");
  g[i++] = int_field(222, 362, kCmdImageSeparation, 6, vr_int,
                     "Image separation (in pixels) to obtain interocular distance.");
  g[i - 1].state = kGadgetOn;
  tool_panel_setup(vr_control_panel, "VR Control", kPanelVrControl, vr_control_panel_init, gadget_table::link(g, i));
}

// Clears the object buttons first and then lights the one whose id equals the mode, so at most one
// of them is on. A mode that matches no id, such as 1 or 2, leaves them all off.
int32_t placement_panel_sync() {
  GadgetRecord* list = placement_panel.gadgets;
  if (!list) return 1;
  const int32_t mode = render_settings.topo_click_mode;
  for (const int32_t id : kObjectButtons) set_state(list, id, false);
  for (const int32_t id : kObjectButtons)
    if (id == mode) set_state(list, id, true);
  set_state(list, kCmdPlaceCamera, mode == 2);
  set_state(list, kCmdPlaceTarget, mode == 1);
  return 1;
}

// Each group lights the button whose code equals the stored value: facing 5 is forward, 6 astern,
// 7 port and 8 starboard. A value outside the codes leaves its whole group off. The separation
// fields are refreshed from the lens state in the same pass.
int32_t vr_control_panel_sync() {
  GadgetRecord* list = vr_control_panel.gadgets;
  if (!list) return 1;
  const int32_t facing = lens_state.view_facing;
  set_state(list, kCmdFaceForward, facing == 5);
  set_state(list, kCmdFacePort, facing == 7);
  set_state(list, kCmdFaceStarboard, facing == 8);
  set_state(list, kCmdFaceAstern, facing == 6);
  const int32_t eye = lens_state.stereo_camera;
  set_state(list, kCmdStereoLeft, eye == 2);
  set_state(list, kCmdStereoCenter, eye == 1);
  set_state(list, kCmdStereoRight, eye == 3);
  set_float(list, kCmdCameraSeparation, lens_state.stereo_separation);
  set_value(list, kCmdImageSeparation, lens_state.stereo_image_shift);
  return 1;
}

// The record passed in is ignored; each callback draws its own file-level panel.
int32_t placement_panel_init(PanelRecord*) { return tool_panel_draw(placement_panel, true, placement_panel_sync); }
int32_t vr_control_panel_init(PanelRecord*) { return tool_panel_draw(vr_control_panel, true, vr_control_panel_sync); }
