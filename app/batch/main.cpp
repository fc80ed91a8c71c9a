// SPDX-License-Identifier: GPL-3.0-or-later
// dtf-batch: the Fourier approximation of the window program dtf-approx from a command
// line, with the window's own run, reports, files and graphs (see BatchRun.h).

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/batch/BatchRun.h"
#include "platform/FileSave.h"
#include "platform/MemoryRoom.h"

namespace {

// The backups left by saves that were killed while writing a file in place, one line each.
void TellLeftBackups() {
    for (const std::string& message : filesave::FindLeftBackups()) {
        std::string line;
        for (char c : message)
            if (c != '\r') line += c == '\n' ? ' ' : c;
        std::fprintf(stderr, "dtf-batch: %s\n", line.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!memoryroom::RoomToStart()) {
        std::fputs("dtf-batch: not enough memory\n", stderr);
        return 1;
    }
    filesave::IgnoreFileSizeLimitSignal();
    TellLeftBackups();
    // A closed standard output (a reader such as head that has had enough) is not the end of
    // the call: the later actions still run, and the call ends quietly (see OutputWritten).
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = RunBatch(args, std::cout, std::cerr, true);
    std::cout.flush();
    TellLeftBackups();  // also those its saves found beside their files
    return status;
}
