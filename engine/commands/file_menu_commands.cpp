// The File, Quality and Help menus: landscape open and save, colour schemes, elevation and ground-colour imports
// and exports, the image-quality presets, the help pages and the priority key.
#include "engine/core/command_ids.h"
#include "engine/script/quality_scripts.h"
#include "engine/script/script_dialog_buffers.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_runner.h"
#include "engine/files/image_colormap.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/files/elevation_exports.h"
#include "engine/files/elevation_pcx.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_messages.h"
#include "engine/files/pcx_format.h"
#include "engine/files/file_open.h"
#include "engine/files/pcx_image.h"
#include "engine/files/raw_elevations.h"
#include "engine/files/scenery_import.h"
#include "engine/files/targa.h"
#include "engine/landscape/camera.h"
#include "engine/commands/command_dispatch_internal.h"
#include "engine/commands/command_rows.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/info_panels.h"
#include "engine/panels/topo_map.h"
#include "engine/panels/view_reset.h"
#include "engine/raster/frame_buffers.h"
#include "engine/landfiles/color_scheme_files.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/landfiles/region_load.h"
#include "engine/render/view_to_elevations.h"
#include "engine/panels/topo_panel.h"
#include "engine/panels/preview_panel.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/programs.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"

namespace {
// What every body ends with unless its row says otherwise: map, preview and the sending panel.
void map_preview_sender(PanelRecord* panel) {
  topo_and_preview_redraw();
  redraw_panel(panel);
}

// After a landscape was loaded; load result 2 means the file's stored view was applied and stays.
void landscape_refresh(int32_t load_result, PanelRecord* panel) {
  if (load_result != 2) reset_view_state();
  scan_elevation_range();
  sync_bbox_button();
  derived_data.landscape_changed = 1;
  topo_reset_view();
  main_panels_redraw();
  preview_refresh();
  redraw_panel(panel);
  redraw_control_panels();  // the file's settings reach every open panel
  status_show_landscape_name();
}

// After elevations of the current grid were replaced.
void elevation_refresh() {
  scan_elevation_range();
  derived_data.landscape_changed = 1;
  derived_data.colors_done_step = land_width;
  derived_data.cliffs_done_step = land_width;
  derived_data.shades_done_step = land_width;
  main_panels_redraw();
}

void open_landscape(int32_t, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  // The loader reports its own errors and keeps the landscape in memory when it fails; only a landscape that
  // was actually read resets the view, so a failed open leaves camera, path and colours alone; the status line
  // names the landscape in memory again, whichever file was chosen.
  const int32_t r = load_landscape_dialog();
  if (r == 1 || r == 2) {
    landscape_refresh(r, panel);
  } else {
    status_show_landscape_name();
  }
  map_preview_sender(panel);
}

void open_region(int32_t, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  if (load_region_dialog() == 1) landscape_refresh(1, panel);
  map_preview_sender(panel);
}

// Saves and exports that report their own errors: the dialog between disabled gadgets.
void save_with_disabled_panel(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  disable_panel_gadgets(panel);
  switch (id) {
    case kCmdSaveLandscape: save_session_dialog(0); break;
    case kCmdSaveElevationsOnly: save_old_dem_dialog(); break;
    case kCmdSaveColorScheme: save_scheme_dialog(); break;
    case kCmdExportDxf: export_dxf_dialog(); break;
    case kCmdExportAsciiZ: export_ascii_z_dialog(); break;
    default: export_ascii_grid_dialog(); break;
  }
  enable_panel_gadgets(panel);
  // The status shows the landscape's name again (a saved landscape's new name), not the writer's last progress.
  status_show_landscape_name();
  if (id == kCmdSaveColorScheme) {
    topo_redraw();
    return;
  }
  map_preview_sender(panel);
}

void load_scheme(int32_t, int32_t, int32_t, PanelRecord*) {
  status_show_landscape_name();
  load_scheme_dialog();
  derived_data.palette_stale = land_width;
  // The status line names the landscape in memory again, not the reader's last progress, whether or not the scheme
  // was read.
  status_show_landscape_name();
}

void import_binary(int32_t, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  const int32_t r = load_binary_dialog();
  if (r == 1) elevation_refresh();
  else if (r != -1) msg_error_reading(binary_path);
  map_preview_sender(panel);
}

// The landscape import reports its own failures; a landscape it read replaces the old one as a load does.
void import_scenery(int32_t, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  if (load_scenery_animator_dialog() == 1) landscape_refresh(1, panel);
  map_preview_sender(panel);
}

// The PCX import failures: -1 cancelled says nothing, -3 is a picture of the wrong kind; a chosen name that is no
// file (a named pipe, a device) is named with what it is, and one that memory ran out for says so. Every failure
// names the file whole.
void pcx_import_failure(int32_t r) {
  if (r == -1) return;
  if (r == kPcxNoMemory) {
    msg_error_reading_because(pcx_path, kNotEnoughMemoryReason);
    return;
  }
  if (not_a_file(pcx_path) != NotAFile::kNone) {
    msg_error_reading(pcx_path);
    return;
  }
  msg_error_reading_because(pcx_path, r == -3 ? "Wrong PCX file format." : "Error reading PCX file.");
}

void import_pcx_elevations(int32_t, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  const int32_t r = load_elevations_pcx_dialog();
  if (r == 1) elevation_refresh();
  else pcx_import_failure(r);
  map_preview_sender(panel);
}

void import_view_elevations(int32_t, int32_t, int32_t, PanelRecord* panel) {
  if (need_8bit()) {
    convert_view_to_altitude();
    elevation_refresh();
  }
  status_show_landscape_name();
  map_preview_sender(panel);
}

// Imported ground colours count as current: the next render keeps them instead of recomputing the classes.
void ground_colors_imported() {
  derived_data.colors_done_step = 0;
  derived_data.cliffs_done_step = 0;
  derived_data.palette_stale = land_width;
  derived_data.landscape_changed = 1;
  main_panels_redraw();
}

void import_pcx_ground_colors(int32_t, int32_t, int32_t, PanelRecord*) {
  const int32_t r = load_ground_colors_pcx_dialog();
  if (r == 1 || r == 3) {
    ground_colors_imported();
    if (r == 3) render_settings.gouraud_enabled = 1;
  } else {
    pcx_import_failure(r);
  }
  status_show_landscape_name();
}

void import_view_ground_colors(int32_t, int32_t, int32_t, PanelRecord*) {
  if (need_8bit()) {
    image_to_colormap();
    ground_colors_imported();
  }
  status_show_landscape_name();
}

void export_pcx_elevations(int32_t, int32_t, int32_t, PanelRecord* panel) {
  save_elevations_pcx_dialog();
  status_show_landscape_name();
  map_preview_sender(panel);
}

void export_pcx_ground_colors(int32_t, int32_t, int32_t, PanelRecord*) {
  save_ground_colors_pcx_dialog();
  status_show_landscape_name();
}

void export_texture_map(int32_t, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  if (need_24bit()) {
    disable_panel_gadgets(panel);
    if (save_texture_map_dialog() == 0) msg_error_writing(targa_path);
    enable_panel_gadgets(panel);
    topo_redraw();
  }
  status_show_landscape_name();
}

void quality_preset(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  int32_t r = 0;
  switch (id) {
    case kCmdQualityLow: r = run_iq_script_low(); break;
    case kCmdQualityMedium: r = run_iq_script_med(); break;
    case kCmdQualityHigh: r = run_iq_script_hi(); break;
    case kCmdQualityUltra: r = run_iq_script_ultra(); break;
    default:
      r = run_iq_script_user();
      if (!script_path[0]) r = 0;  // the dialog was cancelled (it leaves no path): nothing ran
      break;
  }
  // A script stopped on the way (Cancel at a script error, Stop, a Pause answered Stop) says so, as an animation's
  // does; one that said Exit ended as a completed script. One that is no script, or holds a camera line without its
  // six numbers, ended at that line and says so too.
  if (r == kScriptRunStopped && !script_exit_requested) requester("User aborted script!", "  OK  ", nullptr);
  if (r == kScriptRunFormatError) requester("Format error in script!", "  OK  ", nullptr);
  map_preview_sender(panel);
  redraw_control_panels();  // the script may have changed what any panel shows
}

// The help and community pages are numbered by their command ids.
void web_page(int32_t id, int32_t, int32_t, PanelRecord*) {
  status_show_landscape_name();
  open_web_link(id);
}

// The Help menu's information panels.
void about_program(int32_t, int32_t, int32_t, PanelRecord* panel) { show_about_panel(panel); }
void about_landscape(int32_t, int32_t, int32_t, PanelRecord* panel) { show_landscape_info_panel(panel); }
void about_image(int32_t, int32_t, int32_t, PanelRecord* panel) { show_image_stats_panel(panel); }

void priority(int32_t, int32_t, int32_t, PanelRecord*) { priority_dialog(); }
}  // namespace

