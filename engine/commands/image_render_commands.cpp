// The Image panel's options, the Render and Display commands, grey by luminance and the image sizes, with the
// Image menu's loads and saves (image_file_commands.cpp): the image and render command family.
#include "engine/core/settings.h"
#include "engine/files/pcx_image.h"
#include "engine/commands/command_dispatch_internal.h"
#include "engine/commands/command_rows.h"
#include "engine/commands/image_file_commands.h"
#include "engine/core/command_ids.h"
#include "engine/panels/info_panels.h"
#include "engine/panels/preview_panel.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/greyscale.h"
#include "engine/render/render_start.h"
#include "engine/panels/topo_panel.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/pointer.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/requesters.h"
#include "engine/ui/screen.h"
#include "engine/ui/status.h"

namespace {
// Carries out the commands of the Image panel. A handler from the table at the end gets the
// command id and the panel it came from; the option handlers read the gadget of that id and store
// the result, while others start a render, refresh the display or change the image size. The
// outcome is left in shared state such as render_settings, derived_data and the frame buffers,
// where later work finds it. A handler that serves several commands tells them apart by the id, so
// the table and the tests inside the handlers have to agree.
bool shift_held() { return (key_modifiers() & 3) != 0; }
bool ctrl_held() { return (key_modifiers() & 4) != 0; }

// The count is reset before the show, so that a pointer_hide made earlier in the command, as in
// display_command, does not weigh against it.
void pointer_restart() {
  pointer_reset_count();
  pointer_show();
}

// Display options (kCmdDisplayOptions): the Display pop-up chooses how the render window shows a picture while it
// renders.
void display_options(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  show_display_panel(panel);
  main_panels_redraw();
  redraw_panel(panel);
  gadget_deselect(panel, id);
}

// The panel's gadgets stay disabled while render_start runs. Both branches leave screen_output_off
// at 0 when they are done.
void render_command(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  poll_user_abort();
  status_show_landscape_name();
  render_settings.topo_click_mode = 0;
  disable_panel_gadgets(panel);
  if (render_settings.view_mode != 0) {
    screen_output_off = 0;
    render_start();
  } else {
    // With view_mode 0 the flag is raised for this one render and lowered straight after it; left
    // at 1 it would still be set for whatever reads it next.
    screen_output_off = 1;
    render_start();
    screen_output_off = 0;
  }
  enable_panel_gadgets(panel);
  gadget_deselect(panel, id);
  status_show_landscape_name();
}

// Display (kCmdDisplayImage) and grey by luminance (kCmdGreyscale): both work on the finished image and need both
// buffers.
void display_command(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // Shift turns Display into a show in the preview, and this path asks for neither frame buffer.
  // Shift makes no difference to the grey command, which goes on to the buffer test.
  if (id == kCmdDisplayImage && shift_held()) {
    preview_show_image();
  } else if (vidmem24.rows && vidmem8.rows) {
    poll_user_abort();
    pointer_hide();
    disable_panel_gadgets(panel);
    // The grey conversion comes before the palette refresh, so the display is refreshed from the
    // converted image and not from the coloured one.
    if (id == kCmdGreyscale) greyscale_luminance();
    refresh_display_palette();
    pointer_restart();
    enable_panel_gadgets(panel);
    main_panels_redraw();
    redraw_panel(panel);
    pointer_show();
  } else {
    require_8bit_message();
  }
  status_show_landscape_name();
}

// Only stores the flag; no panel is redrawn and nothing is marked stale.
void phong_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  render_settings.phong_enabled = gadget_state(panel, id) == 1 ? 1 : 0;
}

// Flare (kCmdFlareEffects) and anti-aliasing (kCmdAntialiasing) change the frame buffers' size; when the new size
// cannot be had the option goes off again and the buffers go back to the size without it.
void buffer_option_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (!vidmem24.rows) {
    require_24bit_message();
    gadget_deselect(panel, id);
    return;
  }
  const bool on = gadget_state(panel, id) == 1;
  const bool flare = id == kCmdFlareEffects;
  // A reference to the setting itself, so the code below, the fallback to 0 included, serves both
  // options without asking again which one it is.
  int32_t& option = flare ? render_settings.flare_enabled : render_settings.antialias_mode;
  if (flare) {
    option = on ? 1 : 0;
  } else {
    option = on ? 1 : 0;
    // Antialiasing is 0 for off, 1 for linear and 2 for Gaussian. A plain click takes 1; with
    // Shift the user is asked, and any answer other than the first button gives 2.
    if (on && shift_held()) option = requester("Antialias type:", "Linear", "Gaussian") == 1 ? 1 : 2;
    cursor_wait();
  }
  // allocate_frame_buffers takes no arguments, so the option has to be stored before the call. The
  // same holds for the fallback, which sets 0 first and then allocates again.
  if (allocate_frame_buffers() != 1) {
    memory_requester("Insufficient memory, reverting.", "  OK  ", nullptr);
    option = 0;
    allocate_frame_buffers();
    gadget_deselect(panel, id);
  }
  if (!flare) cursor_arrow();
}

