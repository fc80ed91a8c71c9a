// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the toolkit seam: the titles and buttons of the message boxes, the titles
// of the file dialogs, and the texts shared by every file the program saves.
// Defined in PlatformTexts.cpp: a changed text rebuilds that file alone; include this header only
// where a text is shown.

// Message box titles by type (a custom box has the application's name).
extern const char kWarningBoxTitle[];
extern const char kErrorBoxTitle[];
extern const char kInformationBoxTitle[];
extern const char kConfirmationBoxTitle[];

// Message box buttons.
extern const char kYesButtonText[];
extern const char kNoButtonText[];
extern const char kOkButtonText[];
extern const char kCancelButtonText[];

// File dialog titles where the caller names none.
extern const char kSaveDialogTitle[];
extern const char kOpenDialogTitle[];

// Asked before the log or the coefficient list replaces an existing file.
extern const char kFileExistsQuestion[];
// The last lines of a failed save of the log or the coefficient list.
extern const char kSaveFailureHint[];

// The log's memo: the box shown while a long log is made ready for editing, and the
// message when the memory for its text is not there.
extern const char kLogFillTitle[];
extern const char kLogFillText[];
extern const char kLogMemoryMessage[];
// Before a long first edit: "ЖУРНАЛ ИЗ <N> СТРОК." and the time and memory it takes
// ("Первое изменение займет около <T> с и <M> МБ памяти.") or the memory that is not there,
// then the question.
extern const char kLongLogHead[];
extern const char kLongLogLinesText[];
extern const char kLongLogTimeHead[];
extern const char kLongLogTimeMiddle[];
extern const char kLongLogTimeTail[];
extern const char kLongLogNoRoomHead[];
extern const char kLongLogNoRoomTail[];
extern const char kLongLogSaveQuestion[];
extern const char kLongLogSaveOnlyQuestion[];

// A backup left by an in-place save that was killed: the head, the file, the middle, the backup.
extern const char kLeftBackupHead[];
extern const char kLeftBackupMiddle[];
// Added to the error of a set of files saved as one when those already in place were given
// back their old contents.
extern const char kFilesRestoredNote[];
