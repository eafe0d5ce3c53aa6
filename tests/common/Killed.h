#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs work in a process of its own and kills that with SIGKILL after wait, as a crash would
// end it; true when the kill came before work was done.
inline bool killedDuring(const std::function<bool()>& work, std::chrono::microseconds wait)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    std::this_thread::sleep_for(wait);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}
