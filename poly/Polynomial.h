// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The polynomial P(X) = C0 + C1·X + C2·X² + … given by the texts of its coefficients:
// conversion of the texts to numbers, evaluation, the log line of the list, and the
// coefficient file (*.lbx). Plain C++: texts are UTF-8, numbers Extended.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/Types.h"

// The coefficient list: text i is the coefficient of X^i, exactly as typed, loaded or
// generated.
using TCoeffTexts = std::vector<std::string>;

// Converts every text with StrToFloat into coeffs (same length as the list; a text that
// does not convert becomes 0). True when every text converted; an empty list gives an
// empty array and true. Shows no message.
bool ListToCoefficients(const TCoeffTexts& list, TD1ArrA& coeffs);

// P(X) as a sum of the terms Ci·X^i in increasing power with a running power; a zero
// coefficient adds nothing but the power still advances, so a power that no non-zero term
// uses never matters. Every term is summed; each operation is rounded to Extended.
// Empty array: false, no message, P not written. A fault (a term or the sum not finite):
// P := 0, the error box kPolynomialErrorMessage, false.
bool PolynomialValue(const TD1ArrA& coeffs, Extended& P, Extended X);
// The same value without the error box (false where PolynomialValue shows it): safe to call
// from several threads at once.
bool PolynomialValueQuiet(const TD1ArrA& coeffs, Extended& P, Extended X);
// The same straight from the texts; a text that StrToFloat refuses fails the evaluation
// wherever it stands in the list.
bool ListPolynomialValue(const TCoeffTexts& list, Extended& P, Extended X);

// Appends one line to the log: kCoefficientsLinePrefix, then "c0=<text 0>;  c1=<text 1>;  …"
// (every entry followed by ";  "), or kNoPolynomialLine for an empty list.
void WriteCoefficients(const TCoeffTexts& list, TLog& log);

// ---- The coefficient file: one text per line in Windows-1251, every line ended by CR LF,
// no header; an empty list is an empty file. ----

inline constexpr const char* kCoeffFileExt = ".lbx";

// The file's bytes for a list, and the list for a file's bytes: CR LF, a lone CR and a lone
// LF each end a line, a last line without a break counts, the text ends at the first NUL.
std::string CoefficientsToFileBytes(const TCoeffTexts& list);
TCoeffTexts CoefficientsFromFileBytes(std::string_view bytes);

// Reads the whole file first (up to its first NUL, where the text ends): on failure, a file
// larger than the memory left and anything that is not a regular file (a device such as
// /dev/zero, a FIFO, a socket) included, list is left as it was and false returned at once.
bool ReadCoefficientFile(const std::string& path, TCoeffTexts& list, std::string* errorText = nullptr);
// Writes the file; an existing file is replaced only once the new one is complete.
bool WriteCoefficientFile(const std::string& path, const TCoeffTexts& list, std::string* errorText = nullptr);

// The chosen path with ".lbx" appended unless its extension is ".lbx" in any letter case
// (coeffs -> coeffs.lbx, coeffs.txt -> coeffs.txt.lbx, coeffs.Lbx unchanged).
std::string CoefficientFilePath(const std::string& chosenPath);
// The name that the save dialog proposes: the shown file name when it is not blank
// (proposed untrimmed), otherwise kNewCoeffListName.
std::string ProposedCoefficientFileName(const std::string& shownFileName);
// The name of a file without its folder.
std::string FileNameOnly(const std::string& path);
// True when the text is empty once blanks and control characters are removed at both ends.
bool IsBlankText(std::string_view text);

// Message texts of the file operations.
std::string CoeffLoadErrorMessage(const std::string& path);
std::string CoeffSaveErrorMessage(const std::string& path);
