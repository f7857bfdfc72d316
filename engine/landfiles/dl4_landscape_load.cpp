// Reading the current landscape format: header checks, sizing and placement, then every section into a
// pending landscape that replaces the current one only when the whole file was read and found sound.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/files/byte_order.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/files/file_messages.h"
#include "engine/files/landscape_file_reader.h"
#include "engine/files/landscape_header.h"
#include "engine/files/landscape_placement.h"
#include "engine/landfiles/pending_landscape.h"
#include "engine/landfiles/session_sections.h"
#include "engine/core/grid.h"
#include "engine/ui/status.h"

namespace {

// Section offsets must point behind the header and inside the file.
const char* check_offsets(const uint8_t* h, const LandscapeFileReader& r) {
  // Header positions that each hold a section's 32-bit file offset. Only the start of a section is
  // judged here; its length is checked, where it is known beforehand, when the section is read.
  static const int32_t kSlots[] = {dl4::kColorTable,    dl4::kClassAttributes, dl4::kTextureTable,
                                   dl4::kElevations,    dl4::kTerrainMap,      dl4::kShadowMap,
                                   dl4::kImagePalette,  dl4::kCameraPath,      dl4::kCloudPattern,
                                   dl4::kCloudColors,   dl4::kBackgroundName,  dl4::kForegroundName};
  for (int32_t slot : kSlots) {
    // Zero means the section is absent and passes. With the 1024-byte header, an offset of 1023 is
    // refused, and 1024 is accepted as long as the file goes on past it.
    const uint32_t at = get32(h + slot);
    if (at != 0 && (at < static_cast<uint32_t>(kDl4HeaderSize) || at >= r.size))
      return "A section offset points outside the file.";
  }
  return nullptr;
}

// Reads a fixed-size section into out when its offset is set; false after a short read.
bool fixed_section(LandscapeFileReader& r, const uint8_t* h, int32_t slot, void* out, size_t n, bool* present) {
  const uint32_t at = get32(h + slot);
  *present = at != 0;
  // An absent section counts as success and leaves out untouched, so callers must go by present
  // and not by the buffer's contents.
  if (!at) return true;
  if (!r.section_fits(at, n)) {
    r.fault = "A section runs past the end of the file.";
    return false;
  }
  return r.read_at(at, out, n) != 0;
}

bool read_textures(LandscapeFileReader& r, const uint8_t* h, PendingLandscape& p) {
  const uint32_t at = get32(h + dl4::kTextureTable);
  // Set before the offset is looked at, so a file without a texture table also carries this flag,
  // while has_texture_table stays unset.
  p.replace_textures = true;
  if (!at) return true;
  std::vector<uint8_t> table(kTextureTableBytes);
  if (!r.section_fits(at, table.size())) {
    r.fault = "The texture table runs past the end of the file.";
    return false;
  }
  if (!r.read_at(at, table.data(), table.size())) return false;
  p.has_texture_table = true;
  p.textures.resize(256);
  p.blocks.resize(256);
  for (int32_t n = 0; n < 256; ++n) {
    TextureEntry& e = p.textures[n];
    texture_entry_parse(table.data() + n * kTextureEntryBytes, &e);
    // Entries without a name or without an embedded block keep their parsed data in p.textures but
    // get no memory in p.blocks.
    if (e.name[0] == 0 || !(e.loaded && e.bytes0 && e.data[0])) continue;
    // An embedded block: read only when sound and inside the file; otherwise the slot stays empty.
    if (!texture_entry_block_sound(e) || !r.section_fits(e.data[0], e.bytes0)) continue;
    std::unique_ptr<uint8_t, PendingLandscape::BlockFree> block(static_cast<uint8_t*>(global_alloc_zeroed(e.bytes0)));
    // A block that cannot be allocated or read costs only its own slot, unlike an unreadable
    // table, which fails the whole load. The unique_ptr frees the partly filled memory; p.blocks
    // takes ownership only after a complete read.
    if (!block || !r.read_at(e.data[0], block.get(), e.bytes0)) continue;
    p.blocks[n] = std::move(block);
  }
  return true;
}

// Sizing and placement of the grid sections (steps that decide where the rows go). False after a
// reported refusal.
bool plan_grids(const char* path, const uint8_t* h, LandscapeFileReader& r, PendingLandscape& p, int32_t* columns,
                int32_t* rows, bool* placed) {
  *placed = false;
  const bool session = (get32(h + dl4::kSession) & 1) != 0;
  const bool grids = get32(h + dl4::kElevations) || get32(h + dl4::kTerrainMap) || get32(h + dl4::kShadowMap);
  *columns = get_i32(h + dl4::kColumns);
  *rows = get_i32(h + dl4::kRows);
  // A plain scheme file has no use for the size fields, so they are not checked and the pending
  // grid fields keep their initial values.
  if (!session && !grids) return true;
  // A session may carry settings without a landscape: a size of 0 by 0 is accepted as long as no
  // grid section is present.
  if (*columns == 0 && *rows == 0 && !grids) return true;
  // The comma drops the message's return value and yields false. Every refusal here has to show
  // its own message, because read_all marks the failure as reported.
  if (*columns > kMaxGridSamples || *rows > kMaxGridSamples) return msg_file_too_big(path), false;
  if (*columns < kMinGridSamples || *rows < kMinGridSamples) {
    r.fault = "The landscape size in the header is not between 3 and 8194 samples.";
    return msg_damaged_file(path, r.fault), false;
  }
  int32_t target_w = grid_width, target_h = grid_height;
  // In this mode the grid takes the file's size, so target and file are equal and the placement
  // branch below is never entered. Otherwise the file has to fit into the current grid.
  if (region_mode == 1) {
    p.resize = true;
    p.new_columns = *columns;
    p.new_rows = *rows;
    target_w = *columns;
    target_h = *rows;
  } else if (*columns > grid_width || *rows > grid_height) {
    return msg_file_too_big(path), false;
  }
  int32_t place_w = *columns, place_h = *rows;
  const int32_t file_x = get_i32(h + dl4::kOrigin), file_y = get_i32(h + dl4::kOrigin + 4);
  if (get32(h + dl4::kElevations) && (*columns < target_w || *rows < target_h)) {
    // A file smaller than the grid is placed without its last two columns and rows: 258 by 258
    // samples are offered for placement as 256 by 256. read_all shortens its row count to match
    // when placed is set.
    place_w -= 2;
    place_h -= 2;
    Placement where;
    if (!choose_placement(place_w, place_h, file_x, file_y, &where)) return false;
    p.column = where.column;
    p.row = where.row;
    p.set_origin = where.origin_from_file;
    *placed = true;
  } else {
    p.column = p.row = 0;
    // Only a session clears the old elevations and brings its origin along; a file that merely
    // carries elevations keeps the current origin here.
    if (session) {
      p.clear_elevations_first = true;
      p.set_origin = true;
    }
  }
  if (p.set_origin) {
    p.origin[0] = file_x;
    p.origin[1] = file_y;
    p.origin[2] = get_i32(h + dl4::kOrigin + 8);
  }
  // Clips what hangs over the far edge. With a target width of 1026, 256 columns placed at column
  // 900 keep min(256, 126) = 126; a start beyond the edge keeps 0 instead of a negative count.
  p.keep_columns = std::max(0, std::min(place_w, target_w - p.column));
  p.keep_rows = std::max(0, std::min(place_h, target_h - p.row));
  return true;
}

bool read_grid(LandscapeFileReader& r, const uint8_t* h, int32_t slot, bool packed, int32_t columns,
               int32_t read_rows, PendingLandscape& p, bool elevations, std::vector<int16_t>* e,
               std::vector<uint16_t>* pairs) {
  // Rows are stored whole, so the file's full width is passed next to the smaller number of
  // columns to keep.
  const uint32_t at = get32(h + slot);
  if (!r.seek(at)) return false;
  if (elevations)
    return read_elevation_rows(r, packed, columns, read_rows, p.keep_columns, p.keep_rows, e, "Loading") != 0;
  return read_pair_rows(r, packed, columns, read_rows, p.keep_columns, p.keep_rows, pairs) != 0;
}

// Reads everything; false after a failure (reported by the caller from the reader's fault unless
// already reported).
bool read_all(const char* path, LandscapeFileReader& r, const uint8_t* h, PendingLandscape& p, bool* reported) {
  *reported = false;
  // Assignment intended: a null result clears the fault and lets the load go on.
  if ((r.fault = check_offsets(h, r))) return false;
  bool present = false;
  if (!fixed_section(r, h, dl4::kColorTable, p.colors, sizeof p.colors, &present)) return false;
  p.has_colors = present;
  if (!fixed_section(r, h, dl4::kClassAttributes, p.attributes, sizeof p.attributes, &present)) return false;
  p.has_attributes = present;

  int32_t columns = 0, rows = 0;
  bool placed = false;
  // Has to come before any grid is read, since read_grid takes keep_columns and keep_rows from the
  // plan.
  if (!plan_grids(path, h, r, p, &columns, &rows, &placed)) {
    *reported = true;
    return false;
  }
  // Spacing as stored; a spacing divides world positions, so an unusable one gives the start value.
  const float sx = get_f32(h + dl4::kSpacing), sy = get_f32(h + dl4::kSpacing + 4), sz = get_f32(h + dl4::kSpacing + 8);
  p.set_spacing = true;
  p.spacing[0] = std::isfinite(sx) && sx > 0.0f ? sx : 30.0f;
  p.spacing[1] = std::isfinite(sy) && sy > 0.0f ? sy : 30.0f;
  // The height spacing only has to be finite, so zero and negative values are kept as stored.
  p.spacing[2] = std::isfinite(sz) ? sz : 1.0f;

  if (!read_textures(r, h, p)) return false;

  const bool packed = (get32(h + dl4::kFlags) & 1) != 0;
  const int32_t read_rows = placed ? rows - 2 : rows;
  if (get32(h + dl4::kElevations)) {
    if (!read_grid(r, h, dl4::kElevations, packed, columns, read_rows, p, true, &p.elevations, nullptr)) return false;
    p.has_elevations = true;
  }
  // Files that are not sessions end here, even if later offsets are set. The background name that
  // a saved scheme file carries is therefore never read.
  if (!(get32(h + dl4::kSession) & 1)) return true;

  if (get32(h + dl4::kTerrainMap)) {
    show_status(" Loading Colors ");
    if (!read_grid(r, h, dl4::kTerrainMap, packed, columns, read_rows, p, false, nullptr, &p.cover)) return false;
    p.has_cover = true;
    // The saved map holds one value for every grid sample, so it is recorded as done at step 1.
    p.cover_done_step = 1;
  }
  if (get32(h + dl4::kShadowMap)) {
    show_status(" Loading Shades ");
    if (!read_grid(r, h, dl4::kShadowMap, packed, columns, read_rows, p, false, nullptr, &p.shades)) return false;
    p.has_shades = true;
    p.shades_done_step_value = 1;
  }
  if (get32(h + dl4::kImagePalette)) show_status(" Loading Palette");
  // The palette stays in its stored form of four bytes per entry: zero, red, green, blue.
  if (!fixed_section(r, h, dl4::kImagePalette, p.palette, sizeof p.palette, &present)) return false;
  p.has_palette = present;
  if (const uint32_t at = get32(h + dl4::kCloudPattern)) {
    show_status(" Loading Clouds ");
    p.cloud_pattern.resize(kCloudPatternBytes);
    // Packed rows have no length known in advance, so there is no size check before reading; the
    // flag is set only once all rows are in.
    if (!r.seek(at) || !read_cloud_rows(r, packed, p.cloud_pattern.data())) return false;
    p.has_cloud_pattern = true;
  }
  // Zeroed because the loop below converts the entries even when the section is absent;
  // has_cloud_ramp tells the two cases apart.
  uint8_t ramp[kCloudRampEntries * 4] = {};
  if (!fixed_section(r, h, dl4::kCloudColors, ramp, sizeof ramp, &present)) return false;
  p.has_cloud_ramp = present;
  for (int32_t i = 0; i < kCloudRampEntries; ++i) p.cloud_ramp[i] = get32(ramp + 4 * i);
  if (!fixed_section(r, h, dl4::kBackgroundName, p.background, sizeof p.background, &present)) return false;
  p.has_background = present;
  if (!fixed_section(r, h, dl4::kForegroundName, p.foreground, sizeof p.foreground, &present)) return false;
  p.has_foreground = present;
  // The buffer gets its full size even without a camera path, so has_path, not the vector's size,
  // says whether one was read.
  p.path_block.resize(kPathBlockBytes);
  if (!fixed_section(r, h, dl4::kCameraPath, p.path_block.data(), p.path_block.size(), &present)) return false;
  p.has_path = present;
  return true;
}

}  // namespace

int32_t load_dl4_dem(const char* path) {
  show_status("Load Dalvenor Landscape");
  LandscapeFileReader r;
  if (!r.open(path)) return msg_error_opening(path);
  uint8_t h[kDl4HeaderSize];
  if (!r.read_at(0, h, sizeof h)) return msg_header_unread(r, sizeof h);
  if (!header_has_magic(h, kDl4Magic)) return not_a_landscape_msg(path);

  // The file is read whole before anything is replaced.
  if (!load_pending_landscape(path, r, h, read_all)) return 0;
  // Copied only after success, so a failed load leaves the previous header in place. Saving builds
  // its header in this same buffer, so the snapshot must be applied before the next save.
  std::memcpy(dem_header, h, sizeof h);
  return 1;
}
