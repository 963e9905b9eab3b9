#pragma once
// The program's log: one text file in the home's configuration folder that
// says how every run ended, so that a window that went away can be read
// about afterwards.
//
// A run ends in one of these ways, and each leaves a line:
// - through the program's own road (the start dialog's Exit, a refused
//   start): endedNormally() with its reason and exit code;
// - a fatal signal (a crash): the signal and the call stack, written from
//   the signal handler with async-signal-safe calls only; the signal's own
//   default action then ends the process as it would have;
// - a terminating signal from outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT);
// - std::terminate (an exception nobody caught), with the stack;
// - a fatal message of Qt (a lost display connection), with its text;
// - exit() called from anywhere but the program's own end, with Qt's last
//   warning (Qt ends a run that lost its display this way, after a warning).
// Every line starts with the UTC date and time and the process id.
// SIGPIPE is ignored: a reader that went away (a viewer, a pipe to another
// program) makes a write fail with EPIPE, which the writer reports, instead
// of ending the program without a word.
//
// The file is opened once and kept open, so the signal handler needs no
// allocation; lines are appended with one write() each.
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::programlog {

// The log file in `folder` (made when missing): "tarvo.log". An older log
// above 1 MiB is renamed to "tarvo.log.1" first. Writes the start line.
// False when the file cannot be opened, or what stands under its name is
// not a plain file (a link, a named pipe: never followed nor waited on);
// `why` then says so, naming the file, and the program runs on without a
// log.
bool open(const paths::Path& folder, std::string* why = nullptr);
// The open log's path; empty before open().
paths::Path file();
// Closes the log (tests).
void close();

// Appends one line, with the time and the process id before it.
void line(const std::string& text);

// Installs the handlers above (signals, terminate, exit hook). Once per
// process; calling it again changes nothing.
void installEndWatch();

// The program's own end: logs the reason and the exit code, and marks the
// end as known so that the exit hook stays silent.
void endedNormally(const std::string& reason, int exitCode);

}  // namespace tarvo::programlog
