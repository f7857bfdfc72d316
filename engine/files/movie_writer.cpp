// Movie writer on FFmpeg: codec question, new or continued AVI/MPEG files through a working file, frame encoding.
// Built as the movie module the program loads for its first movie; its entry points are one table.
#include "engine/files/movie_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/files/file_open.h"
#include "engine/files/movie_library.h"
#include "engine/files/file_utils.h"
#include "engine/files/working_file.h"
#include "engine/host/file_handles.h"
#include "engine/host/interrupt_signals.h"
#include "engine/core/settings.h"
#include "engine/ui/requesters.h"
#include "engine/raster/frame_buffers.h"

namespace {

constexpr int32_t kMaxQuality = 10000;
constexpr int32_t kGopSize = 12;

struct MovieWriterState {
  AVFormatContext* out = nullptr;
  AVStream* stream = nullptr;
  AVCodecContext* encoder = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  uint8_t* rows = nullptr;   // one frame as blue, green, red rows, top row first
  int32_t row_bytes = 0;
  int32_t width = 0, height = 0;
  int32_t frame_count = 0;   // frames already in the movie when it was opened
  int64_t next_pts = 0;      // encoder time of the first new frame
  int64_t last_pts = -1;
  int32_t written = 0;       // frames written since the open
  int32_t key_frame = 0;     // the next frame is written as a key frame
  int32_t header_written = 0;
  int32_t failed = 0;        // a frame was not written after the open: the movie is not put in place
  int64_t whole_size = 0;    // bytes of the working file that hold whole frames only
  std::vector<int64_t> frame_ends;  // where each frame written since the open ends in the working file
  StandInFile work{};        // the working file the movie is written to, held open until the movie is closed
  AVIOContext* io = nullptr; // the libraries' writes into the working file
  std::string path;          // the movie as named by the caller
  std::string codec;         // the encoder in use
  int32_t rate = 0;          // frames per second of a new movie
};

MovieWriterState state;
char last_working_file[sizeof state.work.temp] = "";  // the working file made last, named after the movie is closed
MovieDelivery last_delivery{};  // what the reader of the movie opened last got, when it went to a pipe or a device
int32_t existing_width = 0, existing_height = 0;

struct CodecRow {
  const char* container;
  const char* name;
  const char* label;
  int32_t lossless;
};
constexpr CodecRow kCodecs[] = {
    {"avi", "mjpeg", "Motion JPEG", 0},
    {"avi", "mpeg4", "MPEG-4 Part 2", 0},
    {"avi", "ffv1", "FFV1 (lossless)", 1},
    {"mpeg", "mpeg1video", "MPEG-1", 0},
    {"mpeg", "mpeg2video", "MPEG-2", 0},
};

char* last_codec_of(const char* container) {
  return std::strcmp(container, "mpeg") == 0 ? movie_codec_options.mpeg_codec : movie_codec_options.avi_codec;
}

bool is_lossless(const char* name) {
  for (const CodecRow& row : kCodecs) {
    if (std::strcmp(row.name, name) == 0) return row.lossless != 0;
  }
  return false;
}

const char* label_of(const char* name) {
  for (const CodecRow& row : kCodecs) {
    if (std::strcmp(row.name, name) == 0) return row.label;
  }
  return name;
}

int32_t codecs_for(const char* container, MovieCodecChoice* out, int32_t max);

// The codec question: the offered encoders with the last choice preselected, then the quality.
// Only_codec limits the list to one encoder (a continued movie keeps its codec). 1 chosen, -1 cancelled
// or nothing to offer.
int32_t choose_codec(const char* container, const char* path, const char* only_codec, std::string* chosen) {
  MovieCodecChoice list[8];
  int32_t count = 0;
  if (only_codec) {
    list[count++] = {only_codec, label_of(only_codec)};
  } else {
    count = codecs_for(container, list, 8);
  }
  if (count == 0) return -1;
  int32_t preselected = 0;
  const char* last = last_codec_of(container);
  for (int32_t i = 0; i < count; ++i) {
    if (std::strcmp(list[i].name, last) == 0) preselected = i;
  }
  int32_t pick = preselected;
  int32_t quality = movie_codec_options.quality;
  if (movie_ask_codec) {
    std::string prompt = "Video codec for \"";
    prompt += path ? path : "";
    prompt += "\":";
    for (int32_t i = 0; i < count; ++i) {
      prompt += '\n';
      prompt += std::to_string(i + 1);
      prompt += ' ';
      prompt += list[i].label;
    }
    prompt += "\nNumber of the codec:";
    for (;;) {
      int32_t value = preselected + 1;
      if (value_requester(prompt.c_str(), "  OK  ", "Cancel", &value, Closing::kSecondAnswer) != 1) return -1;
      if (value >= 1 && value <= count) {
        pick = value - 1;
        break;
      }
      requester("There is no codec of that number.", "  OK  ", nullptr);
    }
    if (!is_lossless(list[pick].name)) {
      if (value_requester("Quality (0 to 10000):", "  OK  ", "Cancel", &quality, Closing::kSecondAnswer) != 1) return -1;
      if (quality < 0) quality = 0;
      if (quality > kMaxQuality) quality = kMaxQuality;
    }
  }
  std::snprintf(last_codec_of(container), sizeof movie_codec_options.avi_codec, "%s", list[pick].name);
  movie_codec_options.quality = quality;
  *chosen = list[pick].name;
  return 1;
}

// Releases the libraries' part of the movie: the container, the encoder, the conversion and the frame buffers. The
// working file stays open.
void release_coding() {
  if (state.out) {
    state.out->pb = nullptr;  // the working file's writer is this module's own
    avformat_free_context(state.out);
    state.out = nullptr;
    state.stream = nullptr;
  }
  if (state.io) {
    av_freep(&state.io->buffer);
    avio_context_free(&state.io);
  }
  sws_freeContext(state.scaler);
  state.scaler = nullptr;
  av_frame_free(&state.picture);
  av_packet_free(&state.packet);
  avcodec_free_context(&state.encoder);
  av_free(state.rows);
  state.rows = nullptr;
  state.header_written = 0;
}

// Releases everything; the working file is removed unless keep_work is set (it is then closed and left for the user,
// or has been put in place already).
void release(bool keep_work) {
  release_coding();
  if (keep_work) {
    stand_in_keep(&state.work);
  } else {
    stand_in_discard(&state.work);
  }
  state = MovieWriterState{};
}

int32_t fail(int32_t code) {
  release(false);
  return code;
}

// The libraries' error: no memory, or what the caller gives for any other.
bool no_memory(int error) { return error == AVERROR(ENOMEM); }
int32_t open_result(int error, int32_t otherwise) { return no_memory(error) ? kMovieNoMemory : otherwise; }

// Picture size the encoder accepts for an image: sides rounded up to its chroma subsampling.
void coded_size(AVPixelFormat format, int32_t width, int32_t height, int32_t* w, int32_t* h) {
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
  const int32_t sx = d ? 1 << d->log2_chroma_w : 1, sy = d ? 1 << d->log2_chroma_h : 1;
  *w = (width + sx - 1) / sx * sx;
  *h = (height + sy - 1) / sy * sy;
}

AVPixelFormat pixel_format_for(const AVCodec* codec, AVPixelFormat wanted) {
  if (!codec->pix_fmts) return AV_PIX_FMT_YUV420P;
  if (wanted != AV_PIX_FMT_NONE) {
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) {
      if (*f == wanted) return wanted;
    }
  }
  return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, AV_PIX_FMT_BGR24, 0, nullptr);
}

