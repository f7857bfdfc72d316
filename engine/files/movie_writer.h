// AVI and MPEG movies of 24-bit frames, written through FFmpeg's libraries; one movie open at a time.
#pragma once

#include <cstdint>

constexpr int32_t kMovieCreate = 256;  // avi_open mode: a new movie; any other value continues one
constexpr int32_t kMovieContinue = 8;  // the mode the program continues a movie with

// Results of avi_open.
enum MovieOpenResult : int32_t {
  kMovieOpened = 1,
  kMovieCancelled = -1,         // the codec question was cancelled
  kMovieOldService = -1000,     // kept for callers; the libraries are always recent enough
  kMovieCannotOpen = -1001,     // the file (or its temporary companion) cannot be opened or read
  kMovieNoStream = -1002,       // the video stream cannot be created
  kMovieNoVideo = -1003,        // an existing file has no video stream
  kMovieWrongSize = -1004,      // an existing stream's size differs from the image
  kMoviePalettised = -1005,     // an existing stream has 8 bits per pixel or fewer
  kMovieNoEncoder = -1006,      // the chosen encoder cannot be had
  kMovieCodecRefused = -1007,   // the encoder or the container refused the format
  kMovieNoMemory = -1008,       // no memory for the frame rows or the conversion
};

// The codec choice, kept for the whole run of the program: the last codec chosen for each container
// and one quality (0 to 10000).
struct MovieCodecOptions {
  char avi_codec[32];
  char mpeg_codec[32];
  int32_t quality;
};
extern MovieCodecOptions movie_codec_options;
// 1 (at start): avi_open asks for the codec and quality. 0: unattended, the preselected codec is taken.
extern int32_t movie_ask_codec;
void reset_movie_codec_options();

// Opens a movie for frames of width by height. mode kMovieCreate makes a new movie; any other mode
// continues the existing file, taking over its frame rate (into frame_rate) and frame count. The movie
// is written to a working file of its own beside path (working_file_open; a continued movie's old frames are copied
// there first), held open until avi_close, and takes path's place when avi_close finishes it. Returns a MovieOpenResult; on failure
// everything opened is released and no file is left behind.
int32_t avi_open(const char* path, int32_t width, int32_t height, int32_t mode, int32_t frames_per_second);
// Writes the 24-bit frame buffer as frame number frame. 1 written; 0 when no movie is open, the frame does
// not fit the movie, or the libraries report an error. A frame not written after the open fails the movie:
// avi_close then leaves the file at path as it was.
int32_t avi_write_frame(int32_t frame);
// What avi_close did.
enum MovieCloseResult : int32_t {
  kMovieClosedNothing = 0,     // nothing open, or no frame written since the open: the working file is gone and the
                               // file at path (if any) is as it was
  kMovieClosedInPlace = 1,     // the movie is finished under its name
  kMovieClosedKept = 2,        // a frame or the movie's end was not written, or an interrupting signal came before
                               // the movie would take its name: the file at path is as it was, the frames written so
                               // far are in the working file
  kMovieClosedNotRenamed = 3,  // the movie is finished but could not take its name: it is in the working file
};
// Finishes the movie (the frames written so far stay playable) and releases everything; harmless when
// nothing is open. Returns a MovieCloseResult (for a pipe or a device, kMovieClosedInPlace when its reader got the
// whole movie).
int32_t avi_close();
// Finishes the movie as avi_close does, but leaves it in its working file, so that the file at path stays as it was
// (a run that was interrupted). Returns kMovieClosedKept when frames were written (the working file then holds whole
// frames: cut back to them when the movie's end could not be written), else kMovieClosedNothing (the working file is
// gone). A movie for a pipe or a device has no working file to stay in: it is closed as avi_close closes it.
int32_t avi_close_kept();
// What the reader of a pipe or a device named as the movie got. Such a movie is made in a file without a name and
// copied into it whole when it is closed (avi_close, or avi_close_kept after an interrupting signal: the frames made so
// far); a frame not written gives the reader nothing.
struct MovieDelivery {
  int32_t to_pipe;      // 1 when the movie opened last went to a pipe or a device
  int32_t result;       // how the copy went: a WritingEndResult, 0 when there was none
  int32_t frames_made;  // frames written into the movie
  int32_t frames_got;   // of them, the frames that reached the reader whole
};
// For the movie closed last.
MovieDelivery avi_delivery();
// 1 while the open movie goes to a pipe whose reader has gone.
int32_t avi_reader_gone();
// Frames the movie had when it was opened (0 for a new one).
int32_t avi_frame_count();
// The existing stream's width and height as read by the last continuing open.
int32_t avi_width();
int32_t avi_height();
// 1 while a movie is open.
int32_t avi_is_open();
// The working file of the movie opened last (kept after avi_close, so that a movie left there can be named); empty
// when none was made.
const char* avi_working_file();

// Bytes of one frame row of the movie's 24-bit frame buffer: 3 per pixel, padded to a multiple of 4.
int32_t movie_row_bytes(int32_t width);
// The container for a file name: "avi" or "mpeg" by its extension (".MPG", ".MPEG" make MPEG; anything
// else AVI).
const char* movie_container_for(const char* path);
// Encoders the installed libraries offer for a container, as (name, label) pairs; returns the count.
struct MovieCodecChoice {
  const char* name;
  const char* label;
};
int32_t movie_codecs_for(const char* container, MovieCodecChoice* out, int32_t max);
// Frames per second of a stream's rate and scale, rounded to the nearest whole number (at least 1).
int32_t movie_rate_from(int32_t rate, int32_t scale);
