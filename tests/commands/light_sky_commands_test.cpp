// The Light and Sky panels' commands: every id reaches its operation, with the edge cases of the haze field,
// the compass buttons and the stars and moon switch.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/commands/command_dispatch_internal.h"
#include "engine/commands/command_rows.h"
#include "engine/core/command_ids.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/scene/star_field.h"
#include "engine/panels/light_panel.h"
#include "engine/panels/sky_panel.h"
#include "engine/scene/cloud_pattern.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/popup_slots.h"
#include "engine/ui/screen.h"
#include "tests/commands/scene_commands_fixture.h"

namespace {

class LightSkyCommands : public SceneCommands {};

struct Case {
  const char* what;
  int32_t panel;
  std::function<void()> send;
  std::function<void()> check;
};

TEST_F(LightSkyCommands, EveryIdReachesItsOperation) {
  const int32_t L = kPanelLight, S = kPanelSky;
  const Case cases[] = {
      {"N", L, [&] { press(L, kCmdSunNorth, 1); },
       [] {
         EXPECT_EQ(light_state.sun_azimuth, 0.0f);
         EXPECT_EQ(light_state.sun_declination, 45.0f);
       }},
      {"S", L, [&] { press(L, kCmdSunSouth, 1); }, [] { EXPECT_EQ(light_state.sun_azimuth, 180.0f); }},
      // Each compass letter places the sun where its label and tooltip say: E towards +x, W towards -x.
      {"E", L, [&] { press(L, kCmdSunEast, 1); },
       [] {
         EXPECT_EQ(light_state.sun_azimuth, -90.0f);
         EXPECT_GT(light_state.light_x, 0.7f);
       }},
      {"W", L, [&] { press(L, kCmdSunWest, 1); },
       [] {
         EXPECT_EQ(light_state.sun_azimuth, 90.0f);
         EXPECT_LT(light_state.light_x, -0.7f);
       }},
      {"sun knob", L, [&] { press(L, kCmdSunKnob, 1); },
       [&] {
         ASSERT_NE(getvect_state.panel, nullptr);
         EXPECT_EQ(getvect_state.panel->id, kGetvectLight);
         EXPECT_EQ(getvect_state.vector, &light_state.light_x);
         EXPECT_EQ(gadget(L, kCmdSunKnob).state, kGadgetOff);
       }},
      {"declination", L, [&] { enter_float(L, kCmdSunDeclination, 30.0f); },
       [] {
         EXPECT_EQ(light_state.sun_declination, 30.0f);
         EXPECT_NEAR(light_state.light_z, 0.5f, 1e-5);
         EXPECT_EQ(light_state.light_tables_stale, 1);
         EXPECT_EQ(derived_data.shades_done_step, land_width);
         EXPECT_EQ(derived_data.palette_stale, land_width);
       }},
      {"azimuth", L, [&] { enter_float(L, kCmdSunAzimuth, 0.0f); },
       [] {
         EXPECT_EQ(light_state.sun_azimuth, 0.0f);
         EXPECT_NEAR(light_state.light_x, 0.0f, 1e-5);
       }},
      {"shadows", L, [&] { press(L, kCmdShadows, 0); }, [] { EXPECT_EQ(render_settings.shadows_enabled, 0); }},
      {"irregularity", L, [&] { enter(L, kCmdLightIrregularity, 77); },
       [] { EXPECT_EQ(render_settings.light_roughness, 77); }},
      {"exaggeration", L, [&] { press(L, kCmdExaggeration, 1); },
       [] { EXPECT_EQ(render_settings.exaggerate_shading, 1); }},
      {"contrast field", L, [&] { enter(L, kCmdContrast, 100); }, [] { EXPECT_EQ(light_state.contrast, 100); }},
      {"contrast slider", L, [&] { enter(L, kCmdContrastSlider, 90); }, [] { EXPECT_EQ(light_state.contrast, 90); }},
      // The field takes what the slider offers: a number beyond is held at the nearer end.
      {"contrast above", L, [&] { enter(L, kCmdContrast, 300); }, [] { EXPECT_EQ(light_state.contrast, 255); }},
      {"contrast below", L, [&] { enter(L, kCmdContrast, -20); }, [] { EXPECT_EQ(light_state.contrast, 0); }},
      {"brightness field", L, [&] { enter(L, kCmdBrightness, 30); }, [] { EXPECT_EQ(light_state.brightness, 30); }},
      {"brightness slider", L, [&] { enter(L, kCmdBrightnessSlider, 31); },
       [] { EXPECT_EQ(light_state.brightness, 31); }},
      {"colors", L, [&] { press(L, kCmdSkyColors, 1); },
       [&] { EXPECT_EQ(gadget(L, kCmdSkyColors).state, kGadgetOff); }},
      {"textures", S, [&] { press(S, kCmdSkyTextures, 1); },
       [&] {
         ASSERT_NE(texture_map_panel, nullptr);
         EXPECT_STREQ(texture_map_panel->name, "Sky Texture");
         EXPECT_EQ(gadget(S, kCmdSkyTextures).state, kGadgetOff);
       }},
      {"sky", S, [&] { press(S, kCmdSky, 0); }, [] { EXPECT_EQ(render_settings.sky_enabled, 0); }},
      {"horizon", S, [&] { press(S, kCmdHorizon, 0); }, [] { EXPECT_EQ(render_settings.horizon_enabled, 0); }},
      {"haze", S, [&] { enter(S, kCmdHazeDensity, -40); }, [] { EXPECT_EQ(render_settings.haze_density, 40); }},
      {"haze most negative", S, [&] { enter(S, kCmdHazeDensity, INT32_MIN); },
       [] { EXPECT_EQ(render_settings.haze_density, INT32_MAX); }},
      {"clouds on", S, [&] { press(S, kCmdClouds, 1); },
       [] {
         EXPECT_EQ(clouds_enabled, 1);
         ASSERT_NE(cloud_panel, nullptr);
         EXPECT_STREQ(cloud_panel->name, "Cloud Texture");
       }},
      {"clouds off", S,
       [&] {
         clouds_enabled = 1;
         press(S, kCmdClouds, 0);
       },
       [] {
         EXPECT_EQ(clouds_enabled, 0);
         EXPECT_EQ(cloud_panel, nullptr);
       }},
      {"stars on", S, [&] { press(S, kCmdStarsAndMoon, 1); },
       [] {
         EXPECT_EQ(sun_moon_state.stars_enabled, 1);
         EXPECT_EQ(sun_moon_state.moon_enabled, 1);
       }},
      {"moon knob", S, [&] { press(S, kCmdMoonPosition, 1); },
       [&] {
         ASSERT_NE(getvect_state.panel, nullptr);
         EXPECT_EQ(getvect_state.panel->id, kGetvectMoon);
         EXPECT_EQ(getvect_state.panel->parent, panel(S));
         EXPECT_EQ(gadget(S, kCmdMoonPosition).state, kGadgetOff);
       }},
      // The Sky panel's sun knob shows the light's angles and turns the light source, as the Light panel's does.
      {"sky sun knob", S, [&] { press(S, kCmdSunKnob, 1); },
       [&] {
         ASSERT_NE(getvect_state.panel, nullptr);
         EXPECT_EQ(getvect_state.panel->id, kGetvectLight);
         EXPECT_STREQ(getvect_state.panel->name, "getvect");
         EXPECT_EQ(getvect_state.panel->parent, panel(S));
         EXPECT_EQ(getvect_state.vector, &light_state.light_x);
         EXPECT_EQ(gadget(S, kCmdSunKnob).state, kGadgetOff);
       }},
      {"moon size field", S, [&] { enter(S, kCmdMoonSize, 20); }, [] { EXPECT_EQ(sun_moon_state.moon_size, 20); }},
      {"moon size slider", S, [&] { enter(S, kCmdMoonSizeSlider, 21); },
       [] { EXPECT_EQ(sun_moon_state.moon_size, 21); }},
      {"moon size out of range", S, [&] { enter(S, kCmdMoonSize, 150); },
       [] { EXPECT_EQ(sun_moon_state.moon_size, 10); }},
      {"sun size field", S, [&] { enter(S, kCmdSunSize, 3); }, [] { EXPECT_EQ(sun_moon_state.sun_size, 3); }},
      {"sun size slider", S, [&] { enter(S, kCmdSunSizeSlider, 4); }, [] { EXPECT_EQ(sun_moon_state.sun_size, 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_scene_settings();
    derived_data.shades_done_step = derived_data.palette_stale = 1;
    light_state.sun_azimuth = 33.0f;
    light_state.sun_declination = 20.0f;
    c.send();
    EXPECT_EQ(engine_busy, 0);
    c.check();
    close_popups();
  }
}

TEST_F(LightSkyCommands, EveryIdHasARowInItsFamily) {
  const uint32_t ids[] = {
      kCmdSunNorth,    kCmdSunSouth,          kCmdSunEast,    kCmdSunWest,        kCmdSunKnob,  kCmdExaggeration,
      kCmdHazeDensity, kCmdLightIrregularity, kCmdSunAzimuth, kCmdSunDeclination, kCmdShadows,  kCmdStarsAndMoon,
      kCmdSky,         kCmdHorizon,           kCmdClouds,     kCmdSkyTextures,    kCmdContrast, kCmdContrastSlider,
      kCmdBrightness,  kCmdBrightnessSlider,  kCmdSkyColors,  kCmdMoonPosition,   kCmdMoonSize, kCmdMoonSizeSlider,
      kCmdSunSize,     kCmdSunSizeSlider};
  for (uint32_t id : ids) {
    const CommandRow* row = find_command_row(id);
    ASSERT_NE(row, nullptr) << id;
    bool in_family = false;
    for (const CommandRow* r = light_sky_commands; r->run; ++r) in_family |= r == row;
    EXPECT_TRUE(in_family) << id;
  }
}

// Pressing a compass letter as the Light panel shows it sends the sun where the letter says, and the panel then
// lights that same letter (the label, the command and the synchronisation agree).
TEST_F(LightSkyCommands, EachCompassLetterPlacesTheSunWhereItSays) {
  struct Case {
    const char* letter;
    float light_x, light_y;  // the horizontal direction towards the sun, times cos 45
  };
  const Case cases[] = {{"N", 0, 1}, {"S", 0, -1}, {"E", 1, 0}, {"W", -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    reset_scene_settings();
    const GadgetRecord* button = nullptr;
    for (const GadgetRecord* g = panel(kPanelLight)->gadgets; g; g = g->next)
      if (g->kind == kGadgetButton && g->text && std::string(g->text) == c.letter) button = g;
    ASSERT_NE(button, nullptr);
    press(kPanelLight, button->id, 1);
    EXPECT_NEAR(light_state.light_x, c.light_x * 0.70710678f, 1e-4);
    EXPECT_NEAR(light_state.light_y, c.light_y * 0.70710678f, 1e-4);
    light_panel_sync();
    for (const GadgetRecord* g = panel(kPanelLight)->gadgets; g; g = g->next)
      if (g->group == 64) {
        EXPECT_EQ(g->state, g == button ? kGadgetOn : kGadgetOff) << g->text;
      }
  }
}

TEST_F(LightSkyCommands, ChoosingNTwiceKeepsItPressedAndRecomputesTheLight) {
  press(kPanelLight, kCmdSunNorth, 1);
  EXPECT_EQ(gadget(kPanelLight, kCmdSunNorth).state, kGadgetOn);
  light_state.light_x = 0.3f;
  derived_data.shades_done_step = 1;
  press(kPanelLight, kCmdSunNorth, 0);  // the click released it; the command presses it again
  EXPECT_EQ(gadget(kPanelLight, kCmdSunNorth).state, kGadgetOn);
  EXPECT_NEAR(light_state.light_x, 0.0f, 1e-5);
  EXPECT_EQ(derived_data.shades_done_step, land_width);
}

TEST_F(LightSkyCommands, StarsOffRestoresTheSkyColours) {
  const ColorEntry sky = color_table[33];
  press(kPanelSky, kCmdStarsAndMoon, 1);
  press(kPanelSky, kCmdStarsAndMoon, 0);
  EXPECT_EQ(sun_moon_state.stars_enabled, 0);
  EXPECT_EQ(sun_moon_state.moon_enabled, 0);
  EXPECT_EQ(color_table[33].red, sky.red);
  EXPECT_EQ(color_table[33].green, sky.green);
  EXPECT_EQ(color_table[33].blue, sky.blue);
}

// Red, green and blue of the sky (33), haze (26) and sky haze (25) colours.
std::vector<int32_t> sky_colours() {
  std::vector<int32_t> out;
  for (int32_t e : {33, 26, 25}) out.insert(out.end(), {color_table[e].red, color_table[e].green, color_table[e].blue});
  return out;
}

// A session saved with the night sky on keeps only the darkened colours: switching stars and moon off after loading
// it gives the start-up scheme's sky, haze and sky haze, not black. Switched on in this run, off gives back the
// colours from before, as ever (a session loaded between the two included).
TEST_F(LightSkyCommands, StarsOffAfterALoadedNightSessionGivesADaySky) {
  const std::string moonrise = std::string(DALVENOR_EXAMPLES) + "/moonrise.d4s";
  const std::vector<int32_t> start_up = {64, 128, 192, 192, 192, 192, 192, 192, 192};
  const std::vector<int32_t> night = {0, 0, 1, 16, 16, 16, 16, 16, 24};
  const std::vector<int32_t> own = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  const auto set_own = [&] {
    for (int32_t i = 0; i < 3; ++i) {
      ColorEntry& e = color_table[i == 0 ? 33 : i == 1 ? 26 : 25];
      e.red = static_cast<uint8_t>(own[3 * i]);
      e.green = static_cast<uint8_t>(own[3 * i + 1]);
      e.blue = static_cast<uint8_t>(own[3 * i + 2]);
    }
  };
  struct Case {
    const char* what;
    std::function<void()> before;
    bool load;
    std::vector<int32_t> after_off;
  };
  const Case cases[] = {
      {"the session loaded at start", [] {}, true, start_up},
      {"own colours, then the session", [&] { set_own(); }, true, start_up},
      {"own colours switched on, then the session", [&] { set_own(); press(kPanelSky, kCmdStarsAndMoon, 1); }, true,
       own},
      {"own colours switched on", [&] { set_own(); press(kPanelSky, kCmdStarsAndMoon, 1); }, false, own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // As at start: the start-up scheme, the night sky never switched on.
    reset_color_table();
    reset_star_field_state();
    c.before();
    if (c.load) {
      ASSERT_EQ(load_landscape(moonrise.c_str()), 2);
      ASSERT_EQ(sun_moon_state.stars_enabled, 1) << "the example is a session saved with the night sky on";
    }
    ASSERT_EQ(sky_colours(), night);
    press(kPanelSky, kCmdStarsAndMoon, 0);
    EXPECT_EQ(sun_moon_state.stars_enabled, 0);
    EXPECT_EQ(sun_moon_state.moon_enabled, 0);
    EXPECT_EQ(sky_colours(), c.after_off);
    EXPECT_EQ(derived_data.palette_stale, land_width);
  }
}

// The sun knob's picker draws only in its own window, its fields showing the light's direction; a click on the dial
// takes the sun there, and the Light and Sky panels then show the new sun. The Light panel takes input again when
// the front end destroys the pop-up's window, not before.
TEST_F(LightSkyCommands, TheSunPickerDrawsInItsOwnWindowAndThePanelsShowTheNewSun) {
  const int32_t L = kPanelLight, S = kPanelSky;
  use_panel_window(panel(L));  // the knob's click comes from the Light panel's window
  redraw_panel(panel(L));
  const auto light_before = canvases_[L].pixels;
  const int32_t disabled = panel(L)->disabled;
  press(L, kCmdSunKnob, 1);
  PanelRecord* picker = getvect_state.panel;
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(canvases_[L].pixels, light_before);
  EXPECT_NEAR(gadget_float(picker, kCmdSunDeclination), 45.4f, 0.05f);
  EXPECT_NEAR(gadget_float(picker, kCmdSunAzimuth), -90.0f, 1e-3f);
  EXPECT_EQ(panel(L)->disabled, disabled + 1);
  for (const int32_t buttons : {0, static_cast<int32_t>(kHostButtonLeft), 0}) {
    host_->pointer_script.push_back({picker->x0 + kDialCenterX + 45, picker->y0 + kDialCenterY - 45, buttons});
    getvect_panel_event(picker);
  }
  ASSERT_EQ(getvect_state.panel, nullptr);
  EXPECT_NEAR(light_state.sun_azimuth, -45.0f, 1e-3f);
  EXPECT_NEAR(light_state.sun_declination, 45.0f, 1e-3f);
  EXPECT_NEAR(gadget_float(panel(L), kCmdSunAzimuth), -45.0f, 1e-3f);
  EXPECT_NEAR(gadget_float(panel(L), kCmdSunDeclination), 45.0f, 1e-3f);
  EXPECT_EQ(gadget(L, kCmdSunWest).state, kGadgetOff);  // the compass no longer shows the sun in the east
  EXPECT_EQ(gadget(L, kCmdSunKnob).value, -45);
  EXPECT_EQ(gadget(S, kCmdSunKnob).value, -45);
  EXPECT_EQ(panel(L)->disabled, disabled + 1);
  popup_window_destroyed(picker);
  EXPECT_EQ(panel(L)->disabled, disabled);
}

// The Clouds switch and the Textures button sent again while their pop-up is open leave one pop-up, and a
// closed pop-up leaves no record behind in its global.
TEST_F(LightSkyCommands, PopUpsAreNeverDuplicatedOrLeftDangling) {
  press(kPanelSky, kCmdClouds, 1);
  PanelRecord* first = cloud_panel;
  ASSERT_NE(first, nullptr);
  press(kPanelSky, kCmdClouds, 1);
  press(kPanelSky, kCmdSkyTextures, 1);
  EXPECT_EQ(cloud_panel, first);
  EXPECT_EQ(texture_map_panel, nullptr);
  EXPECT_EQ(children(kPanelSky), 1);
  panel_free(first);  // the front end frees the record once the window has gone, however it was closed
  EXPECT_EQ(cloud_panel, nullptr);
  EXPECT_FALSE(popup_slots_any_open());
  press(kPanelSky, kCmdSkyTextures, 1);
  ASSERT_NE(texture_map_panel, nullptr);
  EXPECT_EQ(children(kPanelSky), 1);
}

}  // namespace
