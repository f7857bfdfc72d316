// The desktop host's services: windows for panels, the event loop for the engine's polls, pointer and keys.
#include "frontend/desktop/desktop_host.h"

#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "engine/panels/file_preview_pane.h"
#include "engine/raster/render_window.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/panel_record.h"
#include "engine/ui/screen.h"
#include "frontend/desktop/canvas_view.h"
#include "frontend/desktop/chooser_recent_files.h"
#include "frontend/desktop/desktop_state.h"
#include "frontend/desktop/dialogs.h"
#include "frontend/desktop/file_preview.h"
#include "frontend/desktop/main_frame.h"
#include "frontend/desktop/outside_programs.h"
#include "frontend/desktop/panel_frames.h"
#include "frontend/desktop/render_frame.h"
#include "frontend/logic/file_patterns.h"
#include "frontend/logic/message_text.h"

namespace {
DesktopHost* the_host = nullptr;

// After a quit, every poll of the engine is told to stop, so that a script or an animation does not go on with
// its next frame.
void keep_stopping() {
  if (!quit_requested) return;
  user_abort = 1;
  render_abort = 1;
}
// At most this many messages per call of dispatch_pending_events: a steady stream cannot hold the engine.
constexpr int kDispatchLimit = 1000;
// A wait for input with no timer of its own ends after this long all the same, and the loop looks once more.
constexpr unsigned long kLongestWaitMs = 60000;
// While a button is held that no window of the program saw pressed, its release may come where no window sees it
// either: the wait looks at the buttons this often meanwhile.
constexpr unsigned long kUnseenButtonWaitMs = 50;

// Events of the window system dispatched so far: a wait knows from it whether any came since the last one ended.
uint64_t dispatched_events = 0;

// Runs the toolkit's pending messages, at most max_count of them; returns the count.
int run_pending(int max_count) {
  int n = 0;
  if (!wxTheApp) return 0;
  while (n < max_count && wxTheApp->Pending()) {
    if (!wxTheApp->Dispatch()) break;
    ++n;
  }
  dispatched_events += static_cast<uint64_t>(n);
  return n;
}
}  // namespace

// Counts a dialog of the engine on the screen for its scope; meanwhile the program waits for the user, not busy.
struct DialogShown {
  DialogShown(DesktopHost& host, wxDialog& dialog) : host_(host) {
    // What the engine reads of Shift and Ctrl once the user has answered is read as it is then.
    host_.input_.dialog_shown();
    host_.dialogs_.push_back(&dialog);
    host_.show_cursor();
  }
  ~DialogShown() {
    host_.dialogs_.pop_back();
    host_.show_cursor();
  }
  DialogShown(const DialogShown&) = delete;
  DialogShown& operator=(const DialogShown&) = delete;
  DesktopHost& host_;
};

DesktopHost& desktop_host() {
  if (!the_host) the_host = new DesktopHost;
  return *the_host;
}

DesktopHost::~DesktopHost() {
  for (Canvas* c : retired_) delete c;
  delete preview_canvas_;
}

Canvas* DesktopHost::main_canvas(MainCanvas which) {
  if (which != kCanvasPreview) return SystemHost::main_canvas(which);
  if (!preview_canvas_) preview_canvas_ = canvas_create("Preview", 300, 500, 24);
  return preview_canvas_;
}

void DesktopHost::open_panel_window(PanelRecord* panel) {
  if (!panel || panel->frame || !main_frame) return;
  PanelFrame::Open(panel);
}

void DesktopHost::open_popup_window(PanelRecord* panel) {
  if (!panel || !main_frame) return;
  PopupFrame::Open(panel);
}

void DesktopHost::use_panel_canvas(PanelRecord*) {}

void DesktopHost::close_panel_window(PanelRecord* panel) {
  if (!panel) return;
  dispatch_pending_events();
  if (auto* frame = static_cast<PopupFrame*>(panel->frame)) frame->CloseFromEngine();
  panel->frame = nullptr;
  panel->canvas = nullptr;
}

void DesktopHost::dispatch_pending_events() {
  if (dispatching_) return;  // a poll inside a poll takes nothing
  dispatching_ = true;
  show_canvases();
  run_pending(kDispatchLimit);
  dispatching_ = false;
}

