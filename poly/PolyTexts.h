// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The polynomial's texts: its evaluation and log messages, the coefficient file's dialog
// texts and messages, and the coefficient tools' messages.
// Defined in PolyTexts.cpp: a changed text rebuilds that file alone; include this header only
// where a text is shown.

// Message of a failed evaluation (a text that is not a number, or an overflow or invalid
// operation in a term or in the sum).
extern const char kPolynomialErrorMessage[];
// What the P(X) field shows when the evaluation fails.
extern const char kPolynomialErrorField[];
// Log line of an empty list, and the start of the line of a list.
extern const char kNoPolynomialLine[];
extern const char kCoefficientsLinePrefix[];

// The coefficient file.
extern const char kCoeffFileFilter[];
extern const char kNewCoeffListName[];
extern const char* const kCoeffFileExistsQuestion;
// Followed by the path (and, for a save, kSaveFailureHint on the next line).
extern const char kCoeffLoadErrorHead[];
extern const char kCoeffSaveErrorHead[];

// Message of an append with an empty field.
extern const char kSetCoefficientFirstMessage[];

// The list's own menu and the paste of a list: a clipboard without a coefficient, and the
// head of the message of an item that is not a number (followed by its number, then its text).
extern const char kPasteCoeffsMenuText[];
extern const char kUndoCoeffsMenuText[];
extern const char kClearCoeffsMenuText[];
extern const char kPasteNoCoefficientsMessage[];
extern const char kPasteNotANumberHead[];
extern const char kPasteNotANumberText[];
extern const char kPasteNotANumberTail[];
extern const char kPasteNoRoomMessage[];
