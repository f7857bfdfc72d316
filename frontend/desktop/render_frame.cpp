// The render window on the toolkit: its menus, keys, buttons, scroll bars and closing, handed to the engine.
#include "frontend/desktop/render_frame.h"
#include "frontend/desktop/icons.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <wx/dcclient.h>
#include <wx/menu.h>

#include "engine/host/canvas.h"
#include "engine/raster/render_window.h"
#include "engine/ui/panel_record.h"
#include "engine/ui/screen.h"
#include "engine/ui/status.h"
#include "frontend/desktop/desktop_host.h"
#include "frontend/desktop/desktop_state.h"
#include "frontend/desktop/panel_frames.h"
#include "frontend/desktop/main_frame.h"
#include "frontend/desktop/select_frame.h"
#include "frontend/desktop/tool_window.h"
#include "frontend/logic/desktop_rules.h"

wxBEGIN_EVENT_TABLE(RenderCanvas, CanvasView)
  EVT_PAINT(RenderCanvas::OnPaint)
  EVT_MOUSE_EVENTS(RenderCanvas::OnMouse)
  EVT_KEY_DOWN(RenderCanvas::OnKeyDown)
  EVT_CHAR(RenderCanvas::OnChar)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(RenderFrame, wxFrame)
  EVT_CLOSE(RenderFrame::OnClose)
  EVT_MENU(wxID_ANY, RenderFrame::OnMenu)
  EVT_MENU_OPEN(RenderFrame::OnMenuOpen)
  EVT_SIZE(RenderFrame::OnSize)
wxEND_EVENT_TABLE()

namespace {
// Menu ids: 1 close, 10 to 15 the pan items (as the engine numbers them).
constexpr int kCloseItem = 1;
constexpr int kFirstPanItem = 10, kLastPanItem = 15;

void message(int32_t what, int32_t a = 0, int32_t b = 0) {
  if (render_frame) {
    render_frame->Message(what, a, b);
    return;
  }
  EngineCall call;
  render_window_message(what, a, b);
}

// Whether the engine asks for the menu bar of that name ("RENDER_EXIT" when it names none).
bool menu_is(const char* name) { return std::strcmp(render_menu ? render_menu : "RENDER_EXIT", name) == 0; }

// The engine's scroll message code of a scroll bar event: 0 line back, 1 line on, 2 page back, 3 page on, 4 the
// thumb at a position; -1 for events that only follow one of these.
int32_t scroll_code(const wxScrollEvent& event, int32_t* position) {
  const wxEventType t = event.GetEventType();
  *position = event.GetPosition();
  if (t == wxEVT_SCROLL_LINEUP) return 0;
  if (t == wxEVT_SCROLL_LINEDOWN) return 1;
  if (t == wxEVT_SCROLL_PAGEUP) return 2;
  if (t == wxEVT_SCROLL_PAGEDOWN) return 3;
  if (t == wxEVT_SCROLL_THUMBTRACK || t == wxEVT_SCROLL_THUMBRELEASE) return 4;
  if (t == wxEVT_SCROLL_TOP) {
    *position = 0;
    return 4;
  }
  if (t == wxEVT_SCROLL_BOTTOM) {
    *position = 1 << 20;  // the engine keeps the view inside the picture
    return 4;
  }
  return -1;
}
}  // namespace

RenderCanvas::RenderCanvas(wxWindow* parent, Canvas* canvas) : CanvasView(parent, canvas) {
  SetBackgroundColour(*wxBLACK);
}

void RenderCanvas::ShowRows() {
  // Rows the engine draws for a paint under way are shown by that paint.
  if (painting_) return;
  show_rows_ = true;
  Refresh(false);
}

void RenderCanvas::EnginePaint() {
  engine_paint_ = true;
  // While the engine draws the picture for a paint, that paint shows it: another would only draw it again.
  if (!painting_) Refresh(false);
}

void RenderCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // A paint the window system asks for lets the engine draw the picture again (or note it for later while a
  // render runs); rows the engine drew itself are only shown.
  if (engine_paint_ || !show_rows_) {
    painting_ = true;
    {
      EngineCall call;  // painting changes no bar, and the window is not resized while it paints
      render_window_message(kRenderPaint, 0, 0);
      // What the engine drew is shown below, by this paint: were the canvas left marked as changed (or its rows
      // asked to be shown), the end of the engine call would ask for a paint that draws it again, and so on without
      // end.
      if (canvas_) canvas_->needs_repaint = 0;
    }
    painting_ = false;
  }
  engine_paint_ = false;
  show_rows_ = false;
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  ShowRaster(dc);
}

void RenderCanvas::OnMouse(wxMouseEvent& event) {
  if (event.LeftUp()) message(kRenderLeftUp);
  if (event.RightUp()) message(kRenderRightUp);
  if (event.LeftDown()) SetFocus();
}

