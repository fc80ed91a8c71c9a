// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file faults the save tests put in the way of a write, and the system's text for each.

#include <cerrno>
#include <cstring>
#include <string>

enum class TFault { ReadOnlyFolder, NameIsFolder, SizeLimit };

inline const char* FaultName(TFault f) {
    switch (f) {
    case TFault::ReadOnlyFolder: return "folder without write permission";
    case TFault::NameIsFolder: return "name of an existing folder";
    case TFault::SizeLimit: return "file-size limit of one block";
    }
    return "";
}

// The system's text for the fault, as the messages that carry it show it.
inline std::string SystemText(TFault f) {
    switch (f) {
    case TFault::ReadOnlyFolder: return std::strerror(EACCES);
    case TFault::NameIsFolder: return std::strerror(EISDIR);
    case TFault::SizeLimit: return std::strerror(EFBIG);
    }
    return "";
}
