// The program's command line: its arguments as the system hands them over (or a line split into them), at most 16,
// and the options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t kMaxStartupArgs = 16;
// The longest path the system allows; the buffer holds sixteen such arguments, each quoted and separated on a line
// (or ended by a zero when handed over one by one).
constexpr int32_t kCommandLinePathMax = 4096;
constexpr int32_t kCommandLineSize = kMaxStartupArgs * (kCommandLinePathMax + 3) + 1;

// The arguments, in command_line_buffer; argument 0 is the program as it was started.
extern int32_t startup_argc;
extern char* startup_argv[kMaxStartupArgs];
// The copied command line (split in place), or the arguments handed over one after another, each ended by a zero;
// and the program path; each cut to kCommandLineSize - 1 characters.
extern char command_line_buffer[kCommandLineSize];
extern char program_path[kCommandLineSize];
// Arguments the line does not take because they come after the sixteenth (the program counting as the first), blank
// separated, and how many there were; start-up names them and fails the run, which goes on with the first sixteen.
// Each is named whole while the buffer has room for it (sixteen of the longest always fit); how many are named.
extern char command_line_refused[kCommandLineSize];
extern int32_t command_line_refused_count;
extern int32_t command_line_refused_named;
// Arguments longer than kCommandLinePathMax, wherever they stand: how many there were, and the first one's length and
// text as a message shows it (its beginning and end around "...", never a character cut in two; not yet escaped).
// Start-up refuses the whole run when there are any: the command line would mean something else without them.
constexpr size_t kTooLongShownSize = 128;
extern int32_t command_line_too_long_count;
extern size_t command_line_too_long_length;
extern char command_line_too_long[kTooLongShownSize];
// The message that refuses a run for an argument that is too long: it names the first such argument and says why.
std::string too_long_argument_message();

// Copies the line into command_line_buffer (cut to kCommandLineSize - 1 characters) and argument 0 into
// program_path; no argument is refused yet. take_startup_arguments splits it.
void set_command_line(const char* line);
// Takes the arguments as the system hands them over, each one argument as it is: the shell has split the line
// already, so a blank, a tab or a double quote inside an argument is part of it and the line is never joined and
// split again. Arguments longer than the longest path are left off and noted as too long; arguments past the
// sixteenth (the program counting as the first) are left off and noted in command_line_refused. argv[0] becomes
// program_path.
void set_command_line_args(int32_t argc, const char* const* argv);

// Splits line in place: blanks and tabs separate, a double quote opens an argument that runs to the next
// double quote or the end of the line. Stops at the line's terminating zero and after max_args
// arguments. Returns the count of arguments stored in argv.
int32_t split_command_line(char* line, char** argv, int32_t max_args);
// The same; rest (when not null) receives where the text left over after max_args arguments starts
// (the end of the line when nothing is left).
int32_t split_command_line_rest(char* line, char** argv, int32_t max_args, char** rest);
// Fills startup_argc and startup_argv: a line given with set_command_line is split (arguments left over after the
// sixteenth are added to command_line_refused, and any argument longer than the longest path is noted as too long);
// the arguments given with set_command_line_args are taken as they are. Runs once for each line or argument vector
// given; a second call changes nothing.
void take_startup_arguments();

// What an argument is: an option ("-o", "-t") or a file. Only "-" starts an option; "/" starts a path.
bool is_option_argument(const char* argument);
// Applies an option to the base name of saved frames (out, 256 characters) and to animation_output.
// "-o<name>" sets the base name; "-t<letter>" picks the output kind (t, j, b, f, a, v in either case);
// every other option and an unknown letter change nothing.
void apply_option(const char* argument, char* base_name);

// The usage: the options the program takes, one a line with what each does.
extern const char kCommandLineUsage[];
// What the options ask of the program.
enum CommandLineOptions : int32_t {
  kCommandLineUnknownOption = 0,  // an option the program does not take
  kCommandLineRun = 1,            // every option is taken: the program runs
  kCommandLineHelp = 2,           // "-h" or "--help": the usage is shown and nothing else done
};
// The options among the arguments (argument 0, the program, aside), read in order up to the first that is
// not one to run with: "-b" (unattended), "-o<name>" and "-t<letter>" with one of the letters t, j, b, f, a, v
// in either case let the program run. "-h" or "--help" asks for the usage, which goes into `message` (cut to
// `size`); any other option is unknown, and `message` names it and lists the options.
int32_t command_line_options_known(int32_t argc, const char* const* argv, char* message, size_t size);
