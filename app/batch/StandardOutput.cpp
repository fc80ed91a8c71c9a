// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch/StandardOutput.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

bool StandardOutputReaderGone() {
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0) return false;
    if (!S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode)) return false;
    // The writing end of a pipe without readers polls as an error; a socket whose other
    // end is closed as hung up. Neither waits: the answer is there at once.
    pollfd p{STDOUT_FILENO, POLLOUT, 0};
    if (::poll(&p, 1, 0) != 1) return false;
    return (p.revents & (POLLERR | POLLHUP)) != 0;
}