// Opens the encoder for a picture of width by height at rate frames per time_base.den/num.
int32_t open_encoder(const AVCodec* codec, AVPixelFormat format, int32_t width, int32_t height, AVRational rate) {
  state.encoder = avcodec_alloc_context3(codec);
  if (!state.encoder) return kMovieNoMemory;  // its memory is all it can lack
  AVCodecContext* e = state.encoder;
  e->pix_fmt = format;
  e->width = width;
  e->height = height;
  e->framerate = rate;
  e->time_base = av_inv_q(rate);
  e->gop_size = kGopSize;
  e->max_b_frames = 0;
  e->sample_aspect_ratio = AVRational{1, 1};
  // Frame rates such as 15 are outside the MPEG-1 and MPEG-2 tables but are understood by players.
  e->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
  if (!is_lossless(codec->name)) {
    // Quality 10000 gives the finest quantiser (2), quality 0 the coarsest (31).
    const int32_t q = 31 - movie_codec_options.quality * 29 / kMaxQuality;
    e->flags |= AV_CODEC_FLAG_QSCALE;
    e->global_quality = FF_QP2LAMBDA * q;
    e->qmin = e->qmax = q;
  }
  if (state.out->oformat->flags & AVFMT_GLOBALHEADER) e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int r = avcodec_open2(e, codec, nullptr); r < 0) return open_result(r, kMovieCodecRefused);
  return 1;
}

