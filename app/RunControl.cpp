#include "app/RunControl.h"

#include <atomic>
#include <csignal>

namespace app {
namespace {

// Written from signal handlers, so lock-free atomics only.
std::atomic<bool> stopFlag{false};
std::atomic<int> stopSignalNumber{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// SIGHUP: the terminal the run was started from has closed.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnStopSignal(int signal) {
    if (stopFlag.load()) {
        // Asked twice: the frame may be stuck, so end as the signal would.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopSignalNumber.store(signal);
    stopFlag.store(true);
}

void Install(void (*handler)(int), void (*pipeHandler)(int)) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes go on, so a signal never costs a trace line.
    action.sa_flags = SA_RESTART;
    action.sa_handler = handler;
    for (int signal : kStopSignals)
        sigaction(signal, &action, nullptr);
    action.sa_handler = pipeHandler;
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

void RunControl::InstallSignalHandlers() {
    Install(OnStopSignal, SIG_IGN);
}

void RunControl::RemoveSignalHandlers() {
    Install(SIG_DFL, SIG_DFL);
}

void RunControl::RequestStop(int signal) {
    if (!stopFlag.load()) stopSignalNumber.store(signal);
    stopFlag.store(true);
}

bool RunControl::stopRequested() {
    return stopFlag.load();
}

int RunControl::stopSignal() {
    return stopSignalNumber.load();
}

int RunControl::ExitStatus(int normal) {
    const int signal = stopSignalNumber.load();
    return stopFlag.load() && signal > 0 ? 128 + signal : normal;
}

void RunControl::Reset() {
    stopFlag.store(false);
    stopSignalNumber.store(0);
}

}  // namespace app
