#pragma once
// The entry of the console engine orvo, callable in-process: reads the
// command line, checks the configuration file, creates the output file,
// shows the banner, runs the deck and reports the run time.

namespace orvo {

// Runs the engine on the command line argv[0..argc-1] (argv[0] the program's
// name) and returns the exit code: 0 after a completed run and after the
// usage asked for by -h or --help, 1 after every failure (the usage text
// without a deck, an unknown option, a file that cannot be opened or
// written, every fatal error). Every failure but the usage text without a
// deck leaves a line on the standard error that starts with "ERROR" or
// "Control File Error"; the deck is opened before the output file. Without
// an output file the print-out takes the standard output and the console
// the standard error. The output file is closed on return, however the run
// ended.
int RunOrvo(int argc, const char* const* argv);

}  // namespace orvo
