// One reset for the whole engine state, so start-up and every test begin from the same values.
#include "engine/app/engine_state.h"

#include <algorithm>

#include "engine/app/engine_hooks.h"
#include "engine/script/animation_maker.h"
#include "engine/flight/path_model.h"
#include "engine/script/path_scripts.h"
#include "engine/script/script_dialog_buffers.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_runner.h"
#include "engine/landscape/color_landscape.h"
#include "engine/core/grid.h"
#include "engine/core/landscape_names.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/files/default_dirs.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_requester.h"
#include "engine/files/folder_scan.h"
#include "engine/files/landscape_header.h"
#include "engine/files/movie_writer.h"
#include "engine/landfiles/session_sections.h"
#include "engine/files/surface_features.h"
#include "engine/files/targa.h"
#include "engine/landscape/camera.h"
#include "engine/landscape/erosion.h"
#include "engine/landscape/tree_classes.h"
#include "engine/landscape/water.h"
#include "engine/landscape/waves.h"
#include "engine/panels/color_panel.h"
#include "engine/commands/command_dispatch.h"
#include "engine/panels/direction_picker.h"
#include "engine/panels/info_panels.h"
#include "engine/panels/map_state.h"
#include "engine/commands/path_editor.h"
#include "engine/core/command_ids.h"
#include "engine/panels/region_picks.h"
#include "engine/raster/dither.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/render_window.h"
#include "engine/render/lighting.h"
#include "engine/render/terrain_quad.h"
#include "engine/render/visibility.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/scene/cloud_layer.h"
#include "engine/scene/cloud_pattern.h"
#include "engine/scene/star_field.h"
#include "engine/scene/texture_slots.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/panel_draw.h"
#include "engine/ui/panel_input.h"
#include "engine/ui/popup_slots.h"
#include "engine/ui/screen.h"
#include "engine/ui/pointer.h"
#include "engine/ui/status.h"
#include "engine/landfiles/elevation_exchange.h"

void reset_engine_state() {
  wire_engine_hooks();
  reset_settings_defaults();
  reset_color_class_settings();
  reset_camera_state();
  reset_wave_settings();
  reset_cloud_settings();
  reset_star_field_state();
  reset_grid_spacing();
  reset_surface_feature_settings();
  reset_erosion_state();
  reset_lake_flood_state();
  reset_map_rubber_band();
  reset_folder_scan();
  reset_default_dirs();
  reset_file_failures();
  reset_landscape_headers();
  reset_landscape_dialogs();
  reset_elevation_exchange_state();
  reset_tree_pick_tables();
  status_reset_state();
  screen_reset_state();
  panel_input_reset();
  draw_xor_box_forget();
  render_window_reset();
  polygon_count = 0;  // the statistics panel counts nothing until a frame is drawn
  render_start_ms = render_end_ms = 0;
  loaded_image_width = loaded_image_height = loaded_image_bits = 0;
  reset_landscape_names();
  // The noise streams start where a new session's start: renders are the same whatever ran before them.
  random_seed(1);
  dither_seed = 1;
  // The dither tables are made again at their next use, drawing their noise from the stream as they did at the
  // start: kept, they would leave the stream where a session that made them has it.
  dither_tables_amount = 0;
  // No texture is loaded and no texture file named.
  texture_slots_free_all();
  texture_slots_init();
  movie_ask_codec = 1;  // the desktop asks for the codec; an unattended run turns this off for itself
  // The settings a session file carries that live outside the settings records.
  region_mode = 1;
  max_polygon_size = 15;
  max_detail_depth = 6;
  horizontal_deform = 0;
  targa_compression = 0;
  // The surface detail's roughness per level: the two ends, the levels between them made from these at the next
  // render.
  const int32_t amplitudes_at_start[8] = {100, -32768, 0, 0, 0, 0, 0, 50};
  std::copy(amplitudes_at_start, amplitudes_at_start + 8, fractal_amplitudes);
  los_culling = 0;
  sight_line_ceiling = 32767;
  // The landscape as a new session has it, at the size the grids have: the default landscape, and no cover,
  // shading or lowest elevations left from the last one (a grid kept at its size keeps its contents otherwise).
  if (elevation_rows) {
    clear_elevations();
    clear_colors();
    clear_shades();
    clear_min_elevations();
    make_default_landscape();
  }
  // The file dialogs' preview: on, nothing shown.
  file_preview_drop();
  file_preview_enabled = 1;
  file_preview_folder[0] = file_preview_spec[0] = file_preview_path[0] = 0;
  user_abort = 0;
  program_closing = 0;
  engine_busy = 0;
  reset_map_state();
  reset_getvect_state();
  reset_popup_slots();
  reset_color_panel_state();
  reset_info_panels_state();
  current_panel = kCmdPanelCamera;
  reset_path_state();
  reset_path_script_state();
  reset_path_editor_state();
  reset_command_dispatch_state();
  reset_script_dialog_buffers();
  reset_movie_codec_options();
  reset_animation_maker_names();
  script_run_fault = ScriptRunFault{};
  script_exit_requested = 0;
}
