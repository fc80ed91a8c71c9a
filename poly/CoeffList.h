// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CoeffList: the coefficient list's file and Maclaurin actions on plain texts, for a front end
// that keeps the list as texts (dtf-batch); the window's own over its list box are in
// CoeffTools. The same dialogs, messages and files as the window's.

#include <string>
#include <string_view>

#include "platform/Dialogs.h"
#include "platform/Types.h"
#include "poly/Polynomial.h"

// The texts of a pasted list: items separated by ';' or line breaks (CR LF, CR, LF), each
// without its leading and trailing blanks; blank items (a trailing ';', an empty line) are
// left out.
TCoeffTexts SplitPastedCoefficients(std::string_view text);
// The first pasted text that is not a number (TryStrToFloat), or -1 when all are.
long long FirstPastedNonNumber(const TCoeffTexts& texts);

// Whether a list of these texts fits the memory left, as the window's list box holds it
// (the same rule for both front ends, so that a list one can hold the other can too).
bool CoefficientListFits(const TCoeffTexts& texts);

// Loads the file into list and its name (without folders) into shownFileName. The whole file
// is read first: a file that cannot be read gives its message and changes neither. True when
// loaded.
bool LoadCoefficientFileTexts(const std::string& path, TCoeffTexts& list, std::string& shownFileName);
// The same after the open dialog (OpenDialog1 keeps the last name chosen).
bool LoadCoefficientTexts(TFileDialogParams& OpenDialog1, TCoeffTexts& list, std::string& shownFileName);
// The save dialog proposes shownFileName; the overwrite question when the file exists; the
// error box when it cannot be written. shownFileName becomes the saved file's name.
bool SaveCoefficientTexts(TFileDialogParams& SaveDialog1, const TCoeffTexts& list, std::string& shownFileName);
// The Maclaurin coefficients of function FuncIndex (0 ... 8), each text written by FloatToStr,
// into list and ArrCoeff; any other index changes nothing (false).
bool MaclaurinCoefficientTexts(int FuncIndex, TCoeffTexts& list, TD1ArrA& ArrCoeff);
