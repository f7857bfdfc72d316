// The movie writer's entry points as one table. The writer and FFmpeg's libraries under it live in a module the
// program loads when the first movie is made (a run that makes none never maps them); programs that link the
// writer in (tests, benchmarks) use it directly.
#pragma once

#include <cstdint>

#include "engine/files/movie_writer.h"

struct MovieLibrary {
  int32_t (*open)(const char* path, int32_t width, int32_t height, int32_t mode, int32_t frames_per_second);
  int32_t (*write_frame)(int32_t frame);
  int32_t (*close)();
  int32_t (*frame_count)();
  int32_t (*width)();
  int32_t (*height)();
  int32_t (*is_open)();
  int32_t (*codecs_for)(const char* container, MovieCodecChoice* out, int32_t max);
  const char* (*working_file)();
  int32_t (*close_kept)();
  MovieDelivery (*delivery)();
  int32_t (*reader_gone)();
};

// The module's file, beside the program, and the name of its one exported function.
constexpr const char* kMovieModuleFile = "dalvenor_movie.so";
constexpr const char* kMovieLibrarySymbol = "dalvenor_movie_library";

// Defined by the writer: its table.
extern "C" const MovieLibrary* dalvenor_movie_library();
