// The main frame's menus, status bar and key table, and the engine commands they send.
#include "frontend/desktop/main_frame.h"
#include "frontend/desktop/icons.h"

#include <vector>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>

#include "engine/app/menu_table.h"
#include "engine/commands/command_dispatch.h"
#include "engine/core/command_ids.h"
#include "engine/panels/control_panels.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/pointer.h"
#include "engine/ui/screen.h"
#include "engine/ui/status.h"
#include "frontend/desktop/desktop_host.h"
#include "frontend/desktop/desktop_state.h"
#include "frontend/desktop/event_modifiers.h"
#include "frontend/desktop/map_frames.h"
#include "frontend/desktop/outside_programs.h"
#include "frontend/desktop/panel_frames.h"
#include "frontend/desktop/render_frame.h"
#include "frontend/desktop/select_frame.h"
#include "frontend/desktop/window_input.h"
#include "frontend/logic/key_codes.h"
#include "frontend/logic/menu_items.h"

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
  EVT_MENU(wxID_ANY, MainFrame::OnMenu)
  EVT_CLOSE(MainFrame::OnClose)
  EVT_IDLE(MainFrame::OnIdle)
wxEND_EVENT_TABLE()

MainFrame* main_frame = nullptr;
SelectFrame* select_frame = nullptr;
TopoFrame* topo_frame = nullptr;
PreviewFrame* preview_frame = nullptr;
PanelFrame* last_panel_frame = nullptr;
RenderFrame* render_frame = nullptr;
int32_t topo_first_paint = 1;
int32_t engine_calls = 0;
bool quit_requested = false;

bool engine_in_use() { return engine_busy != 0 || engine_calls > 0; }

namespace {
// Builds the menu of the rows from index i on at this depth; returns the index after them.
int32_t fill_menu(wxMenu* menu, const MenuItemRow* rows, int32_t count, int32_t i, int32_t depth) {
  while (i < count && rows[i].depth >= depth) {
    const MenuItemRow& r = rows[i];
    if (r.depth > depth) {  // rows of a submenu already consumed
      ++i;
      continue;
    }
    if (!r.label) {
      menu->AppendSeparator();
      ++i;
    } else if (r.submenu) {
      auto* sub = new wxMenu;
      const int32_t next = fill_menu(sub, rows, count, i + 1, depth + 1);
      menu->Append(r.id, wxString::FromUTF8(r.label), sub, wxString::FromUTF8(r.help));
      i = next;
    } else {
      menu->Append(r.id, wxString::FromUTF8(r.label), wxString::FromUTF8(r.help));
      ++i;
    }
  }
  return i;
}

SpecialKey special_of(int code) {
  switch (code) {
    case WXK_ESCAPE: return kSpecialEscape;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return kSpecialEnter;
    case WXK_BACK: return kSpecialBack;
    case WXK_TAB: return kSpecialTab;
    case WXK_UP:
    case WXK_NUMPAD_UP: return kSpecialUp;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return kSpecialDown;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return kSpecialLeft;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return kSpecialRight;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return kSpecialHome;
    case WXK_END:
    case WXK_NUMPAD_END: return kSpecialEnd;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return kSpecialPageUp;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return kSpecialPageDown;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT: return kSpecialInsert;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return kSpecialDelete;
    case WXK_NUMPAD_MULTIPLY: return kSpecialPadStar;
    case WXK_NUMPAD_DIVIDE: return kSpecialPadSlash;
    case WXK_NUMPAD_ADD: return kSpecialPadPlus;
    case WXK_NUMPAD_SUBTRACT: return kSpecialPadMinus;
    default: break;
  }
  if (code >= WXK_F1 && code <= WXK_F10) return static_cast<SpecialKey>(kSpecialF1 + (code - WXK_F1));
  return kSpecialNone;
}

// The InputRecord::Modifier keys held as the key was typed.
int32_t modifiers_of(const wxKeyEvent& event) {
  return (event.ShiftDown() ? InputRecord::kShift : 0) | (event.ControlDown() ? InputRecord::kControl : 0);
}

void run_frame_action(const FrameKeyAction& a) {
  if (a.command == 0) return;
  PanelRecord* record = a.camera ? control_panel(kPanelCamera) : nullptr;
  if (a.camera && !record) return;
  send_engine_command(a.command, record);
}

// A key pressed while the engine is idle reaches the panel of its window the way the engine takes keys: queued,
// then the panel's event callback is called once and its poll takes the key (a pop-up's Esc or Enter, F10 in a
// panel). A key the panel leaves is dropped, not kept for a later poll.
bool deliver_idle_key(PanelRecord* record, int32_t code, int32_t modifiers) {
  if (!record || !record->event || code == 0) return false;
  EngineCall call;
  desktop_host().call_begins(static_cast<Canvas*>(record->canvas));
  desktop_host().push_key(code, modifiers);
  panel_event_reporting_memory(record);
  desktop_host().clear_keys();
  return true;
}

// A key while the engine is idle, as its frame action (from the main frame's key table) and its engine key code:
// the action runs unless the key was pressed in a pop-up, else the key reaches the place's panel, else the event
// is skipped.
void take_idle_key(wxKeyEvent& event, KeyPlace place, const FrameKeyAction& action, int32_t code) {
  if (!place.popup && action.consumed) {
    run_frame_action(action);
    return;
  }
  if (deliver_idle_key(place.record, code, modifiers_of(event))) return;
  event.Skip();
}
}  // namespace

