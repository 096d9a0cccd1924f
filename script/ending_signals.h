// How both programs meet the signals a careful Unix program handles:
// SIGTERM, SIGINT and SIGHUP end the program as its own end does (the
// recording finished, the output flushed), with the exit status a shell
// gives a program ended by that signal, 128 + its number; a second one
// while ending ends the process at once, with the same status; one that
// was ignored when the program started stays ignored. SIGPIPE and
// SIGXFSZ are ignored: a reader that has gone, or a file at its size limit,
// makes the write fail with a reason, which the program reports.
#pragma once

namespace rollumo::ending_signals {

// Once, early in main().
void install();

// The signal that asked the program to end, or 0 while none has.
int received();

// 128 + received(): the exit status of a program ended by it.
inline int exitStatus() { return 128 + received(); }

// A descriptor that becomes readable once a signal has come, for an event
// loop or a wait on input to watch; never read from it.
int watchFd();

// From now on a signal ends the process at once: for a stretch with
// nothing to finish (a search whose result is not printed yet).
void endAtOnce(bool on);

} // namespace rollumo::ending_signals