int DesktopHost::ask_yes_no(const char* message, const char* button1, const char* button2, bool closable,
                            int unattended_answer) {
  // Interrupted by a signal: no box waits for the user any more. What the engine says on its way out (where an
  // animation's frames are) is printed on the standard error stream and answered as a run without windows does.
  if (run_interrupted()) return SystemHost::ask_yes_no(message, button1, button2, closable, unattended_answer);
  // The user quits: what the engine still asks on its way out gets the answer that does not go on.
  if (quit_requested) return button2 ? 0 : 1;
  QuestionDialog dialog(main_frame, message ? message : "", button1 ? button1 : "  OK  ", button2, closable);
  const DialogShown on_screen(*this, dialog);
  const int answer = dialog.ShowModal();
  // Closed by an interrupting signal: the answer that does not go on, as when quitting.
  if (run_interrupted()) return button2 ? 0 : 1;
  return answer == wxID_YES ? 1 : 0;
}

int DesktopHost::ask_value(const char* message, const char* button1, const char* button2, int32_t* value,
                           bool closable) {
  if (quit_requested || run_interrupted()) return button2 ? 0 : 1;  // quitting: the value stays as it is
  int32_t shown = value ? *value : 0;
  ValueDialog dialog(main_frame, message ? message : "", button1 ? button1 : "  OK  ", button2, &shown, closable);
  const DialogShown on_screen(*this, dialog);
  const int answer = dialog.ShowModal();
  if (run_interrupted()) return button2 ? 0 : 1;  // closed by an interrupting signal: the value stays as it is
  // Esc or a close of a box that may be closed (only such a box ends with wxID_CANCEL from the person) is told
  // apart from its second button.
  if (answer == wxID_CANCEL && closable) return -1;
  if (answer != wxID_YES) return 0;
  if (value) *value = dialog.Value();
  return 1;
}

void DesktopHost::set_status_line(const char* text) {
  if (main_frame) main_frame->SetStatusText(wxString::FromUTF8(one_line_text(text)), 0);
}

void DesktopHost::pointer_position(int32_t* x, int32_t* y) {
  const wxPoint p = wxGetMousePosition();
  *x = p.x;
  *y = p.y;
}

void DesktopHost::set_pointer_position(int32_t x, int32_t y) {
  if (!main_frame) return;
  const wxPoint p = main_frame->ScreenToClient(wxPoint(x, y));
  main_frame->WarpPointer(p.x, p.y);
}

namespace {
// The buttons held in a state the display gave.
int32_t buttons_of(const wxMouseState& m) {
  return (m.LeftIsDown() ? kHostButtonLeft : 0) | (m.RightIsDown() ? kHostButtonRight : 0);
}
}  // namespace

InputRecord::Seen DesktopHost::look(HostLook kind) {
  // The buttons held now are read first: the display sends every event made before it answers ahead of the answer,
  // so once no event waits to be dispatched, a seen press whose release is not in the record was released where no
  // window of the program saw it.
  const int32_t live = buttons_of(wxGetMouseState());
  live_buttons_ = live;
  // A look that waits for a release dispatches the events that wait, so that the windows record the release (and
  // whatever came with it) while the engine works: the button is held on one of the engine's windows, which gets
  // every pointer event until it goes up. A look that takes clicks leaves that to the loop that makes it (its pause,
  // its look at the keys): the one look of the call that the pointer's arrival makes runs nothing, so that a click
  // on another window of the program (a tool, a menu) comes after that call instead of inside it.
  if ((kind == kLookHeld || kind == kLookAllUp) && !dispatching_) {
    dispatching_ = true;
    run_pending(kDispatchLimit);
    dispatching_ = false;
  }
  const bool drained = !wxTheApp || !wxTheApp->Pending();
  const InputRecord::Look k = kind == kLookHeld        ? InputRecord::Look::kHeld
                              : kind == kLookAllUp     ? InputRecord::Look::kAllUp
                              : kind == kLookStopCheck ? InputRecord::Look::kStopCheck
                                                       : InputRecord::Look::kTakeClicks;
  const InputRecord::Seen seen = input_.look(k, live, drained);
  if (seen.at_event) taken_since_wait_ = true;
  return seen;
}

int32_t DesktopHost::pointer_buttons() { return look(kLookTakeClicks).buttons; }

int32_t DesktopHost::pointer_look(Canvas* canvas, HostLook kind, int32_t* x, int32_t* y) {
  const InputRecord::Seen seen = look(kind);
  if (!x || !y) return seen.buttons;
  // A press or release taken is seen where it was made, however far the pointer has gone since; else the pointer is
  // where it is now.
  const wxPoint p = seen.at_event ? wxPoint(seen.x, seen.y) : wxGetMousePosition();
  CanvasView* v = view_of(canvas);
  const wxPoint c = v ? v->ScreenToClient(p) + v->Origin() : p;
  *x = c.x;
  *y = c.y;
  return seen.buttons;
}

