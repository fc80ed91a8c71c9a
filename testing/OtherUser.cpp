// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

// The effective user is asked for, not the real one, because the effective user is what the
// system's permission checks go by.
bool RunsAsRoot() { return ::geteuid() == 0; }

// The child reports through its exit code: 0 for reachable, 1 for not reachable, 2 when it could
// not change user. Whatever is not a clean 0, a failed fork included, counts as unreachable.
bool NobodyCanReach(const fs::path& path) {
    if (!RunsAsRoot()) return true;
    // The name is built before the fork because building it allocates memory. In the child another
    // thread's lock on the heap could stay held for good.
    const std::string name = fs::absolute(path).string();
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    // The groups are given up before the user, since a process that is no longer root may not
    // change them.
    if (pid == 0) {
        // Only async-signal-safe calls in the child of a process that may have threads.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobodyGid, kNobodyGid, kNobodyGid) != 0 ||
            ::setresuid(kNobodyUid, kNobodyUid, kNobodyUid) != 0)
            ::_exit(2);
        ::_exit(::access(name.c_str(), F_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string UnreachableReason(const fs::path& path) {
    return "user " + std::to_string(kNobodyUid) + " cannot reach " + path.string() +
           " (a folder on the way is closed to other users; set TMPDIR to a folder they can reach)";
}

namespace {

// The shared libraries that the dynamic loader finds for program, as ldd lists them.
std::vector<std::string> LoadedLibraries(const std::string& program, std::string* why) {
    const std::string command = "/usr/bin/ldd '" + program + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::vector<std::string> libraries;
    if (!pipe) {
        *why = "cannot run ldd on " + program;
        return libraries;
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
    // Lines "\tname => /folder/name (0x...)"; the loader's own line has no arrow.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        // The slash in the pattern skips libraries without a path, such as "=> not found". The
        // path starts 4 characters after the match: "\tlibm.so.6 => /lib/libm.so.6 (0x1)" gives
        // "/lib/libm.so.6".
        const size_t arrow = line.find(" => /");
        if (arrow == std::string::npos) continue;
        const size_t from = arrow + 4, to = line.find(" (", from);
        libraries.push_back(line.substr(from, to == std::string::npos ? std::string::npos : to - from));
    }
    return libraries;
}

bool CopyReadable(const fs::path& from, const fs::path& to, std::string* why) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    // The mode is set outright to 0755, whatever the source or the umask gave, because the other
    // user must read and execute the copy.
    if (!ec) fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec, ec);
    if (ec) *why = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

std::string ProgramCopyForNobody(const std::string& program, const fs::path& folder, std::string* libraryPath,
                                 std::string* why) {
    // Cleared before the first return, so a path left from an earlier call is not taken for a new
    // library folder.
    libraryPath->clear();
    if (!RunsAsRoot()) return program;
    if (!NobodyCanReach(folder)) {
        *why = UnreachableReason(folder);
        return {};
    }
    const fs::path copy = folder / fs::path(program).filename();
    if (!CopyReadable(program, copy, why)) return {};
    const std::vector<std::string> libraries = LoadedLibraries(program, why);
    // LoadedLibraries reports failure only through why, so why must be empty when this function is
    // called. An empty list alone is no error.
    if (!why->empty()) return {};
    for (const std::string& library : libraries) {
        // Libraries that the other user can already reach stay where they are, and libraryPath
        // stays empty if that holds for all of them.
        if (NobodyCanReach(library)) continue;
        const fs::path libraryFolder = folder / "lib";
        std::error_code ec;
        fs::create_directories(libraryFolder, ec);
        fs::permissions(libraryFolder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec, ec);
        if (!CopyReadable(library, libraryFolder / fs::path(library).filename(), why)) return {};
        *libraryPath = libraryFolder.string();
    }
    return copy.string();
}
