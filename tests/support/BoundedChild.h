#pragma once
#include "support/HandBytes.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a piece of a test in a forked child under a watchdog (alarm) and an address-space cap a
// little above what the process holds at the fork, so that a reader that hangs, or allocates
// what a damaged file claims, ends that one case instead of the test program or the machine.
// The child's text comes back through a pipe. Under AddressSanitizer, whose shadow memory
// needs a huge address space, only the watchdog applies.
struct ChildOutcome
{
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    QByteArray text;

    bool ok() const { return exited && exitCode == 0; }
    QString describe() const
    {
        const QString how = exited ? QString("exit status %1").arg(exitCode)
                                   : QString("signal %1 (%2)").arg(signal).arg(strsignal(signal));
        return how + ": " + QString::fromUtf8(text);
    }
};

inline bool addressSpaceLimitWorks()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

inline ChildOutcome runBounded(const std::function<QByteArray()>& body, rlim_t headroomBytes,
    unsigned seconds)
{
    ChildOutcome outcome;
    int fds[2];
    if (pipe(fds) != 0) {
        outcome.text = "pipe failed";
        return outcome;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        outcome.text = "fork failed";
        return outcome;
    }
    if (pid == 0) {
        close(fds[0]);
        // Lives until _exit.
        const AddressSpaceLimit limit(headroomBytes);
        if (addressSpaceLimitWorks() && !limit.active())
            _exit(90);
        alarm(seconds);
        int status = 0;
        QByteArray text;
        try {
            text = body();
        } catch (const std::exception& e) {
            text = QByteArray("exception: ") + e.what();
            status = 3;
        }
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t wrote = write(fds[1], text.constData() + done, size_t(text.size() - done));
            if (wrote <= 0)
                break;
            done += wrote;
        }
        _exit(status);
    }
    close(fds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got > 0)
            outcome.text.append(buffer, int(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}
