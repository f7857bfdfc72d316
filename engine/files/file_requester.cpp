// The file requester over the host's file-choice service, and the preview of the selected file.
#include "engine/files/file_requester.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "engine/files/bmp_format.h"
#include "engine/files/jpeg_codec.h"
#include "engine/files/landscape_preview.h"
#include "engine/files/preview_thumbnail.h"
#include "engine/files/targa.h"
#include "engine/host/host.h"
#include "engine/host/system.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"

int32_t file_preview_enabled = 1;
ImageBuffer* file_preview_image = nullptr;
char file_preview_folder[260];
char file_preview_spec[260];
char file_preview_path[260];

namespace {
constexpr size_t kBuffer = 256;

bool separator(char c) { return c == '\\' || c == '/'; }

// True when path begins with prefix, ignoring letter case and treating "\" and "/" alike.
bool starts_with_folder(const char* path, const char* prefix) {
  for (; *prefix; ++path, ++prefix) {
    if (!*path) return false;
    if (separator(*path) && separator(*prefix)) continue;
    if (std::tolower(static_cast<unsigned char>(*path)) != std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  }
  return true;
}

// Tells the user that the chosen file's path is longer than the longest_path characters that can be used.
void explain_path_too_long(size_t longest_path) {
  std::snprintf(text_buffer, sizeof text_buffer,
                "The chosen file's path is too long:\nat most %zu characters can be used.\n"
                "Choose a file in a folder with a shorter path.",
                longest_path);
  requester(text_buffer, "  OK  ", nullptr);
}
}  // namespace

int32_t file_requester(const char* title, char*, char* folder, char* name, const char* filter, char* output_path,
                       int32_t mode) {
  poll_user_abort();  // lets pending paints through before the dialog covers the window
  const bool save = mode == kFileRequesterSave;
  // The dialog opens in the folder without its trailing backslash (a save keeps a lone "\").
  const size_t folder_len = std::strlen(folder);
  if (folder_len > (save ? 1u : 0u) && separator(folder[folder_len - 1])) folder[folder_len - 1] = 0;
  copy_text(output_path, name, kBuffer);

  HostFileChoice choice{title ? title : "", folder, name, filter ? filter : "*.*", save ? 1 : 0};
  char chosen[kBuffer];
  int32_t result = -1;
  if (choose_host_file(choice, chosen, sizeof chosen) == 1) {
    // Folder and name: split at the last backslash or colon, searched down to the second character.
    size_t cut = 0;
    for (size_t i = std::strlen(chosen) - 1; i >= 1; --i)
      if (separator(chosen[i]) || chosen[i] == ':') {
        cut = i;
        break;
      }
    if (cut > 0) {
      const size_t keep = chosen[cut] == ':' ? cut + 1 : cut;
      std::memcpy(folder, chosen, keep);
      folder[keep] = 0;
      if (chosen[cut] != ':') append_text(folder, "\\", kBuffer);
      copy_text(name, chosen + cut + 1, kBuffer);
    } else {
      copy_text(name, chosen, kBuffer);
    }
    // Relative to the working folder when the choice lies inside it.
    char work[4096];
    const char* path = chosen;
    if (system_current_folder(work, sizeof work - 1)) {
      append_text(work, "/", sizeof work);
      if (starts_with_folder(chosen, work)) path = chosen + std::strlen(work);
    }
    copy_text(output_path, path, kBuffer);
    result = 1;
  }
  wait_mouse_release();  // the click that closed the dialog must not reach the panel beneath
  return result;
}

int32_t choose_host_file(const HostFileChoice& choice, char* result, size_t result_size) {
  if (!result || result_size == 0) return -1;
  result[0] = 0;
  // The host's dialog opens in the folder as the system spells it: "/" for "\", and without the closing separator
  // the engine keeps on its folders, which a toolkit reads as part of a name (and then opens somewhere else).
  std::string folder = choice.folder ? choice.folder : "";
  for (char& c : folder)
    if (c == '\\') c = '/';
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  HostFileChoice system_choice = choice;
  system_choice.folder = folder.c_str();
  const int answer = host().choose_file(system_choice, result, result_size);
  if (answer == 0) explain_path_too_long(result_size - 1);
  return answer == 1 && result[0] ? 1 : -1;
}

ImageBuffer* load_preview_image(const char* path, int32_t type) {
  switch (type) {
    case kFileTypeTarga: return targa_load_image(path);
    case kFileTypeJpeg: return read_jpeg_image(path);
    case kFileTypeBmp: return bmp_load_image(path);
    case kFileTypeDem: return preview_old_dem(path);
    case kFileTypeD4s: return preview_dl4_dem(path);
    default: return nullptr;
  }
}

ImageBuffer* load_preview_fitted(const char* path, int32_t type, int32_t area_width, int32_t area_height) {
  if (area_width <= 0 || area_height <= 0) return nullptr;
  switch (type) {
    case kFileTypeTarga: return targa_preview_image(path, area_width, area_height);
    case kFileTypeJpeg: return jpeg_preview_image(path, area_width, area_height);
    case kFileTypeBmp: return bmp_preview_image(path, area_width, area_height);
    case kFileTypeDem: return preview_old_dem(path, area_width, area_height);
    case kFileTypeD4s: return preview_dl4_dem(path, area_width, area_height);
    default: return nullptr;
  }
}

void free_preview_image(ImageBuffer* image) { image_free(image); }

ImageBuffer* fit_preview_image(ImageBuffer* image, int32_t cw, int32_t ch) {
  if (!image || image->width <= 0 || image->height <= 0 || cw <= 0 || ch <= 0) return image;
  PreviewBuilder fitted;
  if (!fitted.start(image->width, image->height, cw, ch)) return image;
  const std::vector<int64_t>& columns = fitted.columns();
  std::vector<uint32_t> shown(columns.size());
  for (const int64_t y : fitted.rows()) {
    const uint32_t* row = image->pixels + static_cast<size_t>(y) * static_cast<size_t>(image->width);
    for (size_t i = 0; i < columns.size(); ++i) shown[i] = row[columns[i]];
    fitted.put_row(y, shown.data());
  }
  image_free(image);
  return fitted.take();
}

void file_preview_drop() {
  free_preview_image(file_preview_image);
  file_preview_image = nullptr;
}

ImageBuffer* file_preview_select(const char* folder, const char* name, int32_t area_width, int32_t area_height) {
  file_preview_drop();
  if (!file_preview_enabled || !name || !*name) return nullptr;
  copy_text(file_preview_folder, folder, sizeof file_preview_folder);
  copy_text(file_preview_spec, name, sizeof file_preview_spec);
  const int n = std::snprintf(file_preview_path, sizeof file_preview_path, "%s\\%s", file_preview_folder,
                              file_preview_spec);
  if (n < 0 || static_cast<size_t>(n) >= sizeof file_preview_path) return nullptr;
  const int32_t type = preview_file_type(file_preview_path);
  if (type == 0) return nullptr;
  file_preview_image = load_preview_fitted(file_preview_path, type, area_width, area_height);
  return file_preview_image;
}
