// Redrawing the render window from the frame buffers, as the abort poll does periodically. The render window
// sits above the status line, so it is reached through a hook that the engine's start-up sets.
#pragma once

// Redraws the render window's visible part from the frame buffers; null (nothing is redrawn) until set.
extern void (*render_redraw_hook)();