int32_t engine_code_of_key(int key_code) { return special_key_code(special_of(key_code)); }

void send_engine_command(uint32_t command, PanelRecord* record) {
  if (engine_in_use() || !topo_panel) return;
  EngineCall call;
  // The command is handled with Shift and Ctrl as they were held at the click or the key that started it, however
  // much later the program gets to it.
  int32_t modifiers = 0;
  if (current_event_modifiers(&modifiers)) desktop_host().command_made_with(modifiers);
  if (!record) {
    release_dc();
    acquire_dc(topo_canvas());
    release_dc();
    record = topo_panel;
  }
  engine_command(command, 0, 0, record);
  release_dc();
}

void request_quit() {
  quit_requested = true;
  if (engine_in_use()) {
    // Whatever runs stops at its next poll, and every loop that waits for the user ends as the user's own stop;
    // the program closes when the engine is idle again.
    program_closing = 1;
    user_abort = 1;
    render_abort = 1;
    return;
  }
  if (main_frame) main_frame->Close(true);
}

void engine_call_started() {
  // Keys typed while the engine was busy and not taken by it are not meant for what the user starts now.
  desktop_host().clear_keys();
  // Likewise a stop asked for then (Esc in an open list or a field, the render window's right button or Close!
  // during a job other than its render) and taken by nothing, or taken by the job it stopped: it would stop the next
  // long operation at once. A quit keeps its stop.
  if (!quit_requested) {
    user_abort = 0;
    render_abort = 0;
  }
  desktop_host().call_begins(nullptr);
}

void engine_idle_again() {
  if (engine_in_use()) return;
  // The engine shows the busy pointer for long work and does not always take it back (its start-up leaves it on):
  // idle, the program waits for the user and shows the arrow, until work that is long shows the busy pointer anew.
  if (cursor_kind == 2) cursor_arrow();
  // What the engine drew last, after its last change of window, is shown too.
  desktop_host().show_canvases();
  CanvasView::SayUnshown();
  PopupFrame::DestroyClosed();
  if (quit_requested && main_frame) {
    main_frame->Close(true);
    return;
  }
  // The presses and releases the windows recorded while the engine worked and that it did not take: each reaches
  // the window it was made in, in order.
  deliver_recorded_input();
}

void frame_char_hook(wxKeyEvent& event, KeyPlace place) {
  const int code = event.GetKeyCode();
  if (event.AltDown() && (code == 'X' || code == 'x')) {
    request_quit();
    return;
  }
  const SpecialKey special = special_of(code);
  if (engine_in_use()) {
    // The engine is busy: keys go to its key queue instead of starting commands; Esc also asks it to stop.
    if (special == kSpecialEscape) user_abort = 1;
    if (special != kSpecialNone) {
      desktop_host().push_key(special_key_code(special), modifiers_of(event));
      return;
    }
    event.Skip();  // a character: it reaches the queue as a typed character
    return;
  }
  // kSpecialNone has key code 0, which reaches no panel.
  take_idle_key(event, place, frame_special_key(special), special_key_code(special));
}

