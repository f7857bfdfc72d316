// The headless host's behaviour; in the test programs it is the host in force until a test installs another.
#include "tests/support/headless_host.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/panels/topo_panel.h"
#include "engine/ui/panel_record.h"

namespace {
// Plays the desktop's part from memory: questions, file choices, keys and pointer reads are
// answered from queues a test fills, while windows, messages, status texts and rendered rows are
// recorded for it to inspect. Pointer and key reads go through note_idle_poll, which closes the
// canvases after enough reads with both input queues empty, so that a loop waiting on a window can
// end. Time is a counter that tick_count and sleep_ms advance. Memory requests come from the C
// heap and can be refused on demand.
HeadlessHost default_host;
// Tests and benchmarks run on the headless host, not on the real one.
struct InstallDefaultHost {
  // default_host is defined above in the same file, so it is already constructed when its address
  // is handed over here.
  InstallDefaultHost() { set_default_host(&default_host); }
} install_default_host;

std::string text_or_empty(const char* s) { return s ? std::string(s) : std::string(); }

// The text without the blanks that centre it, and with its line breaks as blanks.
std::string one_line(const char* s) {
  std::string t = text_or_empty(s);
  for (char& c : t)
    if (c == '\n' || c == '\r') c = ' ';
  // With "  Save\nfile " the line break is a blank by now, first is 2, and the result is "Save
  // file". Text of blanks only gives an empty string.
  const size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return t.substr(first, t.find_last_not_of(' ') - first + 1);
}
}  // namespace

ScopedHeadlessHost::ScopedHeadlessHost() {
  // The host in force must be read before set_host replaces it. Nested scopes therefore have to
  // end in reverse order.
  saved_ = &host();
  set_host(&host_);
}
// The earlier host is back in force before the member host_ is destroyed, which happens after this
// body.
ScopedHeadlessHost::~ScopedHeadlessHost() { set_host(saved_); }

HeadlessHost::~HeadlessHost() {
  // The map and preview records live as long as the program and keep the canvases they were given: a canvas of
  // this host must not outlive it there, or a later test's refresh or start-up draws into freed memory. Every
  // headless host does this, also a test's own kind of host that is not installed through a scope.
  for (PanelRecord* r : {&topo_panel_record, &preview_panel_record})
    if (r->canvas == main_canvas(kCanvasTopo) || r->canvas == main_canvas(kCanvasPreview)) r->canvas = nullptr;
}

namespace {
// A canvas for a panel's window, large enough for the panel's box.
std::unique_ptr<Canvas> panel_canvas(const PanelRecord* panel) {
  auto c = std::make_unique<Canvas>();
  c->name = panel->name;
  c->depth = 8;
  // The canvas reaches from the origin to the panel's far edge: x0 10 and width 200 give 210. A
  // negative origin or an empty size gives 1.
  const int32_t w = panel->x0 >= 0 && panel->width > 0 ? panel->x0 + panel->width : 1;
  const int32_t h = panel->y0 >= 0 && panel->height > 0 ? panel->y0 + panel->height : 1;
  c->resize(w < 8192 ? w : 8192, h < 8192 ? h : 8192);
  c->visible = 1;
  return c;
}
}  // namespace

void HeadlessHost::open_panel_window(PanelRecord* panel) {
  window_events.emplace_back("open panel");
  // A record that already has a canvas keeps it; panel_canvases owns the new ones, the record only
  // points at them.
  if (panel && !panel->canvas) {
    panel_canvases.push_back(panel_canvas(panel));
    panel->canvas = panel_canvases.back().get();
  }
}
void HeadlessHost::open_popup_window(PanelRecord* panel) {
  window_events.emplace_back("open popup");
  if (panel) {
    // Unlike open_panel_window, a popup gets a new canvas each time. The one it replaces stays in
    // panel_canvases, so older pointers to it remain valid.
    panel_canvases.push_back(panel_canvas(panel));
    panel->canvas = panel_canvases.back().get();
  }
}
void HeadlessHost::use_panel_canvas(PanelRecord*) { window_events.emplace_back("use panel"); }
void HeadlessHost::close_panel_window(PanelRecord* panel) {
  window_events.emplace_back("close panel");
  // Closing only clears the open mark; the canvas stays allocated and the record still points at
  // it.
  if (panel && panel->canvas) static_cast<Canvas*>(panel->canvas)->open = 0;
}

void HeadlessHost::canvas_palette(const uint8_t* entries) {
  if (entries) std::memcpy(ui_palette, entries, sizeof ui_palette);
}

