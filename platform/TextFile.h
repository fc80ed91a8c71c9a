// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files as the program writes them: Windows-1251 bytes, every line ended by CR LF.
// In memory all texts are UTF-8. A file is replaced only once its new content is fully
// written (see platform/FileSave.h), so a failed write keeps the old bytes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSave.h"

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

// Writes the lines, each followed by CR LF, in Windows-1251, with filesave::WriteFileReplacing.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& utf8Lines,
                    std::string* errorText = nullptr);

// Reads a whole regular file (through links, the file they lead to); anything else (a
// folder, a device, a FIFO, a socket) fails at once. With stopAtNul the text ends at the
// first NUL byte and reading stops there. Running out of memory is a failed read like any
// other.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* errorText = nullptr,
                   bool stopAtNul = false);
// Reads a Windows-1251 text file into UTF-8 lines (SplitLines rules).
bool ReadTextLines(const std::string& path, std::vector<std::string>& utf8Lines, std::string* errorText = nullptr);

// The runtime-library helpers the file commands use.
bool FileExists(const std::string& path);             // a regular file (not a folder) exists
std::string ExtractFileExt(const std::string& path);  // from the last dot of the name part, "" when none
// Whether the name is an existing device, FIFO or socket (through links), a name under
// /dev/ that exists, or the file that the standard input, output or error goes to: a save
// writes there in place, and no extension is added to such a name.
bool IsDeviceName(const std::string& path);
// The file-name rule of the save commands: a name whose extension is ext in any letter case
// stays as it is; any other name gets ext appended. A name ending in "/" (a folder) and a
// device name (IsDeviceName) stay as they are.
std::string WithExtension(const std::string& path, const std::string& ext);
std::string UpperCase(std::string_view s);  // ASCII letters only
std::string LowerCase(std::string_view s);

}  // namespace textfile
