// The engine work the script runner does around one frame: preparing, rendering, showing and writing it.
#pragma once

#include <cstdint>

// Brings derived data up to date for a full-detail frame; 1, -1 when the user stopped a pass, 0 (kRenderFailed) when
// memory ran out (a message said so).
int32_t script_frame_prepare();
// Renders frame number frame of count with background and foreground images; 1 when complete, 0 (kRenderFailed)
// when memory ran out (a message said so), -1 when stopped.
int32_t script_frame_render(int32_t frame, int32_t count);
// Shows the finished frame on the preview panel. Memory that runs out for it leaves the preview as it was (saying so
// at the windows only): the frame is still there to be written.
void script_frame_show();
// Writes the frame buffers as frame number frame to the output kind; 1 when written. A single file (frame-sequence
// file, FLC, movie) with an empty name is not written, without a message: its caller has said that it needs a name.
int32_t script_frame_write(int32_t kind, const char* base_name, int32_t frame);
// Status line text while frames are saved.
void script_frame_status(const char* text);
