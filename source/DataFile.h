// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data file of the table's own function: TDataTable, read by ReadDataFile (a file) or
// ReadDataText (bytes in memory).
//
// Format: text, one point a line, either one number Y (the interval then comes from the
// caller) or two numbers X Y, every data line with as many as the first. Numbers are read
// by the program's number rules (StrToFloat) with the decimal separator in force; between
// them blanks, tabs, or one ";" with or without blanks around it. "#" starts a comment up to
// the end of its line; blank and comment lines are skipped; a line ends with CR LF, LF or a
// lone CR. UTF-8 or Windows-1251: the numbers are ASCII, other bytes may stand only in
// comments; a UTF-8 byte-order mark at the start is skipped. Lines are counted from 1.
//
// X must be equally spaced. With h = (X_last - X_first) / (N - 1), x_i = i * h + X_first (as
// the run computes its points), and u_i the unit of the last printed digit of the text of
// X on line i (10^(exponent - digits after the decimal separator): "0.25" 0.01, "3" 1,
// "1.5E-3" 0.0001), a line is in step when
//     |X_i - x_i| <= (u_first + u_i + u_last) / 2 + 2^-60 * (|X_first| + |X_i| + |X_last|)
// and never more than h / 4: half a unit of each printed text is what its rounding can
// give, the last term covers the Extended reading and arithmetic, and the quarter step
// catches a line left out or repeated whatever the digits. The first line out of step is
// named; so is the first line that cannot be read. X_last must be larger than X_first.
//
// The bytes are mapped (mmap), not copied, and read in blocks side by side on the cores
// (ParallelFor): once to count the lines, once to read the numbers into Y. Each number is
// read by the same rules on any thread: the same table whatever the cores.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Progress.h"
#include "platform/Types.h"

struct TDataTable {
    int Columns = 0;      // 1: Y alone; 2: X Y
    int32_t N = 0;        // the number of points, >= 2
    Extended Xb = 0;      // the first and the last X (two columns; 0 for one)
    Extended Xe = 0;
    TD1ArrExt Y;          // N values
};

enum class TDataLoad {
    Loaded,     // table holds the file's points
    Refused,    // message is the whole text of the error box; table is as it was
    Cancelled,  // the observer cancelled; table is as it was
};

// Reads the data file at path. The message names the file as path gives it; an empty path
// is refused with kDataNoFile.
TDataLoad ReadDataFile(const std::string& path, TDataTable& table, std::string& message,
                       IProgress* progress = nullptr, int stage = kStagePrepare);

// The same from bytes in memory; name stands for the file's name in the message.
TDataLoad ReadDataText(std::string_view bytes, const std::string& name, TDataTable& table, std::string& message,
                       IProgress* progress = nullptr, int stage = kStagePrepare);

// One number of a data line (a text without blanks) as StrToFloat reads it, the same bits;
// unitExponent is the decimal exponent of its last printed digit. False: not a number.
bool ReadDataNumber(std::string_view field, Extended& value, int& unitExponent);
