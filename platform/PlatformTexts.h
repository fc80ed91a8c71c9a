// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the toolkit seam: the titles and buttons of the message boxes, the titles
// of the file dialogs, and the texts shared by every file the program saves.

// Message box titles by type (a custom box has the application's name).
inline constexpr const char* kWarningBoxTitle = "Предупреждение";
inline constexpr const char* kErrorBoxTitle = "Ошибка";
inline constexpr const char* kInformationBoxTitle = "Информация";
inline constexpr const char* kConfirmationBoxTitle = "Подтверждение";

// Message box buttons.
inline constexpr const char* kYesButtonText = "Да";
inline constexpr const char* kNoButtonText = "Нет";
inline constexpr const char* kOkButtonText = "OK";
inline constexpr const char* kCancelButtonText = "Отмена";

// File dialog titles where the caller names none.
inline constexpr const char* kSaveDialogTitle = "Сохранить как";
inline constexpr const char* kOpenDialogTitle = "Открыть";

// Asked before the log or the coefficient list replaces an existing file.
inline constexpr const char* kFileExistsQuestion = "Указанный Файл уже существует.\r\nЗаменить его на новый?";
// The last lines of a failed save of the log or the coefficient list.
inline constexpr const char* kSaveFailureHint =
    "Возможно диск переполнен или защищен.\r\nПроверьте также права доступа ...";

// The log's memo: the box shown while a long log is made ready for editing, and the
// message when the memory for its text is not there.
inline constexpr const char* kLogFillTitle = "Журнал операций";
inline constexpr const char* kLogFillText = "Подготовка журнала к правке...";
inline constexpr const char* kLogMemoryMessage =
    "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ПРАВКИ ЖУРНАЛА.\r\nОчистите журнал или уменьшите число точек.";
