// Thumbnails of landscape files for the file requester: the elevations coloured by a green, brown and grey
// ramp, read without touching the current landscape.
#pragma once

#include <cstdint>

#include "engine/files/image_buffer.h"

// The 256-entry ramp (0x00RRGGBB).
void dem_preview_ramp(uint32_t* ramp);
// Paints width by height row-major samples (row 0 the first grid row) into the image, the last grid row
// at the top.
void dem_preview_image(const int16_t* samples, ImageBuffer* image, int32_t width, int32_t height);
// A new image of an older-format file's elevations, or null (not that format, too short for the grid its header
// claims, unreadable, no memory). With an area (area_width by area_height) the image is the preview fitted into it
// as the file requester fits a picture, and only the samples it shows are kept; without one it has the grid's size.
ImageBuffer* preview_old_dem(const char* path, int32_t area_width = 0, int32_t area_height = 0);
// The same for a current-format file; null also when it has no elevations.
ImageBuffer* preview_dl4_dem(const char* path, int32_t area_width = 0, int32_t area_height = 0);