// Frame buffers and the conversion from the image's rows to the encoder's picture.
int32_t open_frames(int32_t width, int32_t height) {
  state.width = width;
  state.height = height;
  state.row_bytes = movie_row_bytes(width);
  state.rows = static_cast<uint8_t*>(av_mallocz(static_cast<size_t>(state.row_bytes) * static_cast<size_t>(height)));
  state.picture = av_frame_alloc();
  state.packet = av_packet_alloc();
  if (!state.rows || !state.picture || !state.packet) return kMovieNoMemory;
  state.picture->format = state.encoder->pix_fmt;
  state.picture->width = state.encoder->width;
  state.picture->height = state.encoder->height;
  if (av_frame_get_buffer(state.picture, 0) < 0) return kMovieNoMemory;
  state.scaler = sws_getContext(width, height, AV_PIX_FMT_BGR24, state.encoder->width, state.encoder->height,
                                state.encoder->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
  if (!state.scaler) return kMovieNoMemory;
  return 1;
}

// A step of the libraries that failed: 0, with errno set to ENOMEM when it was for want of memory (the reason the
// frame's message gives).
int32_t step_failed(int error) {
  if (no_memory(error)) errno = ENOMEM;
  return 0;
}

// Sends a picture (null: the end) and writes every packet the encoder gives back. 1, or 0 on an error.
int32_t encode(AVFrame* picture) {
  if (const int r = avcodec_send_frame(state.encoder, picture); r < 0) return step_failed(r);
  for (;;) {
    const int r = avcodec_receive_packet(state.encoder, state.packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 1;
    if (r < 0) return step_failed(r);
    av_packet_rescale_ts(state.packet, state.encoder->time_base, state.stream->time_base);
    state.packet->stream_index = state.stream->index;
    if (const int w = av_interleaved_write_frame(state.out, state.packet); w < 0) return step_failed(w);
  }
}

int32_t make_output(const char* container) {
  const int r = avformat_alloc_output_context2(&state.out, nullptr, container, state.work.temp);
  if (r < 0 || !state.out) return open_result(r, kMovieNoStream);
  state.stream = avformat_new_stream(state.out, nullptr);
  return state.stream ? 1 : kMovieNoMemory;  // a stream of a new container lacks nothing but memory
}

// The libraries write into the open working file through these two: a write that falls short is an error at once
// (the file is unbuffered), and the muxer seeks back to complete the headers at the end.
int write_to_work(void* opaque, uint8_t* data, int size) {
  FILE* f = static_cast<FILE*>(opaque);
  if (size < 0 || std::fwrite(data, 1, static_cast<size_t>(size), f) != static_cast<size_t>(size)) return AVERROR(EIO);
  return size;
}

int64_t seek_in_work(void* opaque, int64_t offset, int whence) {
  FILE* f = static_cast<FILE*>(opaque);
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return open_file_size(f);
  if (std::fseek(f, static_cast<long>(offset), whence) != 0) return AVERROR(EIO);
  return std::ftell(f);
}

constexpr int kIoBufferSize = 1 << 16;

int32_t start_output() {
  uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  if (!buffer) return kMovieNoMemory;
  state.io = avio_alloc_context(buffer, kIoBufferSize, 1, state.work.file, nullptr, write_to_work, seek_in_work);
  if (!state.io) {
    av_free(buffer);
    return kMovieNoMemory;
  }
  state.out->pb = state.io;
  state.out->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (const int r = avformat_write_header(state.out, nullptr); r < 0) return open_result(r, kMovieCodecRefused);
  state.header_written = 1;
  return 1;
}

// Makes the movie's own working file beside path, held open until the movie is closed.
bool open_working_file(const char* path) {
  last_working_file[0] = 0;
  last_delivery = MovieDelivery{};
  if (!working_file_open(&state.work, path)) return false;
  std::snprintf(last_working_file, sizeof last_working_file, "%s", state.work.temp);
  last_delivery.to_pipe = state.work.mode == kStandInDirect ? 1 : 0;
  // Every write reaches the file as the libraries hand it over, so that a failure shows at the write.
  std::setvbuf(state.work.file, nullptr, _IONBF, 0);
  return true;
}

// The container, encoder and frame buffers of a new movie, its header written into the open working file; 1, or a
// MovieOpenResult (what was made is then for the caller to release).
int32_t start_new(const char* container, const AVCodec* codec, int32_t width, int32_t height,
                  int32_t frames_per_second) {
  int32_t r = make_output(container);
  if (r != 1) return r;
  const AVPixelFormat format = pixel_format_for(codec, AV_PIX_FMT_NONE);
  int32_t cw, ch;
  coded_size(format, width, height, &cw, &ch);
  if ((r = open_encoder(codec, format, cw, ch, AVRational{frames_per_second, 1})) != 1) return r;
  if (const int p = avcodec_parameters_from_context(state.stream->codecpar, state.encoder); p < 0)
    return open_result(p, kMovieNoStream);
  // Quality-driven encoders state no bit rate; the MPEG system stream sizes its buffers from one, so
  // it is given a generous estimate (a compressed frame never reaches a third of the raw one).
  if (state.stream->codecpar->bit_rate <= 0) {
    state.stream->codecpar->bit_rate = static_cast<int64_t>(cw) * ch * 8 * frames_per_second;
  }
  state.stream->time_base = state.encoder->time_base;
  state.stream->avg_frame_rate = state.encoder->framerate;
  if ((r = open_frames(width, height)) != 1) return r;
  if ((r = start_output()) != 1) return r;
  state.frame_count = 0;
  state.next_pts = 0;
  state.key_frame = 0;
  return 1;
}

// A new movie; the codec is asked for unless one is given.
int32_t open_new(const char* path, int32_t width, int32_t height, int32_t frames_per_second,
                 const char* given_codec = nullptr) {
  const char* container = movie_container_for(path);
  // A pipe or a device is opened before the codec is asked for: one that cannot be written to (a named pipe that no
  // program reads, where no reader is waited for) is refused before any question.
  const bool direct = only_written_to(path);
  if (direct && !open_working_file(path)) return kMovieCannotOpen;
  std::string codec_name;
  if (given_codec) {
    codec_name = given_codec;
  } else if (choose_codec(container, path, nullptr, &codec_name) != 1) {
    return direct ? fail(kMovieCancelled) : kMovieCancelled;
  }
  const AVCodec* codec = avcodec_find_encoder_by_name(codec_name.c_str());
  if (!codec) return direct ? fail(kMovieNoEncoder) : kMovieNoEncoder;
  if (!direct) {
    make_path_dirs(path);
    if (!open_working_file(path)) return kMovieCannotOpen;
  }
  if (frames_per_second < 1) frames_per_second = 1;
  const int32_t r = start_new(container, codec, width, height, frames_per_second);
  if (r != 1) return fail(r);
  state.path = path;
  state.codec = codec_name;
  state.rate = frames_per_second;
  return kMovieOpened;
}

// The rate of an existing stream as a fraction: its average rate, else its base rate, else its time base.
AVRational stream_rate(const AVStream* s) {
  if (s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0) return s->avg_frame_rate;
  if (s->r_frame_rate.num > 0 && s->r_frame_rate.den > 0) return s->r_frame_rate;
  if (s->time_base.num > 0 && s->time_base.den > 0) return av_inv_q(s->time_base);
  return AVRational{15, 1};
}

int32_t open_existing(const char* path, int32_t width, int32_t height) {
  char resolved[4096];
  if (!resolve_path(path, resolved, sizeof resolved)) return kMovieCannotOpen;
  AVFormatContext* in = nullptr;
  if (const int r = avformat_open_input(&in, resolved, nullptr, nullptr); r < 0)
    return open_result(r, kMovieCannotOpen);
  struct InputCloser {
    AVFormatContext** in;
    ~InputCloser() { avformat_close_input(in); }
  } closer{&in};
  if (const int r = avformat_find_stream_info(in, nullptr); r < 0) return open_result(r, kMovieCannotOpen);
  const int index = av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return kMovieNoVideo;
  AVStream* source = in->streams[index];
  const AVCodecParameters* par = source->codecpar;
  const AVRational rate = stream_rate(source);
  animation_state.frame_rate = movie_rate_from(rate.num, rate.den);
  existing_width = par->width;
  existing_height = par->height;
  const AVCodec* codec = avcodec_find_encoder(par->codec_id);
  const AVPixelFormat format = pixel_format_for(codec ? codec : avcodec_find_encoder(AV_CODEC_ID_MJPEG),
                                                static_cast<AVPixelFormat>(par->format));
  int32_t cw, ch;
  coded_size(format, width, height, &cw, &ch);
  const bool same_size = (par->width == width || par->width == cw) && (par->height == height || par->height == ch);
  if (!same_size) return kMovieWrongSize;
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(par->format));
  const bool palettised = (d && (d->flags & AV_PIX_FMT_FLAG_PAL)) ||
                          (par->bits_per_coded_sample > 0 && par->bits_per_coded_sample <= 8);
  if (palettised) return kMoviePalettised;
  if (!codec) return kMovieNoEncoder;
  const char* container = in->iformat && std::strstr(in->iformat->name, "mpeg") ? "mpeg" : "avi";
  std::string codec_name;
  if (choose_codec(container, path, codec->name, &codec_name) != 1) return kMovieCancelled;
  if (!open_working_file(path)) return kMovieCannotOpen;
  int32_t r = make_output(container);
  if (r != 1) return fail(r);
  if (const int p = avcodec_parameters_copy(state.stream->codecpar, par); p < 0)
    return fail(open_result(p, kMovieNoStream));
  state.stream->codecpar->codec_tag = 0;
  state.stream->time_base = av_inv_q(rate);
  state.stream->avg_frame_rate = rate;
  if ((r = open_encoder(codec, format, par->width, par->height, rate)) != 1) return fail(r);
  if ((r = open_frames(width, height)) != 1) return fail(r);
  if ((r = start_output()) != 1) return fail(r);

  // Every packet already there is copied; the new frames follow the last one.
  AVPacket* packet = av_packet_alloc();
  if (!packet) return fail(kMovieNoMemory);
  int32_t copied = 0;
  int64_t last = -1;
  // The copy starts at time 0 as a new movie does: a container that starts its streams later (the MPEG system
  // stream's buffering delay) would otherwise move the old frames later with each continuation, onto the new ones.
  const int64_t start = source->start_time != AV_NOPTS_VALUE ? source->start_time : 0;
  while (av_read_frame(in, packet) >= 0) {
    if (packet->stream_index == index) {
      if (packet->pts != AV_NOPTS_VALUE) packet->pts -= start;
      if (packet->dts != AV_NOPTS_VALUE) packet->dts -= start;
      const int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
      if (ts != AV_NOPTS_VALUE) {
        const int64_t at = av_rescale_q(ts, source->time_base, state.encoder->time_base);
        if (at > last) last = at;
      } else {
        ++last;
      }
      av_packet_rescale_ts(packet, source->time_base, state.stream->time_base);
      packet->stream_index = state.stream->index;
      packet->pos = -1;
      if (const int w = av_interleaved_write_frame(state.out, packet); w < 0) {
        av_packet_free(&packet);
        return fail(open_result(w, kMovieCannotOpen));
      }
      ++copied;
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  state.frame_count = copied;
  // The old frames fill the times from 0 on, one a frame: where their packets state no presentation time (an encoder
  // that delays its output gives its last frames' decoding times only), the latest time read falls short of the last.
  state.next_pts = last + 1 > copied ? last + 1 : copied;
  state.last_pts = state.next_pts - 1;
  state.key_frame = 1;
  return kMovieOpened;
}

// The writer's notes go no further than fatal errors: it reports its own failures through its results and the
// caller's messages, and the libraries' notes (such as the MPEG system stream's buffer model) would only clutter
// the output.
struct QuietLibraries {
  QuietLibraries() { av_log_set_level(AV_LOG_FATAL); }
} quiet_libraries;

int32_t codecs_for(const char* container, MovieCodecChoice* out, int32_t max) {
  const AVOutputFormat* format = av_guess_format(container, nullptr, nullptr);
  int32_t n = 0;
  for (const CodecRow& row : kCodecs) {
    if (n >= max || std::strcmp(row.container, container) != 0) continue;
    const AVCodec* codec = avcodec_find_encoder_by_name(row.name);
    if (!codec) continue;
    // Only a container that knows it cannot hold the codec rules it out; the MPEG system stream
    // does not say, and carries MPEG-1 and MPEG-2 video alike.
    if (format && avformat_query_codec(format, codec->id, FF_COMPLIANCE_NORMAL) == 0) continue;
    out[n++] = {row.name, row.label};
  }
  return n;
}

// Whether everything handed to the file so far reached it.
bool output_intact() { return state.io && state.io->error >= 0 && state.work.file && !std::ferror(state.work.file); }

// After a frame that was not written: the working file is cut back to its whole frames, so that it holds no part of
// the frame that failed.
void keep_whole_frames() {
  FILE* f = state.work.file;
  if (!f) return;
  std::clearerr(f);
  if (state.whole_size > 0 && open_file_size(f) > state.whole_size) cut_open_file(f, state.whole_size);
}

// A movie made for a pipe or a device: finished, and copied whole into it (after a frame that was not written, the
// reader gets nothing). What the reader got is kept for avi_delivery.
int32_t close_into_pipe() {
  last_delivery.frames_made = state.written;
  if (!state.header_written || state.written == 0 || state.failed) {
    release(false);
    return kMovieClosedNothing;
  }
  bool intact = encode(nullptr) == 1;
  if (av_write_trailer(state.out) < 0) intact = false;
  avio_flush(state.io);
  if (!output_intact()) intact = false;
  int32_t result = kMovieClosedKept;
  if (intact && stand_in_close(&state.work) == 1 && stand_in_place(&state.work) == 1) result = kMovieClosedInPlace;
  last_delivery.result = state.work.delivery;
  const uint64_t got = state.work.delivered;
  last_delivery.frames_got = static_cast<int32_t>(
      std::count_if(state.frame_ends.begin(), state.frame_ends.end(),
                    [got](int64_t end) { return static_cast<uint64_t>(end) <= got; }));
  release(false);
  return result;
}

int32_t close_movie() {
  if (state.work.mode == kStandInDirect) return close_into_pipe();
  if (!state.header_written || state.written == 0) {
    release(false);
    return kMovieClosedNothing;
  }
  bool intact = !state.failed;
  if (state.failed) {
    keep_whole_frames();
  } else {
    // The movie is finished so that what was written plays.
    if (encode(nullptr) != 1) intact = false;
    if (av_write_trailer(state.out) < 0) intact = false;
    avio_flush(state.io);
    if (!output_intact()) intact = false;
  }
  // Only a whole movie replaces the file of its name, and only when no interrupting signal has come by the time it
  // would (an interrupted run replaces nothing); otherwise the frames stay in the working file.
  int32_t result = kMovieClosedKept;
  if (intact && stand_in_close(&state.work) == 1 && interrupt_signal() == 0) {
    result = stand_in_place(&state.work) == 1 ? kMovieClosedInPlace : kMovieClosedNotRenamed;
  }
  release(true);
  return result;
}

// The movie finished in its working file, which keeps its name: the file at path is not replaced.
int32_t close_movie_kept() {
  // A pipe or a device keeps nothing: its reader gets the frames made so far.
  if (state.work.mode == kStandInDirect) return close_into_pipe();
  if (!state.header_written || state.written == 0) {
    release(false);
    return kMovieClosedNothing;
  }
  bool intact = !state.failed;
  if (intact) {
    if (encode(nullptr) != 1) intact = false;
    if (av_write_trailer(state.out) < 0) intact = false;
    avio_flush(state.io);
    if (!output_intact()) intact = false;
  }
  if (!intact) keep_whole_frames();
  stand_in_close(&state.work);
  release(true);
  return kMovieClosedKept;
}

int32_t open_movie(const char* path, int32_t width, int32_t height, int32_t mode, int32_t frames_per_second) {
  close_movie();
  existing_width = existing_height = 0;
  if (!path || !path[0] || width <= 0 || height <= 0) return kMovieCannotOpen;
  try {
    if (mode == kMovieCreate) return open_new(path, width, height, frames_per_second);
    return open_existing(path, width, height);
  } catch (const std::bad_alloc&) {
    // Whatever was made of the movie goes.
    return fail(kMovieNoMemory);
  }
}

int32_t write_frame_now(int32_t frame);

// The new movie, which has no frame yet, made again for frames of width by height: what was written of it goes.
int32_t restart_at(int32_t width, int32_t height) {
  const AVCodec* codec = avcodec_find_encoder_by_name(state.codec.c_str());
  release_coding();
  if (!codec || !state.work.file || cut_open_file(state.work.file, 0) != 1 ||
      std::fseek(state.work.file, 0, SEEK_SET) != 0) {
    return 0;
  }
  return start_new(movie_container_for(state.path.c_str()), codec, width, height, state.rate);
}

// A frame not written fails the movie once it is open: the file of its name is then left as it was.
int32_t write_frame(int32_t frame) {
  if (!state.header_written || !state.encoder) return 0;
  if (state.failed) return 0;
  try {
    if (write_frame_now(frame) == 1) return 1;
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
  }
  state.failed = 1;
  return 0;
}

int32_t write_frame_now(int32_t frame) {
  // A script may set its image size after the movie was opened: a new movie that has no frame yet
  // starts again at the size of its first frame, with the codec already chosen, in the same working file (a pipe's
  // reader gets one movie).
  if (state.frame_count == 0 && state.written == 0 && !state.path.empty() &&
      (image_width != state.width || image_height != state.height) && image_width > 0 && image_height > 0) {
    if (const int32_t r = restart_at(image_width, image_height); r != 1) {
      if (r == kMovieNoMemory) errno = ENOMEM;
      return 0;
    }
  }
  if (!vidmem24.rows || image_width != state.width || image_height != state.height || vidmem24.width < state.width ||
      vidmem24.height < state.height) {
    return 0;
  }
  for (int32_t y = 0; y < state.height; ++y) {
    const uint32_t* src = vidmem24_row(y);
    uint8_t* dst = state.rows + static_cast<size_t>(y) * static_cast<size_t>(state.row_bytes);
    for (int32_t x = 0; x < state.width; ++x) {
      dst[x * 3] = static_cast<uint8_t>(src[x]);
      dst[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
      dst[x * 3 + 2] = static_cast<uint8_t>(src[x] >> 16);
    }
  }
  if (const int r = av_frame_make_writable(state.picture); r < 0) return step_failed(r);
  const uint8_t* planes[1] = {state.rows};
  const int strides[1] = {state.row_bytes};
  sws_scale(state.scaler, planes, strides, 0, state.height, state.picture->data, state.picture->linesize);
  int64_t pts = state.next_pts + (static_cast<int64_t>(frame) - state.frame_count);
  if (pts <= state.last_pts) pts = state.last_pts + 1;
  state.picture->pts = pts;
  state.picture->quality = state.encoder->global_quality;
  state.picture->pict_type = state.key_frame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  state.key_frame = 0;
  if (encode(state.picture) != 1) return 0;
  // Each frame reaches the working file as it is made, so a long movie's file grows while it renders and a
  // failure part way keeps the frames made so far.
  avio_flush(state.out->pb);
  if (!output_intact()) return 0;
  state.whole_size = avio_tell(state.out->pb);
  state.frame_ends.push_back(state.whole_size);  // may throw: the frame is then not counted (write_frame)
  state.last_pts = pts;
  ++state.written;
  return 1;
}

int32_t frame_count() { return state.frame_count; }
int32_t width() { return existing_width; }
int32_t height() { return existing_height; }
int32_t is_open() { return state.header_written; }
const char* working_file() { return last_working_file; }
MovieDelivery delivery() { return last_delivery; }
int32_t reader_gone() { return stand_in_reader_gone(&state.work); }

}  // namespace

extern "C" const MovieLibrary* dalvenor_movie_library() {
  static const MovieLibrary table = {open_movie,   write_frame,      close_movie, frame_count, width,
                                     height,       is_open,          codecs_for,  working_file, close_movie_kept,
                                     delivery,     reader_gone};
  return &table;
}
