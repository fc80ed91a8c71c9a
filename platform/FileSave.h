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
#include <vector>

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
// - While a file is written in place, SIGINT, SIGTERM and SIGHUP are held in every thread
//   and take effect once it is written, and the old contents are kept in a backup that only
//   the user may read: beside the file (".NAME.~dtf-backup-XXXXXX") where the folder allows,
//   else in the user's cache folder ($XDG_CACHE_HOME or ~/.cache, "dtf-approx"); it goes once
//   the new contents are on the disk. A write that fails half-way gets the old contents back
//   from it. A process killed there (SIGKILL) leaves the backup for FindLeftBackups.
// - A name ending in "/" and a path of PATH_MAX bytes or more are refused (EISDIR,
//   ENAMETOOLONG). On failure returns false and sets errorText to the system's description.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* errorText = nullptr);

// One file of a set saved as one.
struct TFileBytes {
    std::string path;
    std::string_view bytes;
};

// Saves files that belong together (a table and its harmonics) as one, each by the rules of
// WriteFileReplacing: every new file is written in full (or, for one written in place, its
// room is reserved) before any of them replaces its old one, and then they are put in place
// one after another with SIGINT, SIGTERM and SIGHUP held. When one cannot be put in place,
// the ones already in place get their old contents back (a file that did not exist goes
// again). On failure returns false with failed the index of the file that failed, errorText
// the system's description, and restored true when files already in place were given back
// their old contents (false when none was in place yet, or one could not be given back). A
// device, a FIFO or the standard output among them is written last and cannot be taken back.
bool WriteFilesAsOne(const std::vector<TFileBytes>& files, std::string* errorText = nullptr, size_t* failed = nullptr,
                     bool* restored = nullptr);

// The backups left by in-place saves that were killed (SIGKILL, a crash) before their end:
// one message for each, naming the file and where its old contents are. Looks in the user's
// cache folder and in the folders saved into since the start; each backup is told once in a
// process, and again at the next start while it is there. A backup whose file still holds
// exactly its contents (killed before the first byte) is removed without a word. Called by
// the front ends at start (and may be called after saves).
std::vector<std::string> FindLeftBackups();
// The message of one left backup.
std::string LeftBackupMessage(const std::string& file, const std::string& backup);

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
    InPlaceBegun,     // the old contents are in the backup; the first byte in place is next
    PlacingFileOfSet, // a file of WriteFilesAsOne is about to replace its old one
};
void SetSaveStepHook(std::function<void(TSaveStep)> hook);

// For tests: the call that reserves the room of an in-place write (the system's fallocate
// by default; nullptr puts it back), so that a file system without it can be played.
using TFallocateCall = int (*)(int fd, int mode, off_t offset, off_t length);
void SetFallocateCall(TFallocateCall call);

}  // namespace filesave
