// A PCX picture's file preview through its own palette, without touching any palette: only the rows and columns
// the fitted preview shows are kept, however large a picture the header claims.
#pragma once

#include <cstdint>

#include "engine/files/image_buffer.h"

// The fewest bytes that a stored row of row_bytes pixels can be coded in: runs of at most 63 pixels in 2 bytes,
// and a last single pixel in 1.
int64_t pcx_least_row_bytes(int32_t row_bytes);
// The preview of the picture fitted into an area of area_width by area_height (grey when the file has no palette
// block), or null when the file cannot be read, is not an 8-bit PCX, is shorter than the smallest coding of the
// picture its header claims, or memory runs out.
ImageBuffer* pcx_preview_image(const char* path, int32_t area_width, int32_t area_height);