const CommandRow file_menu_commands[] = {
    {kCmdAboutDalvenor, about_program},                    {kCmdAboutLandscape, about_landscape},
    {kCmdAboutImage, about_image},                         {kCmdOpenLandscape, open_landscape},
    {kCmdOpenRegion, open_region},                         {kCmdSaveLandscape, save_with_disabled_panel},
    {kCmdSaveElevationsOnly, save_with_disabled_panel},    {kCmdLoadColorScheme, load_scheme},
    {kCmdSaveColorScheme, save_with_disabled_panel},       {kCmdImportBinaryElevations, import_binary},
    {kCmdImportElevationsPcx, import_pcx_elevations},      {kCmdViewAsElevations, import_view_elevations},
    {kCmdImportScenery, import_scenery},                   {kCmdImportGroundColorsPcx, import_pcx_ground_colors},
    {kCmdViewAsGroundColors, import_view_ground_colors},   {kCmdExportElevationsPcx, export_pcx_elevations},
    {kCmdExportDxf, save_with_disabled_panel},             {kCmdExportAsciiZ, save_with_disabled_panel},
    {kCmdExportAsciiGrid, save_with_disabled_panel},       {kCmdExportGroundColorsPcx, export_pcx_ground_colors},
    {kCmdExportGroundColorsTga, export_texture_map},       {kCmdQualityLow, quality_preset},
    {kCmdQualityMedium, quality_preset},                   {kCmdQualityHigh, quality_preset},
    {kCmdQualityUltra, quality_preset},                    {kCmdQualityUser, quality_preset},
    {kCmdHintIntroduction, web_page},                      {kCmdHintLoadingDem, web_page},
    {kCmdHintCameraAndTarget, web_page},                   {kCmdHintViewing, web_page},
    {kCmdHintCameraLens, web_page},                        {kCmdHintSmootherImage, web_page},
    {kCmdHintExperiment, web_page},                        {kCmdWebSupport, web_page},
    {kCmdWebLandscapeGallery, web_page},                   {kCmdWebTerrainMakers, web_page},
    {kCmdWebElevationExchange, web_page},                  {kCmdWebRenderingForum, web_page},
    {kCmdWebAnimationForum, web_page},                     {kCmdWebScriptsAndPresets, web_page},
    {kCmdWebOtherCommunities, web_page},                   {kCmdWebDownloads, web_page},
    {kCmdWebPostFaq, web_page},                            {kCmdWebCommunity, web_page},
    {kCmdWebSupportSite, web_page},                        {kCmdWebReportBug, web_page},
    {kCmdHelpContents, web_page},                          {kCmdPriority, priority},
    {0, nullptr},
};
