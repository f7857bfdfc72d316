// Draping the 8-bit image over the landscape as ground colours 128..255, and rebuilding the 32-bit image from it.
#pragma once

void image_to_colormap();
void rebuild_rgb_image();