void HeadlessHost::close_all_canvases() {
  for (auto& c : panel_canvases) c->open = 0;
  for (MainCanvas m : {kCanvasTopo, kCanvasPreview, kCanvasRender}) main_canvas(m)->open = 0;
}

void HeadlessHost::canvas_pointer(Canvas* canvas, int32_t* x, int32_t* y) {
  pointer_position(x, y);
  // Past the limit, whichever canvas is asked about is closed, also one opened after
  // close_all_canvases ran.
  if (canvas && idle_polls >= idle_poll_limit) canvas->open = 0;
}

void HeadlessHost::note_idle_poll() {
  // The callback runs before the queues are looked at, so input it adds counts at once and
  // restarts the idle count.
  if (on_poll) on_poll();
  if (!keys.empty() || !pointer_script.empty()) {
    idle_polls = 0;
    return;
  }
  // Equality makes this happen once per idle stretch: with a limit of 3 the third idle poll closes
  // the canvases and the fourth does not.
  if (++idle_polls == idle_poll_limit) close_all_canvases();
}
void HeadlessHost::dispatch_pending_events() { pending_messages = 0; }

int HeadlessHost::ask_yes_no(const char* message, const char* button1, const char* button2, bool closable,
                             int unattended_answer) {
  int answer = 1;
  // An unattended run takes the caller's answer and leaves the queued ones untouched. Otherwise an
  // empty queue means the first button.
  if (unattended) {
    answer = unattended_answer ? 1 : 0;
  } else if (!yes_no_answers.empty()) {
    answer = yes_no_answers.front() ? 1 : 0;
    yes_no_answers.pop_front();
  }
  if (!button2) answer = 1;  // a one-button message can only be confirmed
  messages.push_back(
      {text_or_empty(message), text_or_empty(button1), text_or_empty(button2), answer, closable, unattended_answer});
  if (echo) std::fprintf(echo, "%s [%s]\n", one_line(message).c_str(), one_line(answer ? button1 : button2).c_str());
  return answer;
}

int HeadlessHost::ask_value(const char* message, const char* button1, const char* button2, int32_t* value,
                            bool closable) {
  // With no queued answer the first button is taken and the value stays as the caller set it.
  int answer = 1;
  while (!value_answers.empty()) {
    auto [button, v] = value_answers.front();
    value_answers.pop_front();
    if (button == kClosePrompt) {
      if (!closable) continue;  // refused: the prompt stays for the next answer
      answer = -1;
      break;
    }
    answer = button ? 1 : 0;
    if (answer && value) *value = v;
    if (!button2) answer = 1;  // a prompt with one button has no second answer
    break;
  }
  messages.push_back({text_or_empty(message), text_or_empty(button1), text_or_empty(button2), answer, closable});
  if (echo) {
    const char* taken = answer == 1 ? button1 : answer == 0 ? button2 : "closed";
    std::fprintf(echo, "%s [%s] %d\n", one_line(message).c_str(), one_line(taken).c_str(), value ? *value : 0);
  }
  return answer;
}

void HeadlessHost::echo_line(const char* text) {
  if (!echo) return;
  const std::string line = one_line(text);
  // Status line, status strip and progress strip share last_echo, so a text repeated in a row is
  // printed once: A, A, B, A prints A, B, A.
  if (line.empty() || line == last_echo) return;
  last_echo = line;
  std::fprintf(echo, "%s\n", line.c_str());
}

void HeadlessHost::set_status_line(const char* text) {
  status_lines.push_back(text_or_empty(text));
  echo_line(text);
  if (on_status_line) on_status_line(status_lines.back());
}

void HeadlessHost::status_strip(const char* text) {
  status_texts.push_back(text_or_empty(text));
  echo_line(text);
}

void HeadlessHost::progress_strip(const char* text, int32_t bar_end_x) {
  progress_texts.push_back(text_or_empty(text));
  progress_bars.push_back(bar_end_x);
  echo_line(text);
}

uint32_t HeadlessHost::tick_count() {
  // The caller gets the time before the step: from 100 with a step of 5, two calls return 100 and
  // 105.
  uint32_t t = now;
  now += tick_step;
  return t;
}

void HeadlessHost::sleep_ms(int32_t ms) {
  if (ms > 0) now += static_cast<uint32_t>(ms);
}

void HeadlessHost::pointer_position(int32_t* x, int32_t* y) {
  // The poll is counted while the next step is still queued, so reading the last scripted step
  // also resets the idle count. Once the script is empty, the last position and buttons hold.
  note_idle_poll();
  if (!pointer_script.empty()) {
    const PointerStep step = pointer_script.front();
    pointer_script.pop_front();
    pointer_x = step.x;
    pointer_y = step.y;
    buttons = step.buttons;
  }
  if (x) *x = pointer_x;
  if (y) *y = pointer_y;
}

