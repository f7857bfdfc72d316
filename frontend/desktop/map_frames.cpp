// The map and preview windows: the engine's start-up at the first map paint, painting, pointer and 'T'.
#include "frontend/desktop/map_frames.h"
#include "frontend/desktop/icons.h"

#include <wx/dcclient.h>

#include "engine/host/host.h"
#include "engine/commands/command_dispatch.h"
#include "engine/core/command_ids.h"
#include "engine/panels/panel_events.h"
#include "engine/panels/preview_panel.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/panel_ops.h"
#include "engine/panels/topo_panel.h"
#include "frontend/desktop/desktop_host.h"
#include "frontend/desktop/desktop_state.h"
#include "frontend/desktop/main_frame.h"
#include "frontend/desktop/panel_frames.h"
#include "frontend/desktop/tool_window.h"
#include "frontend/desktop/window_input.h"

// Connects two fixed-size windows to the canvases the engine draws. Painting shows a canvas's
// raster, after the engine has been asked to draw it once; mouse events go to the shared window
// input, and keys to the main frame's key functions together with the panel record they belong to.
// The map must paint first: its first paint clears topo_first_paint and starts the engine, and
// until then the preview shows its raster without asking for a drawing.
wxBEGIN_EVENT_TABLE(TopoCanvas, CanvasView)
  EVT_PAINT(TopoCanvas::OnPaint)
  EVT_MOUSE_EVENTS(TopoCanvas::OnMouse)
  EVT_KEY_DOWN(TopoCanvas::OnKeyDown)
  EVT_KEY_UP(TopoCanvas::OnKeyUp)
  EVT_CHAR(TopoCanvas::OnChar)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(PreviewCanvas, CanvasView)
  EVT_PAINT(PreviewCanvas::OnPaint)
  EVT_MOUSE_EVENTS(PreviewCanvas::OnMouse)
  EVT_CHAR(PreviewCanvas::OnChar)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(TopoFrame, wxFrame)
  EVT_ACTIVATE(TopoFrame::OnActivate)
  EVT_CLOSE(TopoFrame::OnClose)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(PreviewFrame, wxFrame)
  EVT_ACTIVATE(PreviewFrame::OnActivate)
  EVT_CLOSE(PreviewFrame::OnClose)
wxEND_EVENT_TABLE()

void map_window_focused() {
  MainFrame::SyncSelectTools(nullptr);
  // TogglePanel hides the panel whose frame is last_panel_frame. With null here, the panel's tool
  // brings its window to the front instead.
  last_panel_frame = nullptr;
}

TopoCanvas::TopoCanvas(wxWindow* parent, Canvas* canvas) : CanvasView(parent, canvas) {}

void TopoCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (topo_first_paint) {
    // The engine's start-up (the command line, the start-up script and landscape) runs once, right after this
    // first paint has shown the map: a long start-up script then runs with the windows drawn.
    topo_first_paint = 0;
    // Set here too, so that another paint before the timer fires does not enter the engine through
    // the redraw below.
    drawn_ = true;
    startup_timer_.SetOwner(this);
    // The timer's event comes from the event loop, so the engine starts after OnPaint has returned
    // and its paint DC is gone.
    Bind(wxEVT_TIMER, [](wxTimerEvent&) {
      EngineCall call;
      engine_command(kCmdStartup, 0, 0, topo_panel);
    });
    startup_timer_.StartOnce(1);
  } else if (!drawn_) {
    drawn_ = true;
    EngineCall call;
    main_panels_redraw();
  }
  ShowRaster(dc);
}

void TopoCanvas::OnMouse(wxMouseEvent& event) {
  // A click in a window that is already active brings no activation event, so the press itself
  // gives the canvas the keys and releases the panel tools.
  if (event.LeftDown()) {
    SetFocus();
    map_window_focused();
  }
  window_mouse_event(this, event);
}

void TopoCanvas::EngineInput() {
  if (topo_panel) topo_panel_event(topo_panel);
}