int32_t DesktopHost::has_focus() {
  // The pointer is over one of the program's windows: what the user does there is meant for it. The windows'
  // rectangles are known to the toolkit, so this asks the display only for the pointer.
  const wxPoint p = wxGetMousePosition();
  for (wxWindow* w : wxTopLevelWindows)
    if (w->IsShown() && w->GetRect().Contains(p)) return 1;
  return 0;
}

int32_t DesktopHost::key_down(int32_t key) {
  if (key == 'S' || key == 'C') {
    // A click, a key or a command is handled with the modifiers held as it was made, however much later the engine
    // gets to it.
    const bool shift = key == 'S';
    int32_t held = 0;
    if (input_.event_modifiers(&held)) return (held & (shift ? InputRecord::kShift : InputRecord::kControl)) ? 1 : 0;
    return wxGetKeyState(shift ? WXK_SHIFT : WXK_CONTROL) ? 1 : 0;
  }
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  if (key <= 0 || key > 127) return 0;
  return wxGetKeyState(static_cast<wxKeyCode>(key)) ? 1 : 0;
}

int32_t DesktopHost::next_key() {
  // The keys typed meanwhile are recorded first (taking a message runs the others that wait: paints too), except at
  // the one poll that the pointer's arrival makes: that runs nothing, so that the next pointer event comes after it
  // instead of inside it. The key comes from the one order of the windows' input, never before a press or release
  // made before it.
  if (!dispatching_ && ++key_polls_ > 1) {
    dispatching_ = true;
    show_canvases();
    run_pending(kDispatchLimit);
    dispatching_ = false;
  }
  keep_stopping();
  const int32_t key = input_.next_key();
  if (key != 0) taken_since_wait_ = true;
  return key;
}

int32_t DesktopHost::dispatch_messages(int32_t max_count) {
  keep_stopping();
  if (dispatching_ || max_count <= 0) return 0;
  dispatching_ = true;
  show_canvases();
  const int n = run_pending(max_count);
  dispatching_ = false;
  return n;
}

void DesktopHost::wait_for_input(int32_t poll_ms, int32_t due_ms) {
  keep_stopping();
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  // A wait inside a dispatch, or before the event loop runs, cannot sleep in the loop: it keeps the loop's pace.
  if (dispatching_ || !loop || !wxTheApp) {
    SystemHost::sleep_ms(due_ms >= 0 && due_ms < poll_ms ? due_ms : poll_ms);
    return;
  }
  dispatching_ = true;
  show_canvases();
  run_pending(kDispatchLimit);
  // Events dispatched since the last wait ended came while the loop made its looks, some after the look that would
  // have seen them (a window closed during a look at the keys); a look that took a recorded event leaves the next
  // one for the next look. Either way the loop looks once more before it sleeps.
  if (dispatched_events == waited_at_ && !taken_since_wait_ && !quit_requested && !run_interrupted()) {
    unsigned long timeout = due_ms >= 0 ? static_cast<unsigned long>(due_ms) : kLongestWaitMs;
    // A button the window system shows held that no window of the program saw pressed: its release may come where no
    // window sees it, so the buttons are looked at again now and then.
    if ((live_buttons_ & ~input_.held()) != 0 && timeout > kUnseenButtonWaitMs) timeout = kUnseenButtonWaitMs;
    // Sleeps until the window system has an event for the program (input, a paint, a window closed), a timer of the
    // toolkit or this wait's own is due, or an interrupting signal wakes the loop; that event is dispatched.
    if (loop->DispatchTimeout(timeout) == 1) ++dispatched_events;
    run_pending(kDispatchLimit);
  }
  waited_at_ = dispatched_events;
  taken_since_wait_ = false;
  dispatching_ = false;
  keep_stopping();
}

void DesktopHost::set_cursor(int32_t kind) {
  engine_cursor_ = kind;
  show_cursor();
}

void DesktopHost::show_cursor() {
  const int32_t kind = engine_cursor_ == 2 && waiting_for_user() ? 1 : engine_cursor_;
  const wxStockCursor c = kind == 2 ? wxCURSOR_WAIT : (kind == 3 ? wxCURSOR_CROSS : wxCURSOR_ARROW);
  wxSetCursor(wxCursor(c));
}

void DesktopHost::invalidate_current_window() {
  if (current_hwnd) canvas_changed(current_hwnd);
}

