// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files as the program writes them: Windows-1251 bytes, every line ended by CR LF.
// In memory all texts are UTF-8. A file is replaced only once its new content is fully
// written (temporary file beside it, then rename), so a failed write keeps the old bytes.

#include <string>
#include <string_view>
#include <vector>

namespace textfile {

// UTF-8 to Windows-1251; a character the code page cannot hold becomes "?".
std::string Utf8ToCp1251(std::string_view utf8);
// Windows-1251 to UTF-8; every byte maps to a character (0x98, unassigned in the code
// page, maps to U+0098), and Utf8ToCp1251 gives the same bytes back.
std::string Cp1251ToUtf8(std::string_view bytes);

// Joins the lines, each followed by CR LF, in Windows-1251.
std::string LinesToCp1251Text(const std::vector<std::string>& utf8Lines);

// Splits bytes into lines: CR LF, a lone CR and a lone LF each end a line; a final line
// without a break counts; the text ends at the first NUL byte.
std::vector<std::string> SplitLines(std::string_view bytes);

// Writes bytes to path, replacing an existing file only when the new one is complete: the
// new contents go into a file without a name in the same folder, which gets a name (no
// longer than the target's) only for the rename over the target, so that a crash leaves
// nothing behind; where the file system has no such files, a named temporary file is used.
// The replacement keeps the old file's owner and group where the process may give them,
// and its permissions. Through a symbolic link the file at the end of the links is the one
// written, and created when it does not exist; a link in a sticky folder that anyone may
// write is not followed unless it belongs to us or to the folder's owner. A device, FIFO or
// socket is written in place and never replaced (a FIFO without a reader fails at once). A
// file we may not write is not replaced (as a plain write would fail).
// On failure returns false and sets errorText to the system's error description.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* errorText = nullptr);
bool WriteTextLines(const std::string& path, const std::vector<std::string>& utf8Lines,
                    std::string* errorText = nullptr);
// For tests: false makes the saves use a named temporary file, as on a file system without
// unnamed ones. True by default.
void UseUnnamedTemporaryFiles(bool use);

// Reads a whole regular file (through links, the file they lead to); anything else (a
// folder, a device, a FIFO, a socket) fails at once. With stopAtNul the text ends at the
// first NUL byte and reading stops there. Running out of memory is a failed read like any
// other.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* errorText = nullptr,
                   bool stopAtNul = false);
// Reads a Windows-1251 text file into UTF-8 lines (SplitLines rules).
bool ReadTextLines(const std::string& path, std::vector<std::string>& utf8Lines, std::string* errorText = nullptr);

// A write past the process's file-size limit (ulimit -f) then fails with an error the
// program reports, instead of the signal ending the program. Called once at start.
void IgnoreFileSizeLimitSignal();

// The runtime-library helpers the file commands use.
bool FileExists(const std::string& path);             // a regular file (not a folder) exists
std::string ExtractFileExt(const std::string& path);  // from the last dot of the name part, "" when none
// The file-name rule of the save commands: a name whose extension is ext in any letter case
// stays as it is; any other name gets ext appended.
std::string WithExtension(const std::string& path, const std::string& ext);
std::string UpperCase(std::string_view s);  // ASCII letters only
std::string LowerCase(std::string_view s);

}  // namespace textfile