void frame_char(wxKeyEvent& event, KeyPlace place) {
  const int ch = static_cast<int>(event.GetUnicodeKey());
  if (ch == WXK_NONE || ch <= 0) {
    event.Skip();
    return;
  }
  if (engine_in_use()) {
    desktop_host().push_key(character_key_code(ch), modifiers_of(event));
    return;
  }
  if (event.ControlDown() || event.AltDown()) {
    event.Skip();
    return;
  }
  take_idle_key(event, place, frame_character(ch), character_key_code(ch));
}

MainFrame::MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                     long style)
    : wxFrame(parent, id, title, pos, size, style | wxNO_FULL_REPAINT_ON_RESIZE) {
  SetIcons(program_icon_bundle());
  auto* bar = new wxMenuBar;
  for (const MenuTable& t : menu_tables) {
    auto* menu = new wxMenu;
    fill_menu(menu, t.rows, t.count, 0, 0);
    bar->Append(menu, wxString::FromUTF8(t.title));
  }
  SetMenuBar(bar);
  CreateStatusBar(2, wxSTB_SIZEGRIP, 0);
  Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) { frame_char_hook(e, {}); });
  SetStatusText("Dalvenor 4.2.4", 1);
  auto* background = new wxPanel(this, wxID_ANY);
  background->SetBackgroundColour(wxColour(128, 128, 128));
  background->Bind(wxEVT_CHAR, [](wxKeyEvent& e) { frame_char(e, {}); });
  wxAcceleratorEntry exit_key(wxACCEL_ALT, 'X', kMenuExitId);
  SetAcceleratorTable(wxAcceleratorTable(1, &exit_key));
}

void MainFrame::SyncSelectTools(PanelFrame* frame) {
  if (!select_frame) return;
  select_frame->PressOnly(frame && frame->Record() ? frame->Record()->id : 0);
}

void MainFrame::TogglePanel(int32_t panel_type) {
  PanelRecord* record = control_panel(panel_type);
  if (!record) {
    // A panel the engine does not offer yet: nothing to show.
    SyncSelectTools(last_panel_frame);
    SetStatusText("Not available yet.", 0);
    return;
  }
  auto* frame = static_cast<PanelFrame*>(record->frame);
  if (!frame) {
    EngineCall call;
    panel_window_create(record);
    return;
  }
  if (frame == last_panel_frame) {
    frame->m_ignoreFocus = true;
    frame->Hide();
    last_panel_frame = nullptr;
    SyncSelectTools(nullptr);
    return;
  }
  frame->m_ignoreFocus = false;
  frame->Show();
  frame->Raise();
  frame->Activated();
}

void MainFrame::SendMenuCode(uint32_t code) { send_engine_command(menu_to_command_id(code), nullptr); }

void MainFrame::OnToolOrMenu(int id) {
  if (id == kMenuExitId) {
    request_quit();
    return;
  }
  if (id == 2 || id == 3) {
    wxFrame* f = id == 2 ? static_cast<wxFrame*>(topo_frame) : static_cast<wxFrame*>(preview_frame);
    if (f) {
      f->Raise();
      f->SetFocus();
    }
    map_window_focused();
    return;
  }
  if (id >= 4 && id <= 17) {
    TogglePanel(id);
    return;
  }
  if (id == 19) return send_engine_command(kCmdDisplayImage, nullptr);
  if (id == 20) return send_engine_command(kCmdRender, nullptr);
  if (const MenuItemRow* row = menu_row_by_id(id)) {
    if (row->menu_code) SendMenuCode(row->menu_code);
  }
}

void MainFrame::OnMenu(wxCommandEvent& event) { OnToolOrMenu(event.GetId()); }

void MainFrame::OnClose(wxCloseEvent& event) {
  if (engine_in_use()) {
    request_quit();
    if (event.CanVeto()) {
      event.Veto();
      return;
    }
  }
  quit_requested = true;
  if (render_frame) render_frame->Destroy();
  render_frame = nullptr;
  main_frame = nullptr;
  Destroy();
  // The program ends with its main frame, whatever hidden window the toolkit still keeps.
  if (wxTheApp) wxTheApp->ExitMainLoop();
}

void MainFrame::OnIdle(wxIdleEvent& event) {
  if (!engine_in_use()) {
    engine_idle_again();  // shows the changed canvases itself
    // Openers that failed since are told here, in the event loop itself, not inside a window's handler.
    say_failed_openers();
  } else if (main_frame == this) {
    // The engine is in use (waiting in a modal dialog, or polling the events): what it drew so far is shown.
    desktop_host().show_canvases();
  }
  event.Skip();
}
