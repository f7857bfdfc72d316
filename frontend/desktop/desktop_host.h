// The desktop host: the engine's host seam on the toolkit's windows, pointer, keys and event loop.
#pragma once

#include <map>
#include <vector>

#include "engine/host/system_host.h"
#include "frontend/logic/input_record.h"

class CanvasView;
class wxDialog;

class DesktopHost : public SystemHost {
 public:
  void open_panel_window(PanelRecord* panel) override;
  void open_popup_window(PanelRecord* panel) override;
  void use_panel_canvas(PanelRecord* panel) override;
  void close_panel_window(PanelRecord* panel) override;
  void dispatch_pending_events() override;
  int ask_yes_no(const char* message, const char* button1, const char* button2, bool closable,
                 int unattended_answer) override;
  bool answers_unattended() const override { return false; }  // the user answers
  int ask_value(const char* message, const char* button1, const char* button2, int32_t* value, bool closable) override;
  void set_status_line(const char* text) override;
  void status_strip(const char*) override {}
  void progress_strip(const char*, int32_t) override {}
  void pointer_position(int32_t* x, int32_t* y) override;
  void set_pointer_position(int32_t x, int32_t y) override;
  int32_t pointer_buttons() override;
  // Served from the input record (see input_record.h), once the window system's waiting events are recorded.
  int32_t pointer_look(Canvas* canvas, HostLook kind, int32_t* x, int32_t* y) override;
  int32_t has_focus() override;
  // Shift and Ctrl as held at the event the engine handles (InputRecord::event_modifiers), else as held now.
  int32_t key_down(int32_t key) override;
  int32_t next_key() override;
  int32_t dispatch_messages(int32_t max_count) override;
  // Sleeps in the toolkit's event loop until an event comes (the loop's timer, the interrupting signal's wake-up among
  // them); returns at once when events were dispatched since the last wait, which the loop has not looked at whole,
  // or when its looks took one of the recorded events, after which more may wait.
  void wait_for_input(int32_t poll_ms, int32_t due_ms) override;
  // The engine's pointer: 1 arrow, 2 busy, 3 cross. The busy pointer gives way to the arrow while a dialog of the
  // engine waits for the user.
  void set_cursor(int32_t kind) override;
  void invalidate_current_window() override;
  int choose_file(const HostFileChoice& choice, char* result, size_t result_size) override;
  // The opener is not waited for: it may run as long as the program it started (see outside_programs.h).
  int open_with_program(const char* path) override;
  void post_quit() override;
  void render_row24(int32_t, int32_t, int32_t, const uint32_t*) override { render_dirty_ = true; }
  void render_row8(int32_t, int32_t, int32_t, const uint8_t*) override { render_dirty_ = true; }
  void render_title(const char* text) override;
  void render_window_event(const char* what) override;
  int32_t display_bits() override;
  int32_t create_render_window() override;
  void canvas_palette(const uint8_t* entries) override;
  void canvas_changed(Canvas* canvas) override;
  // Shows at once every canvas drawn into since it was last shown, and the render window's new rows.
  void show_canvases() override;
  // The Preview's canvas holds true colours, so that a rendered frame copied into it shows as it was rendered
  // (the engine's drawing in UI palette colours is converted as it is drawn).
  Canvas* main_canvas(MainCanvas which) override;

  // Windows showing canvases.
  void bind_view(Canvas* canvas, CanvasView* view);
  void unbind_view(Canvas* canvas, CanvasView* view);
  CanvasView* view_of(Canvas* canvas) const;
  // A key for the engine (engine key code, 16 bits), with the InputRecord::Modifier keys held as it was typed, in the
  // one order of the windows' input.
  void push_key(int32_t code, int32_t modifiers);
  // Drops the keys that wait before the next press or release: typed while the engine was busy, taken by nothing.
  void clear_keys() { input_.drop_leading_keys(); }
  // A call into the engine begins from idle: of the window showing the canvas, or of no window (null, a command).
  void call_begins(Canvas* window) {
    key_polls_ = 0;
    input_.call_begins(window);
  }
  // The call runs a command started by an event (a tool, a menu item, a key) with these InputRecord::Modifier keys
  // held when it was made: the engine reads them for Shift and Ctrl while it handles the command.
  void command_made_with(int32_t modifiers) { input_.command_made_with(modifiers); }
  // Canvases of closed pop-ups: kept until the host ends, since the engine may still name one as its window.
  void retire_canvas(Canvas* canvas);
  // A button press (with the InputRecord::Modifier keys held at it) or release (HostButtons bits) that the window
  // showing the canvas saw at a screen point.
  void note_button(bool press, int32_t buttons, Canvas* window, int32_t screen_x, int32_t screen_y, int32_t modifiers);
  // The next press or release that no look of the engine took, for the call of its own window: that window's canvas
  // and the event's number; false when none waits (keys before it are dropped, typed while the engine was busy).
  bool next_for_window(Canvas** window, uint64_t* serial);
  // Drops that event when it is still the next one: its window's call did not take it.
  void drop_untaken(uint64_t serial) { input_.drop_untaken(serial); }
  // True while a dialog of the engine (a question, a value, a file chooser) waits for the user.
  bool waiting_for_user() const { return !dialogs_.empty(); }
  // Closes the dialog of the engine that waits for the user, as if cancelled, once an interrupting signal came: what
  // asked then goes on to its stop (an animation finishes its working file and says where it is).
  void close_dialog_for_stop();
  ~DesktopHost() override;

 private:
  // Shows the engine's pointer, or the arrow instead of the busy pointer while a dialog waits for the user.
  void show_cursor();
  // A look at the buttons, once the window system's waiting events are recorded.
  InputRecord::Seen look(HostLook kind);

  std::map<Canvas*, CanvasView*> views_;
  std::vector<Canvas*> retired_;
  Canvas* preview_canvas_ = nullptr;
  bool dispatching_ = false;
  bool render_dirty_ = false;
  std::vector<wxDialog*> dialogs_;  // the engine's dialogs on the screen, the one that waits last
  int32_t engine_cursor_ = 1;       // the pointer the engine asked for last
  InputRecord input_;  // the windows' presses, releases and keys in the order made
  int32_t key_polls_ = 0;  // looks at the keys since the engine was last called from idle
  int32_t live_buttons_ = 0;  // the buttons held at the last look, as the window system gave them
  uint64_t waited_at_ = 0;  // the count of dispatched events when the last wait for input ended
  bool taken_since_wait_ = false;  // a look since the last wait for input took a press, a release or a key
  friend struct DialogShown;
};

DesktopHost& desktop_host();