// The amount is stored as read, whether or not Ctrl is held. Ctrl adds the question about the
// type, where the first button gives 1 and any other answer 2.
void dither_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  render_settings.dither_amount = gadget_value(panel, id);
  if (ctrl_held()) render_settings.dither_type = requester("Choose dither type:", "Ordered", "Random") == 1 ? 1 : 2;
}

void palette_colors_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const int32_t v = gadget_value(panel, id);
  // Holds the count within 2 to 256: 0 becomes 2, 300 becomes 256 and 64 stays. The panel is
  // redrawn afterwards because the stored number may differ from the typed one.
  render_settings.palette_colors = v < 2 ? 2 : v > 256 ? 256 : v;
  derived_data.palette_stale = land_width;
  redraw_panel(panel);
}

void palette_lock_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  render_settings.palette_locked = gadget_state(panel, id) == 1 ? 1 : 0;
}

// The lock follows the dialog's result: 1 sets it, and any other result clears it, even if it was
// set before. The redraw then brings the panel in line with the new state.
void load_palette(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  render_settings.palette_locked = load_pcx_palette_dialog() == 1 ? 1 : 0;
  gadget_deselect(panel, id);
  redraw_panel(panel);
  status_show_landscape_name();
}

// Gadget on asks for a depth of 8, off for 24. The panel is redrawn whether or not the change
// succeeded.
void palettized_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const int32_t r = set_display_depth(gadget_state(panel, id) == 1 ? 8 : 24);
  if (r != 1) requester("Direct color display not available.", "  OK  ", nullptr);
  redraw_panel(panel);
}

struct ImageSize {
  int32_t id, width, height;
};
// Pairs each menu id with its width and height in pixels. A new size needs a line here and a row
// in image_render_commands; without the line the command would only redraw the panels.
constexpr ImageSize kImageSizes[] = {
    {kCmdImageSize320x200, 320, 200},     {kCmdImageSize320x240, 320, 240},     {kCmdImageSize640x400, 640, 400},
    {kCmdImageSize640x480, 640, 480},     {kCmdImageSize800x600, 800, 600},     {kCmdImageSize1024x768, 1024, 768},
    {kCmdImageSize1600x1200, 1600, 1200}, {kCmdImageSize2048x1536, 2048, 1536},
};

void after_image_size(PanelRecord* panel) {
  main_panels_redraw();
  preview_panel_redraw();
  redraw_panel(panel);
}

// Looks the id up in kImageSizes, so kCmdImageSize640x480 calls change_image_size(640, 480). The
// redraw follows in any case, also when no entry matches.
void image_size_item(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  for (const ImageSize& s : kImageSizes) {
    if (s.id == id) change_image_size(s.width, s.height);
  }
  after_image_size(panel);
}

// Changes one side and passes the other on as it is: typing 800 as the width of a 640 by 480 image
// asks for 800 by 480, so the proportions are not kept.
void image_size_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const int32_t v = gadget_value(panel, id);
  if (id == kCmdImageWidth) change_image_size(v, image_height);
  else change_image_size(image_width, v);
  after_image_size(panel);
}
}  // namespace

// Ties command ids to handlers; the row with 0 and nullptr closes the list. The 24-bit load and
// the save handlers look their id up again in tables of their own and do no file work for an id
// they lack there, so a new format needs an entry in both places.
const CommandRow image_render_commands[] = {
    {kCmdDisplayOptions, display_options},      {kCmdRender, render_command},
    {kCmdDisplayImage, display_command},        {kCmdGreyscale, display_command},
    {kCmdPhongHilites, phong_toggle},           {kCmdFlareEffects, buffer_option_toggle},
    {kCmdAntialiasing, buffer_option_toggle},   {kCmdBackground, picture_toggle_command},
    {kCmdForeground, picture_toggle_command},   {kCmdPixelDithering, dither_field},
    {kCmdPaletteColors, palette_colors_field},  {kCmdLockPalette, palette_lock_toggle},
    {kCmdLoadPalette, load_palette},            {kCmdPalettizedDisplay, palettized_toggle},
    {kCmdImageSize320x200, image_size_item},    {kCmdImageSize320x240, image_size_item},
    {kCmdImageSize640x400, image_size_item},    {kCmdImageSize640x480, image_size_item},
    {kCmdImageSize800x600, image_size_item},    {kCmdImageSize1024x768, image_size_item},
    {kCmdImageSize1600x1200, image_size_item},  {kCmdImageSize2048x1536, image_size_item},
    {kCmdImageWidth, image_size_field},         {kCmdImageHeight, image_size_field},
    {kCmdLoadPcx, load_pcx_command},            {kCmdLoadTarga, load_24bit_image_command},
    {kCmdLoadBmp, load_24bit_image_command},    {kCmdLoadJpeg, load_24bit_image_command},
    {kCmdLoadStereo, load_stereo_command},      {kCmdSavePcx, save_image_command},
    {kCmdSaveTarga, save_image_command},        {kCmdSaveBmp, save_image_command},
    {kCmdSaveJpeg, save_image_command},         {0, nullptr},
};
