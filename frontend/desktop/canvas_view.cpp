// Showing engine canvases in windows, and the table that finds a canvas's window.
#include "frontend/desktop/canvas_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "engine/host/canvas.h"
#include "engine/host/memory_give_back.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/screen.h"
#include "frontend/desktop/desktop_host.h"
#include "frontend/desktop/desktop_state.h"
#include "frontend/desktop/render_frame.h"

namespace {

// A canvas is shown in bands of this many rows: what the toolkit takes to show one is small beside the whole window,
// so a window can still be shown when memory is short.
constexpr int kBandRows = 32;

// Whether the toolkit can have the memory it takes to make a bitmap of w by h pixels and draw it: the bitmap's pixel
// rows (three bytes a pixel, each row a whole number of four-byte words) and the drawing surface made from them (four
// bytes a pixel). The toolkit takes both without looking whether it got them, and goes on to write into what it did
// not get; so they are asked for here first, together, and given back at once for the toolkit to take. When they
// cannot be had, what the program keeps for speed is given back and they are asked for once more.
bool toolkit_has_room(int w, int h) {
  const size_t rows = (static_cast<size_t>(w) * 3 + 3) / 4 * 4 * static_cast<size_t>(h);
  const size_t surface = static_cast<size_t>(w) * 4 * static_cast<size_t>(h);
  for (bool retry = false;; retry = true) {
    void* a = std::malloc(rows);
    void* b = a ? std::malloc(surface) : nullptr;
    std::free(a);
    std::free(b);
    if (a && b) return true;
    if (retry || !give_back_kept_memory()) return false;
  }
}

// What memory was short for: "showing <what>", to be said once the engine is idle; empty when nothing waits.
char unshown[96] = "";

void say_unshown() {
  if (!unshown[0] || engine_in_use()) return;  // once idle again the engine's end of call says it
  char doing[sizeof unshown];
  std::snprintf(doing, sizeof doing, "%s", unshown);
  unshown[0] = 0;
  EngineCall call;
  report_out_of_memory(doing);
}

}  // namespace

CanvasView::CanvasView(wxWindow* parent, Canvas* canvas, long style)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition,
               canvas ? wxSize(canvas->width, canvas->height) : wxDefaultSize,
               style | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE, "panel"),
      canvas_(canvas) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (canvas_) desktop_host().bind_view(canvas_, this);
}

CanvasView::~CanvasView() {
  if (canvas_) desktop_host().unbind_view(canvas_, this);
}

void CanvasView::RequestShow() { Refresh(false); }

void CanvasView::ShowNow() {
  Refresh(false);
  // Paints the window at once (its paint handler shows the raster); nothing else of the event queue runs.
  if (IsShownOnScreen()) Update();
}

bool CanvasView::ShowBand(wxDC& dc, int x, int y, int w, int h) {
  wxImage image(w, h, false);
  if (!image.IsOk() && give_back_kept_memory()) image.Create(w, h, false);
  if (!image.IsOk()) return false;
  unsigned char* out = image.GetData();
  const size_t stride = static_cast<size_t>(canvas_->width);
  for (int r = 0; r < h; ++r) {
    const size_t from = static_cast<size_t>(y + r) * stride + static_cast<size_t>(x);
    if (canvas_->depth == 24) {
      const uint32_t* row = canvas_->rgb.data() + from;
      for (const uint32_t* v = row; v != row + w; ++v, out += 3) {
        out[0] = static_cast<unsigned char>(*v >> 16);
        out[1] = static_cast<unsigned char>(*v >> 8);
        out[2] = static_cast<unsigned char>(*v);
      }
    } else {
      const uint8_t* row = canvas_->pixels.data() + from;
      for (const uint8_t* p = row; p != row + w; ++p, out += 3) {
        const uint8_t* e = ui_palette[*p];
        out[0] = e[0];
        out[1] = e[1];
        out[2] = e[2];
      }
    }
  }
  if (!toolkit_has_room(w, h)) return false;
  const wxBitmap bitmap(image);
  if (!bitmap.IsOk()) return false;
  dc.DrawBitmap(bitmap, x - origin_.x, y - origin_.y);
  return true;
}

void CanvasView::ShowRaster(wxDC& dc) {
  if (!canvas_ || canvas_->width <= 0 || canvas_->height <= 0) return;
  const int w = canvas_->width, h = canvas_->height;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if ((canvas_->depth == 24 ? canvas_->rgb.size() : canvas_->pixels.size()) < n) return;  // no raster to show
  // The part of the canvas the window shows, band by band.
  const wxSize client = GetClientSize();
  const int x = std::clamp(origin_.x, 0, w), y = std::clamp(origin_.y, 0, h);
  const int shown_w = std::min(w - x, client.x), shown_h = std::min(h - y, client.y);
  bool shown = true;
  for (int top = 0; shown && top < shown_h; top += kBandRows)
    shown = ShowBand(dc, x, y + top, shown_w, std::min(kBandRows, shown_h - top));
  // Shown or not, the canvas is not asked to be shown again at once: memory that ran out leaves the window with what
  // it showed, and the canvas is shown again when it is next asked for.
  canvas_->needs_repaint = 0;
  if (shown) {
    memory_said_ = false;
    return;
  }
  // Said once, when the engine is idle (not from inside a paint), until the window is shown whole again.
  if (memory_said_) return;
  memory_said_ = true;
  const bool picture = render_frame && this == render_frame->View();
  std::snprintf(unshown, sizeof unshown, picture ? "showing the picture" : "showing the %s window",
                canvas_->name.c_str());
  if (wxTheApp) wxTheApp->CallAfter([] { say_unshown(); });
}

void CanvasView::SayUnshown() { say_unshown(); }