void TopoCanvas::OnKeyDown(wxKeyEvent& event) {
  // Handling the key without Skip keeps it from also arriving in OnChar. While the engine is busy
  // it is skipped, and frame_char then queues it as a character.
  if (!event.AltDown() && event.GetKeyCode() == 'T' && current_panel_id() == kCmdPanelPlacement && !engine_in_use()) {
    send_engine_command(kCmdTopoKeyPressed, nullptr);
    return;
  }
  event.Skip();
}

void TopoCanvas::OnKeyUp(wxKeyEvent& event) {
  if (!event.AltDown() && event.GetKeyCode() == 'T' && current_panel_id() == kCmdPanelPlacement && !engine_in_use()) {
    send_engine_command(kCmdTopoKeyReleased, nullptr);
    return;
  }
  event.Skip();
}

void TopoCanvas::OnChar(wxKeyEvent& event) { frame_char(event, {topo_panel, false}); }

PreviewCanvas::PreviewCanvas(wxWindow* parent, Canvas* canvas) : CanvasView(parent, canvas) {}

void PreviewCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // Before the map's first paint drawn_ stays false, so a later paint of the preview still asks
  // for the drawing.
  if (!drawn_ && !topo_first_paint) {
    drawn_ = true;
    EngineCall call;
    preview_panel_redraw();
  }
  ShowRaster(dc);
}

void PreviewCanvas::OnMouse(wxMouseEvent& event) {
  if (event.LeftDown()) {
    SetFocus();
    map_window_focused();
  }
  window_mouse_event(this, event);
}

void PreviewCanvas::EngineInput() { panel_event_reporting_memory(&preview_panel_record); }

void PreviewCanvas::OnChar(wxKeyEvent& event) { frame_char(event, {&preview_panel_record, false}); }

namespace {
template <typename Frame, typename View>
void build_map_frame(Frame* frame, MainCanvas which, const wxSize& client) {
  // The outer size is read after the client size is set, then serves as both minimum and maximum,
  // so the user cannot resize the window.
  Canvas* canvas = desktop_host().main_canvas(which);
  frame->m_canvas = new View(frame, canvas);
  frame->SetClientSize(client);
  const wxSize outer = frame->GetSize();
  frame->SetSizeHints(outer, outer);
}
}  // namespace

TopoFrame::TopoFrame(wxWindow* parent, const wxString& title, const wxSize& client)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, kToolWindowStyle) {
  build_map_frame<TopoFrame, TopoCanvas>(this, kCanvasTopo, client);
  SetIcons(program_icon_bundle());
  // topo_panel is read at each key, not when the frame is built, so the hook follows a record set
  // later.
  Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) { frame_char_hook(e, {topo_panel, false}); });
}
// Menu code tests this pointer before raising the window, so it must not outlive the frame.
TopoFrame::~TopoFrame() { topo_frame = nullptr; }

void TopoFrame::OnActivate(wxActivateEvent& event) {
  // Losing activation changes nothing; otherwise leaving the map for a panel could release that
  // panel's tool.
  if (event.GetActive()) map_window_focused();
  event.Skip();
}

// The map and the preview live as long as the program: a close request is refused (the engine draws into them).
void TopoFrame::OnClose(wxCloseEvent& event) {
  if (event.CanVeto()) {
    event.Veto();
    return;
  }
  // A close that cannot be vetoed, such as Close(true), goes on to the toolkit's own handler,
  // which destroys the window.
  event.Skip();
}

void PreviewFrame::OnClose(wxCloseEvent& event) {
  if (event.CanVeto()) {
    event.Veto();
    return;
  }
  event.Skip();
}

PreviewFrame::PreviewFrame(wxWindow* parent, const wxString& title, const wxSize& client)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, kToolWindowStyle) {
  build_map_frame<PreviewFrame, PreviewCanvas>(this, kCanvasPreview, client);
  Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) { frame_char_hook(e, {&preview_panel_record, false}); });
}
PreviewFrame::~PreviewFrame() { preview_frame = nullptr; }

void PreviewFrame::OnActivate(wxActivateEvent& event) {
  if (event.GetActive()) map_window_focused();
  event.Skip();
}
