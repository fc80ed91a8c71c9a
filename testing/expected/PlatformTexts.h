// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the toolkit seam's message boxes and file dialogs as the tests expect them:
// typed here once, never taken from the code under test, so that a changed text fails the
// tests that show it. Texts ending in a colon or a space are followed by a value, as in the
// program.

#include <string>

namespace expected {

// ---- Message boxes and file dialogs of the toolkit seam ----
inline const std::string kErrorBoxTitle = "Ошибка";
inline const std::string kInformationBoxTitle = "Информация";
inline const std::string kYesButton = "Да";
inline const std::string kNoButton = "Нет";
inline const std::string kOkButton = "OK";
inline const std::string kCancelButton = "Отмена";
inline const std::string kFileExistsQuestion = "Указанный Файл уже существует.\r\nЗаменить его на новый?";
// The log's memo: the box of a long log made ready for editing, and its memory message.
inline const std::string kLogFillTitle = "Журнал операций";
inline const std::string kLogFillText = "Подготовка журнала к правке...";
inline const std::string kLogMemoryMessage =
    "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ПРАВКИ ЖУРНАЛА.\r\nОчистите журнал или уменьшите число точек.";
inline const std::string kSaveFailureHint =
    "Возможно диск переполнен или защищен.\r\nПроверьте также права доступа ...";
// A backup left by a killed in-place save: head + file + middle + backup.
inline const std::string kLeftBackupHead = "Сохранение файла\r\n";
inline const std::string kLeftBackupMiddle =
    "\r\nбыло прервано, файл может быть записан не полностью.\r\nЕго прежнее содержимое сохранено в файле\r\n";
inline const std::string kFilesRestoredNote = "Уже записанные файлы возвращены к прежнему содержимому.";

}  // namespace expected
