// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a file's bytes (the log, the coefficient file, the exports, the pictures): the name
// is resolved one folder at a time and the file is judged by what was opened, never by a
// name checked and opened again; an existing file is replaced only once the new one is
// complete, or written in place where a replacement could not keep what the file had.

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace filesave {

// Writes bytes to path.
// - The path is resolved a folder at a time. Through a symbolic link (also one that names a
//   folder of the path) the file at the end of the links is the one written, and created
//   when it does not exist; a link in a sticky folder that anyone may write is not followed
//   unless it belongs to us or to the folder's owner (EACCES).
// - An existing file is opened once, and what was opened decides: a device, FIFO or socket
//   is written in place and never replaced (a FIFO without a reader fails at once); a file
//   we may not write is not touched (as a plain write would fail); the file this process's
//   standard output goes to gets the bytes through the standard output, like a device.
// - Otherwise the new contents go into a file without a name in the same folder (a named
//   temporary file where the file system has none), which gets the old file's owner, group,
//   permissions and extended attributes (ACLs included) and is renamed over the target.
// - Where that replacement could not keep the owner, group, permissions, attributes or the
//   file's other hard links, or cannot be created or renamed in that folder, the file is
//   written in place instead, once the room for the new size is reserved, so that a full
//   disk or a file-size limit fails before any byte of the old contents changes. A file with
//   other links in a folder that others may write is replaced, as anyone there could have
//   made that link.
// - A name ending in "/" and a path of PATH_MAX bytes or more are refused (EISDIR,
//   ENAMETOOLONG). On failure returns false and sets errorText to the system's description.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* errorText = nullptr);

// Whether a save of path could start: its folders resolve (with the link rule above), the
// name fits, and it is not a folder. Nothing is opened for writing and nothing is created.
bool CheckSaveName(const std::string& path, std::string* errorText = nullptr);

// The named temporary files: ".~dtf-PID-XXXXXX" beside the target. A save removes the ones
// of ours in its folder whose process is gone (left by a process killed mid-save).
std::string TemporaryFileName(pid_t pid, std::string_view suffix);
bool IsTemporaryFileName(std::string_view name, pid_t& pid);

// A write past the process's file-size limit (ulimit -f) then fails with an error the
// program reports, instead of the signal ending the program. Called once at start.
void IgnoreFileSizeLimitSignal();

// For tests: false makes the unnamed temporary file fail as on a file system without it
// (EOPNOTSUPP), so that the named one is used. True by default.
void UseUnnamedTemporaryFiles(bool use);
// For tests: called at each step of a save, in the saving thread.
enum class TSaveStep {
    NameResolved,     // the folder is open; the target's name is about to be opened
    ContentsWritten,  // the replacement holds the new contents; its rename is next
};
void SetSaveStepHook(std::function<void(TSaveStep)> hook);

}  // namespace filesave
