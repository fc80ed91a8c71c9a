// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Another user for the permission tests: root ignores permissions, so a test run as root
// does its writes as "nobody" instead. That user reaches only what every user may reach: a
// folder of mode 0700 on the way (root's home, a mktemp -d folder) stops it.

#include <sys/types.h>

#include <filesystem>
#include <string>

inline constexpr uid_t kNobodyUid = 65534;
inline constexpr gid_t kNobodyGid = 65534;

// Whether the test runs as root and so has to change user.
bool RunsAsRoot();

// Whether "nobody" can search every folder on the way to path and path itself (checked in
// a child that has become that user). Always true when the test does not run as root.
bool NobodyCanReach(const std::filesystem::path& path);

// The reason a test skips when "nobody" cannot reach path.
std::string UnreachableReason(const std::filesystem::path& path);

// A copy of program that "nobody" can start: the program itself, and every shared library
// that it loads from a folder "nobody" cannot reach, copied into folder (which that user
// must reach). Returns the copy's path, or "" (and the reason in why) when no copy could be
// made. When libraries were copied, libraryPath is their folder (for LD_LIBRARY_PATH),
// otherwise "". Not root: the program itself, nothing copied.
std::string ProgramCopyForNobody(const std::string& program, const std::filesystem::path& folder,
                                 std::string* libraryPath, std::string* why);
