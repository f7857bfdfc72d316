// The movie writer's calls as the engine makes them: each goes to the writer's table, which is loaded with the
// movie module the first time a movie is opened or its codecs are listed.
#include <new>
#include <string>

#include "engine/files/movie_library.h"
#include "engine/host/program_modules.h"
#include "engine/ui/requesters.h"

// Programs that link the writer in define this; the program itself does not, and loads the module instead.
extern "C" const MovieLibrary* dalvenor_movie_library() __attribute__((weak));

namespace {

const MovieLibrary* loaded = nullptr;
bool load_failed = false;

// The writer's table, loading the module on first use; null (said once) when the module cannot be loaded. A module
// that could not be mapped for want of memory is said nothing of here (*no_memory is set, for the caller's message)
// and is tried again the next time.
const MovieLibrary* library(bool* no_memory = nullptr) {
  if (no_memory) *no_memory = false;
  if (loaded || load_failed) return loaded;
  if (dalvenor_movie_library) {
    loaded = dalvenor_movie_library();
    return loaded;
  }
  std::string error;
  bool short_of_memory = false;
  void* module = open_program_module(kMovieModuleFile, &error, &short_of_memory);
  using TableFn = const MovieLibrary* (*)();
  auto table = reinterpret_cast<TableFn>(program_module_symbol(module, kMovieLibrarySymbol));
  if (table) loaded = table();
  if (!loaded && short_of_memory) {
    if (no_memory) *no_memory = true;
    return nullptr;
  }
  if (!loaded) {
    load_failed = true;
    const std::string text = "Movies cannot be written: the movie library did not load (" + error + ").";
    requester(text.c_str(), "  OK  ", nullptr);
  }
  return loaded;
}

}  // namespace

int32_t avi_open(const char* path, int32_t width, int32_t height, int32_t mode, int32_t frames_per_second) {
  try {
    bool no_memory = false;
    const MovieLibrary* l = library(&no_memory);
    if (no_memory) return kMovieNoMemory;
    return l ? l->open(path, width, height, mode, frames_per_second) : kMovieNoEncoder;
  } catch (const std::bad_alloc&) {
    return kMovieNoMemory;
  }
}

int32_t avi_write_frame(int32_t frame) { return loaded ? loaded->write_frame(frame) : 0; }
int32_t avi_close() { return loaded ? loaded->close() : kMovieClosedNothing; }
int32_t avi_frame_count() { return loaded ? loaded->frame_count() : 0; }
int32_t avi_width() { return loaded ? loaded->width() : 0; }
int32_t avi_height() { return loaded ? loaded->height() : 0; }
int32_t avi_is_open() { return loaded ? loaded->is_open() : 0; }
const char* avi_working_file() { return loaded ? loaded->working_file() : ""; }
int32_t avi_close_kept() { return loaded ? loaded->close_kept() : kMovieClosedNothing; }
MovieDelivery avi_delivery() { return loaded ? loaded->delivery() : MovieDelivery{}; }
int32_t avi_reader_gone() { return loaded ? loaded->reader_gone() : 0; }

int32_t movie_codecs_for(const char* container, MovieCodecChoice* out, int32_t max) {
  try {
    const MovieLibrary* l = library();
    return l ? l->codecs_for(container, out, max) : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