void RenderCanvas::OnKeyDown(wxKeyEvent& event) {
  int32_t code = engine_code_of_key(event.GetKeyCode());
  if (code == 0) {
    event.Skip();
    return;
  }
  message(kRenderKeyDown, code);
}

void RenderCanvas::OnChar(wxKeyEvent& event) {
  if (event.GetUnicodeKey() == ' ') {
    message(kRenderChar, ' ');
    return;
  }
  event.Skip();
}

RenderFrame::RenderFrame(Canvas* canvas)
    : wxFrame(nullptr, wxID_ANY, "Empty View", wxPoint(50, 50), wxSize(320, 200),
              wxDEFAULT_FRAME_STYLE | wxNO_FULL_REPAINT_ON_RESIZE) {
  auto* bar = new wxMenuBar;
  // "Close!" is an item of the menu bar itself, which the toolkit's menu bar cannot hold: it is a menu without
  // items, and its opening is taken as the click on the item.
  m_closeMenu = new wxMenu;
  bar->Append(m_closeMenu, "&Close!");
  m_panMenu = new wxMenu;
  m_panMenu->Append(10, "Top Left\tInsert");
  m_panMenu->Append(11, "Bottom Left\tDelete");
  m_panMenu->Append(12, "Top Right\tHome");
  m_panMenu->Append(13, "Bottom Right\tEnd");
  m_panMenu->Append(14, "Center\tKP_Divide");
  m_panMenu->AppendSeparator();
  m_panMenu->Append(15, "Scale\tKP_Multiply");
  bar->Append(m_panMenu, "&Pan");
  SetMenuBar(bar);
  SetIcons(program_icon_bundle());  // the program's own icon, as its other main windows
  m_canvas = new RenderCanvas(this, canvas);
  // Esc while the engine works at anything but this window's own render (erosion, a path, an export) goes where Esc
  // typed into any other window of the program goes then: it asks the job to stop and reaches the engine's key
  // queue, where a field or a list open in a panel takes it as its own. Every other key, and Esc while the engine
  // is idle or renders (which stops the render), the window takes itself.
  Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE && engine_in_use() && !rendering_active) {
      frame_char_hook(e, {});
      return;
    }
    e.Skip();
  });
  // The bars are as wide as the engine counts them, so the picture beside them is the size it computes.
  m_vbar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxSize(kRenderScrollBar, 50), wxSB_VERTICAL);
  m_hbar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxSize(50, kRenderScrollBar), wxSB_HORIZONTAL);
  m_vbar->Hide();
  m_hbar->Hide();
  for (const auto& t : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                        wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                        wxEVT_SCROLL_THUMBRELEASE}) {
    m_vbar->Bind(t, &RenderFrame::OnScroll, this);
    m_hbar->Bind(t, &RenderFrame::OnScroll, this);
  }
}

void RenderFrame::Message(int32_t what, int32_t a, int32_t b) {
  {
    EngineCall call;
    render_window_message(what, a, b);
  }
  SyncBars();
}

void RenderFrame::OnScroll(wxScrollEvent& event) {
  int32_t position = 0;
  const int32_t code = scroll_code(event, &position);
  if (code < 0) return;
  Message(event.GetEventObject() == m_vbar ? kRenderVScroll : kRenderHScroll, code, position);
}

void RenderFrame::SyncBars() {
  const wxSize client = GetClientSize();
  const bool v = render_vscroll_steps > 0, h = render_hscroll_steps > 0;
  const int bar = kRenderScrollBar;
  const int w = std::max(client.x - (v ? bar : 0), 1), ht = std::max(client.y - (h ? bar : 0), 1);
  m_canvas->SetSize(0, 0, w, ht);
  // Positions 0 to the step count; the thumb is as long as the steps the window shows.
  if (v) {
    const int thumb = std::max(ht / 50, 1);
    m_vbar->SetScrollbar(std::min(render_vscroll_pos, render_vscroll_steps), thumb,
                         render_vscroll_steps + thumb, thumb);
    m_vbar->SetSize(client.x - bar, 0, bar, ht);
  }
  if (h) {
    const int thumb = std::max(w / 50, 1);
    m_hbar->SetScrollbar(std::min(render_hscroll_pos, render_hscroll_steps), thumb,
                         render_hscroll_steps + thumb, thumb);
    m_hbar->SetSize(0, client.y - bar, w, bar);
  }
  m_vbar->Show(v);
  m_hbar->Show(h);
}

RenderFrame::~RenderFrame() {
  if (render_frame == this) render_frame = nullptr;
  if (!m_panMenu->GetMenuBar()) delete m_panMenu;  // taken off the bar: the bar does not delete it
}

