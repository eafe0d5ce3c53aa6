#pragma once

#include <csignal>
#include <cstring>
#include <unistd.h>

// Ends the test program with a message when what it guards waits for longer than it may: a reader
// caught in the open of a FIFO would otherwise hang the whole run.
class StuckGuard {
public:
    StuckGuard(unsigned seconds, const char* what)
    {
        s_what = what;
        std::signal(SIGALRM, [](int) {
            const char lead[] = "\nSTUCK, waiting for ever: ";
            (void)!::write(STDERR_FILENO, lead, sizeof lead - 1);
            (void)!::write(STDERR_FILENO, s_what, std::strlen(s_what));
            (void)!::write(STDERR_FILENO, "\n", 1);
            ::_exit(1);
        });
        ::alarm(seconds);
    }
    ~StuckGuard()
    {
        ::alarm(0);
        std::signal(SIGALRM, SIG_DFL);
    }
    StuckGuard(const StuckGuard&) = delete;
    StuckGuard& operator=(const StuckGuard&) = delete;

private:
    static inline const char* s_what = "";
};
