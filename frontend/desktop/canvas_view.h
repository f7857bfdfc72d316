// A window that shows one engine canvas: 8-bit pixels through the UI palette, or 24-bit pixels as they are.
#pragma once

#include <wx/window.h>

struct Canvas;

class CanvasView : public wxWindow {
 public:
  CanvasView(wxWindow* parent, Canvas* canvas, long style = 0);
  ~CanvasView() override;
  Canvas* canvas() const { return canvas_; }
  // Copies the canvas to the window. When memory to show it cannot be had, the window keeps what it showed and the
  // engine says so once it is idle (once, until the window is shown whole again).
  void ShowRaster(wxDC& dc);
  // Says that memory was short for showing a window, when that waits to be said and the engine is idle.
  static void SayUnshown();
  // The canvas was drawn into: show it at the next paint.
  void RequestShow();
  // The canvas was drawn into while the engine works: show it now, without waiting for the event loop.
  void ShowNow();
  // The engine's call for the window's input: its panel's event callback, which looks at the buttons and the keys.
  // None for a window that takes no input that way.
  virtual void EngineInput() {}
  // The canvas pixel shown at the window's top left corner (pop-ups show their box of a larger canvas).
  void SetOrigin(const wxPoint& origin) { origin_ = origin; }
  wxPoint Origin() const { return origin_; }

 protected:
  Canvas* canvas_;
  bool drawn_ = false;
  wxPoint origin_{0, 0};  // the engine has drawn the canvas once through the paint path

 private:
  // Shows the w by h pixels of the canvas at x, y; false when memory to show them cannot be had.
  bool ShowBand(wxDC& dc, int x, int y, int w, int h);
  bool memory_said_ = false;  // the last showing failed for want of memory, and that was said
};
