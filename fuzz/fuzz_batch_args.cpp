// SPDX-License-Identifier: GPL-3.0-or-later
// dtf-batch's command line: any argument vector parses or fails with a message, never
// faults, and a successful parse gives only well-formed steps.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch/BatchCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Arguments are separated by NUL bytes, as in a real argv.
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    TBatchCommandLine cl;
    std::string error;
    if (!ParseBatchCommandLine(args, cl, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    for (const auto& step : cl.steps) {
        const bool graphKnown = std::string_view("pidsc").find(step.graph) != std::string_view::npos;
        if (step.kind == TBatchStep::Kind::SaveGraph && !graphKnown) std::abort();
        if (step.kind == TBatchStep::Kind::Maclaurin && (step.index < 0 || step.index > 8)) std::abort();
    }
    return 0;
}