void HeadlessHost::set_pointer_position(int32_t x, int32_t y) {
  pointer_x = x;
  pointer_y = y;
}

int32_t HeadlessHost::key_down(int32_t key) {
  if (key == 'S') return shift;
  if (key == 'C') return control;
  return 0;
}

int32_t HeadlessHost::next_key() {
  note_idle_poll();
  if (keys.empty()) return 0;
  int32_t k = keys.front();
  keys.pop_front();
  return k;
}

int32_t HeadlessHost::dispatch_messages(int32_t max_count) {
  ++dispatch_calls;
  // Entries are dispatch call numbers and only the front is examined, so they must be queued in
  // ascending order. With 2 and 5 queued, the second and fifth calls set quick_press.
  while (!quick_clicks_at_dispatch.empty() && quick_clicks_at_dispatch.front() <= dispatch_calls) {
    quick_press = kHostButtonLeft;
    quick_clicks_at_dispatch.pop_front();
  }
  // With 5 pending and a maximum of 3, this call returns 3 and the next returns 2. The clamp below
  // keeps a negative maximum from adding messages.
  int32_t n = pending_messages < max_count ? pending_messages : max_count;
  if (n < 0) n = 0;
  pending_messages -= n;
  return n;
}

int HeadlessHost::choose_file(const HostFileChoice& choice, char* result, size_t result_size) {
  file_choice_folders.emplace_back(choice.folder ? choice.folder : "");
  // Returns -1 when nothing is chosen, 0 when the path does not fit and 1 on success. The folder
  // is recorded in each case.
  if (file_choices.empty() || !result || result_size == 0) return -1;
  std::string path = file_choices.front();
  file_choices.pop_front();
  if (path.size() + 1 > result_size) {  // as the desktop does: a path that does not fit is refused, not cut
    result[0] = 0;
    return 0;
  }
  std::memcpy(result, path.c_str(), path.size() + 1);
  return 1;
}

int HeadlessHost::open_with_program(const char* path) {
  opened_files.push_back(text_or_empty(path));
  return open_result;
}

void* HeadlessHost::alloc_zeroed(size_t size) {
  // Noted before the refusals below, so a refused request counts too.
  if (size > largest_request) largest_request = size;
  if (fail_at_size != 0 && size >= fail_at_size) return nullptr;
  // A fail_after of 2 grants two requests and refuses those after them; a negative value sets no
  // such limit. Requests refused for their size do not use up the count.
  if (fail_after == 0) return nullptr;
  if (fail_after > 0) --fail_after;
  // A request for zero bytes still asks for one, because calloc may return null for zero and that
  // would look like a failure.
  void* block = std::calloc(size ? size : 1, 1);
  if (block) {
    ++allocations;
    ++live_blocks;
  }
  return block;
}

void HeadlessHost::free_block(void* block) {
  if (!block) return;
  --live_blocks;
  std::free(block);
}

void HeadlessHost::render_row24(int32_t x, int32_t y, int32_t count, const uint32_t* pixels) {
  // Counted before the cap on recorded rows, so the total stays right when rows are no longer
  // stored.
  ++rows24;
  if (render_rows.size() >= max_recorded_rows) return;
  RenderRow row{x, y, count, 24, {}};
  if (keep_row_pixels && pixels && count > 0) row.pixels.assign(pixels, pixels + count);
  render_rows.push_back(std::move(row));
}

void HeadlessHost::render_row8(int32_t x, int32_t y, int32_t count, const uint8_t* indexes) {
  ++rows8;
  if (render_rows.size() >= max_recorded_rows) return;
  RenderRow row{x, y, count, 8, {}};
  if (keep_row_pixels && indexes && count > 0) row.pixels.assign(indexes, indexes + count);
  render_rows.push_back(std::move(row));
}

void HeadlessHost::render_palette(const uint8_t* rgb, int32_t first, int32_t count) {
  palette_loads.emplace_back(first, count);
  if (!rgb || first < 0 || count <= 0 || first >= 256) return;
  // Entries past 255 are dropped: first 250 with count 10 copies 6 entries, 18 bytes at offset
  // 750. palette_loads keeps the range as it was asked for.
  if (count > 256 - first) count = 256 - first;
  std::memcpy(render_palette_rgb + first * 3, rgb, static_cast<size_t>(count) * 3);
}