int DesktopHost::choose_file(const HostFileChoice& choice, char* result, size_t result_size) {
  if (!result || result_size == 0 || run_interrupted()) return -1;
  const std::string filter = choice.filter && *choice.filter ? choice.filter : "*";
  // The names are matched regardless of case, as the engine finds its files. The filter's own patterns come first:
  // the dialog gives a name it offers the extension of the first one, which must be a plain one.
  const wxString wildcard = wxString::FromUTF8(filter + "|" + filter + ";" + case_free_pattern(filter) + "|All files|*");
  wxFileDialog dialog(main_frame, wxString::FromUTF8(choice.title ? choice.title : ""),
                      wxString::FromUTF8(choice.folder ? choice.folder : ""),
                      wxString::FromUTF8(choice.name ? choice.name : ""), wildcard,
                      // A save asks no question of its own: the engine asks before it replaces a file (and not twice).
                      choice.save ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST));
  // Open dialogs of pictures and landscapes show the selected file's preview beside the file list.
  if (!choice.save && preview_pane_kind(choice.filter)) dialog.SetExtraControlCreator(&FilePreviewPane::Create);
  keep_chooser_off_recent_files(dialog.GetHandle());  // the toolkit's own fault lies behind that view
  const DialogShown on_screen(*this, dialog);
  if (dialog.ShowModal() != wxID_OK || run_interrupted()) return -1;
  // A copy of its own: the bytes of utf8_str() belong to the string they came from, so taking them from the
  // dialog's temporary result would leave them freed before they are read.
  const std::string path = dialog.GetPath().utf8_string();
  if (path.size() + 1 > result_size) {  // a path that does not fit is refused, not cut; the engine says why
    result[0] = 0;
    return 0;
  }
  std::memcpy(result, path.c_str(), path.size() + 1);
  return 1;
}

int DesktopHost::open_with_program(const char* path) { return open_with_desktop_program(path); }

void DesktopHost::post_quit() { request_quit(); }

void DesktopHost::close_dialog_for_stop() {
  if (!dialogs_.empty() && dialogs_.back()->IsModal()) dialogs_.back()->EndModal(wxID_CANCEL);
}

void DesktopHost::render_title(const char* text) {
  if (!render_frame) return;
  render_frame->SetTitle(wxString::FromUTF8(one_line_text(text && *text ? text : "Dalvenor Image")));
}

void DesktopHost::render_window_event(const char* what) {
  if (render_frame && what) render_frame->EngineEvent(what);
}

int32_t DesktopHost::display_bits() { return wxDisplayDepth(); }

int32_t DesktopHost::create_render_window() {
  if (!render_frame) render_frame = new RenderFrame(main_canvas(kCanvasRender));
  return render_frame ? 1 : 0;
}

void DesktopHost::canvas_palette(const uint8_t*) {
  for (auto& [canvas, view] : views_)
    if (canvas->depth == 8) view->RequestShow();
}

void DesktopHost::canvas_changed(Canvas* canvas) {
  if (!canvas) return;
  canvas->needs_repaint = 1;
  if (render_frame && canvas == main_canvas(kCanvasRender)) {
    render_frame->View()->EnginePaint();  // the engine invalidated the window: it draws the picture again
    return;
  }
  if (CanvasView* v = view_of(canvas)) v->RequestShow();
}

void DesktopHost::bind_view(Canvas* canvas, CanvasView* view) { views_[canvas] = view; }

void DesktopHost::unbind_view(Canvas* canvas, CanvasView* view) {
  auto it = views_.find(canvas);
  if (it != views_.end() && it->second == view) views_.erase(it);
}

CanvasView* DesktopHost::view_of(Canvas* canvas) const {
  auto it = views_.find(canvas);
  return it == views_.end() ? nullptr : it->second;
}

void DesktopHost::show_canvases() {
  for (auto& [canvas, view] : views_)
    if (canvas->needs_repaint) view->ShowNow();
  if (render_dirty_ && render_frame) {
    render_frame->ShowImage();
    render_dirty_ = false;
  }
}

void DesktopHost::push_key(int32_t code, int32_t modifiers) { input_.key(code & 0xFFFF, modifiers); }

void DesktopHost::note_button(bool press, int32_t buttons, Canvas* window, int32_t screen_x, int32_t screen_y,
                              int32_t modifiers) {
  if (press) input_.press(buttons, window, screen_x, screen_y, modifiers);
  else input_.release(buttons, window, screen_x, screen_y);
}

bool DesktopHost::next_for_window(Canvas** window, uint64_t* serial) {
  InputRecord::Window w = nullptr;
  if (!input_.next_for_window(&w, serial)) return false;
  *window = const_cast<Canvas*>(static_cast<const Canvas*>(w));
  return true;
}

void DesktopHost::retire_canvas(Canvas* canvas) {
  if (canvas) retired_.push_back(canvas);
}
