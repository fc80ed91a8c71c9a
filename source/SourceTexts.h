// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the table's own sources: the messages of a formula F(X) refused or failing at
// a table point, and of a data file refused.
// Defined in SourceTexts.cpp: a changed text rebuilds that file alone; include this header
// only where a text is shown.

// ---- The formula ----
// A formula refused: the head, then "Символ P: " and what was expected there.
extern const char kFormulaErrorHead[];
extern const char kFormulaPositionPrefix[];
extern const char kFormulaEmpty[];
extern const char kFormulaTooLongHead[];  // followed by the limit, then kFormulaTooLongTail
extern const char kFormulaTooLongTail[];
extern const char kFormulaTooDeep[];
extern const char kFormulaExpectOperand[];
extern const char kFormulaExpectOperatorOrEnd[];
extern const char kFormulaExpectOperatorOrClose[];
extern const char kFormulaExpectOperatorOrNext[];  // inside a function's brackets
extern const char kFormulaExpectOpenAfter[];       // followed by the function's name
extern const char kFormulaUnknownName[];           // followed by the name
extern const char kFormulaNumberRange[];
extern const char kFormulaArgumentsHead[];         // "функция NAME" between head and count
extern const char kFormulaArgumentsOne[];
extern const char kFormulaArgumentsTwo[];
extern const char kFormulaArgumentsThree[];
extern const char kFormulaArgumentsTwoOrMore[];
// A formula that cannot be computed at a table point: the head, then the value of X.
extern const char kFormulaFaultHead[];
extern const char kFormulaFaultAt[];

// ---- The data file ----
// A file refused: the head and the file's name, then one of the reasons below.
extern const char kDataLoadErrorHead[];
extern const char kDataLinePrefix[];  // "Строка L: "
extern const char kDataUnreadableLine[];
extern const char kDataColumnCount[];  // followed by the count of the first data line, then "."
extern const char kDataOutOfStep[];
extern const char kDataNotIncreasing[];
extern const char kDataTooFewPoints[];
extern const char kDataTooManyPoints[];
extern const char kDataMemory[];
extern const char kDataOpenFailed[];  // followed by the system's reason
extern const char kDataNoFile[];      // no file chosen: after the head alone