void RenderFrame::UpdateMenu() {
  wxMenuBar* bar = GetMenuBar();
  if (!bar) return;
  // "RENDERING" holds only the note on stopping, "SMALL_MENU" only "Close!", "RENDER_EXIT" also the "Pan" menu.
  const bool rendering = menu_is("RENDERING");
  const wxString first = rendering ? "Press right mouse button to abort rendering" : "&Close!";
  if (bar->GetMenuLabel(0) != first) bar->SetMenuLabel(0, first);
  const bool pan = !rendering && !menu_is("SMALL_MENU");
  if (pan && bar->GetMenuCount() == 1) bar->Append(m_panMenu, "&Pan");
  if (!pan && bar->GetMenuCount() == 2) bar->Remove(1);
}

void RenderFrame::FitToCanvas() {
  Canvas* c = m_canvas->canvas();
  if (!c) return;
  sizing_ = true;
  wanted_client_ = wxSize(c->width, c->height);
  SetClientSize(wanted_client_);
  // A window the user has not moved since its first place takes the first place again for its new size: the
  // first picture may come at another size than the window first had.
  if (placed_ && GetPosition() == placed_at_) {
    PlaceFirst();
  } else {
    keep_window_on_screen(this);
  }
  sizing_ = false;
  SyncBars();
}

void RenderFrame::PlaceFirst() {
  if (!main_frame) return;
  placed_ = true;
  const wxPoint origin = main_frame->ClientToScreen(wxPoint(0, 0));
  const wxSize client = main_frame->GetClientSize();
  int32_t right_edge = main_frame->GetRect().GetRight() + 1;
  int32_t tool_left = INT32_MAX;
  if (select_frame && select_frame->IsShown()) {
    right_edge = std::max(right_edge, select_frame->GetRect().GetRight() + 1);
    tool_left = select_frame->GetRect().GetLeft();
  }
  const WindowRect screen = screen_area();
  // The size the window takes once its client area has the picture's size: before it is first shown, the toolkit
  // may still report the size it had before.
  const wxSize outer = GetSize() - GetClientSize() + wanted_client_;
  const WindowPoint p = render_window_place({origin.x, origin.y, client.x, client.y}, tool_left, right_edge, outer.x,
                                            outer.y, screen);
  Move(p.x, p.y);
  placed_at_ = wxPoint(p.x, p.y);
}

void RenderFrame::EngineEvent(const char* what) {
  const std::string w = what;
  if (w == "fit show") {
    FitToCanvas();
    if (!placed_) PlaceFirst();
    UpdateMenu();
    if (!IsShown()) Show();
    Raise();
    m_canvas->ShowRows();
  } else if (w == "hide") {
    Hide();
  } else if (w == "release" || w == "redraw" || w == "refresh" || w == "busy on" || w == "busy off" ||
             w == "close" || w == "fit") {
    UpdateMenu();
    SyncBars();
    m_canvas->ShowRows();
  }
}

void RenderFrame::ShowImage() {
  if (IsShown()) m_canvas->ShowRows();
}

void RenderFrame::OnClose(wxCloseEvent& event) {
  if (!event.CanVeto() || quit_requested) {
    event.Skip();
    return;
  }
  // Closing stops a render, or hides the window; it is never destroyed this way.
  message(kRenderClose);
  event.Veto();
}

void RenderFrame::OnMenu(wxCommandEvent& event) { message(kRenderCommand, event.GetId()); }

void RenderFrame::OnMenuOpen(wxMenuEvent& event) {
  if (event.GetMenu() == m_closeMenu) {
    // The click on the note shown during a render stops the render at once, as Esc does: the render's own message
    // pump runs no deferred call, so the item is sent now (the engine only notes the stop while it renders).
    if (menu_is("RENDERING")) {
      message(kRenderCommand, kCloseItem);
      return;
    }
    // The click on "Close!". The item is sent once the toolkit has finished opening the empty menu, which closing
    // the window then takes down.
    CallAfter([] { message(kRenderCommand, kCloseItem); });
    return;
  }
  if (event.GetMenu() == m_panMenu) {
    const bool pan = render_pan_menu_enabled() != 0;
    for (int id = kFirstPanItem; id <= kLastPanItem; ++id) m_panMenu->Enable(id, pan);
  }
  event.Skip();
}

void RenderFrame::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (sizing_ || !IsShown() || IsIconized()) return;
  const wxSize c = GetClientSize();
  if (c == wanted_client_) {  // the size the engine asked for, arriving late
    SyncBars();
    return;
  }
  Canvas* canvas = m_canvas->canvas();
  if (canvas && (canvas->width != c.x || canvas->height != c.y)) {
    wanted_client_ = c;
    // The engine is told the client area beside the bars it shows now, and sets the bars for the new size.
    Message(kRenderSize, c.x - (render_vscroll_steps > 0 ? kRenderScrollBar : 0),
            c.y - (render_hscroll_steps > 0 ? kRenderScrollBar : 0));
    m_canvas->Refresh(false);
  } else {
    SyncBars();
  }
}
