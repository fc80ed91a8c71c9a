// dtf-batch: the Fourier approximation of the window program dtf-approx from a command
// line, with the window's own run, reports, files and graphs (see BatchRun.h).

#include <iostream>
#include <string>
#include <vector>

#include "app/batch/BatchRun.h"
#include "platform/TextFile.h"

int main(int argc, char** argv) {
    textfile::IgnoreFileSizeLimitSignal();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunBatch(args, std::cout, std::cerr);
}
