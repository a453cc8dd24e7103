#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testing_support {

// Runs `body` in a forked child that may take at most `seconds` (0: no limit); what the
// child appends to its report comes back here, so a child's failed checks, or a child that
// hangs or dies, fail the test. Used where a test must change what a process can do
// (rights, file-size limits) or must survive a hang.
inline std::string InChild(unsigned seconds, const std::function<void(std::string& report)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        if (seconds) ::alarm(seconds);
        std::string report;
        body(report);
        if (!report.empty() && ::write(fds[1], report.data(), report.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " child did not finish;";
    return report;
}

}  // namespace testing_support
