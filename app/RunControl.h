#pragma once

namespace app {

// Asks a run to end at the end of its current frame, from anywhere: SIGINT, SIGTERM and
// SIGHUP (once the handlers are installed), a closed window, a test. Hosts poll stopRequested()
// between frames, then close their outputs (trace, analytics log, store) as after any run
// and return ExitStatus(). Knows nothing of the engine.
class RunControl {
  public:
    // SIGINT, SIGTERM and SIGHUP (the terminal closed) request a stop; a second one ends the
    // process at once, as the signal's default would. SIGPIPE is ignored, so a trace piped to a
    // reader that has gone is a failed write, reported after the run.
    static void InstallSignalHandlers();
    // Back to the default actions; pending requests stay.
    static void RemoveSignalHandlers();

    // signal: the signal that asked, 0 for a request from inside the program.
    static void RequestStop(int signal = 0);
    static bool stopRequested();
    // The signal that asked for the stop; 0 when none did.
    static int stopSignal();
    // The process's exit status: 128 + the signal after a stop a signal asked for (130 for
    // SIGINT, 143 for SIGTERM, 129 for SIGHUP), as a shell reports a process the signal ended; else
    // normal.
    static int ExitStatus(int normal);
    // Forgets the request, for the next run in the same process.
    static void Reset();
};

}  // namespace app
