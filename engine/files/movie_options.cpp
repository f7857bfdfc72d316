// The movie choices kept for the run (codec per container, quality, whether to ask) and the writer's plain rules
// that need no codec library.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/files/movie_writer.h"

namespace {
// Keeps the movie settings in globals that callers read and change directly, and derives row size,
// frame rate and container from the arguments alone.
constexpr int32_t kDefaultQuality = 7500;

bool ends_with_ci(const char* text, const char* tail) {
  const size_t n = std::strlen(text), m = std::strlen(tail);
  if (m > n) return false;
  for (size_t i = 0; i < m; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[n - m + i])) != std::tolower(static_cast<unsigned char>(tail[i])))
      return false;
  }
  return true;
}
}  // namespace

MovieCodecOptions movie_codec_options = {"mjpeg", "mpeg1video", kDefaultQuality};
int32_t movie_ask_codec = 1;

// Repeats the initial values of movie_codec_options; movie_ask_codec is left as it is.
void reset_movie_codec_options() {
  std::snprintf(movie_codec_options.avi_codec, sizeof movie_codec_options.avi_codec, "%s", "mjpeg");
  std::snprintf(movie_codec_options.mpeg_codec, sizeof movie_codec_options.mpeg_codec, "%s", "mpeg1video");
  movie_codec_options.quality = kDefaultQuality;
}

// Rounds up to a multiple of 4: width 5 needs 15 bytes and gets 16.
int32_t movie_row_bytes(int32_t width) { return (width * 3 + 3) / 4 * 4; }

int32_t movie_rate_from(int32_t rate, int32_t scale) {
  if (scale <= 0) scale = 1;
  if (rate <= 0) return 1;
  // Rounds to the nearest whole rate, in 64 bits because doubling could overflow: 30000 over 1001
  // gives 61001 / 2002 = 30.
  const int64_t r = (static_cast<int64_t>(rate) * 2 + scale) / (static_cast<int64_t>(scale) * 2);
  if (r < 1) return 1;
  return r > 1000 ? 1000 : static_cast<int32_t>(r);
}

const char* movie_container_for(const char* path) {
  if (path && (ends_with_ci(path, ".mpg") || ends_with_ci(path, ".mpeg"))) return "mpeg";
  return "avi";
}
