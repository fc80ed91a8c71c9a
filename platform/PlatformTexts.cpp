// SPDX-License-Identifier: GPL-3.0-or-later
// The texts declared in PlatformTexts.h.
#include "platform/PlatformTexts.h"

// Holds the Russian wording that the program shows as plain constant arrays, with no code that
// runs. Namespace-scope const names would be private to one source file, so the extern
// declarations in the included header are what let other files link to them. Longer messages are
// kept as pieces, to be joined around a file name or a number.
constinit const char kWarningBoxTitle[] = "Предупреждение";
constinit const char kErrorBoxTitle[] = "Ошибка";
constinit const char kInformationBoxTitle[] = "Информация";
constinit const char kConfirmationBoxTitle[] = "Подтверждение";
constinit const char kYesButtonText[] = "Да";
constinit const char kNoButtonText[] = "Нет";
constinit const char kOkButtonText[] = "OK";
constinit const char kCancelButtonText[] = "Отмена";
constinit const char kSaveDialogTitle[] = "Сохранить как";
constinit const char kOpenDialogTitle[] = "Открыть";
constinit const char kFileExistsQuestion[] = "Указанный Файл уже существует.\r\nЗаменить его на новый?";
constinit const char kSaveFailureHint[] = "Возможно диск переполнен или защищен.\r\nПроверьте также права доступа ...";
constinit const char kLogFillTitle[] = "Журнал операций";
constinit const char kLogFillText[] = "Подготовка журнала к правке...";
constinit const char kLogMemoryMessage[] =
    "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ПРАВКИ ЖУРНАЛА.\r\nОчистите журнал или уменьшите число точек.";
// The line breaks at the ends of the pieces put each inserted file name on a line of its own.
constinit const char kLeftBackupHead[] = "Сохранение файла\r\n";
constinit const char kLeftBackupMiddle[] =
    "\r\nбыло прервано, файл может быть записан не полностью.\r\nЕго прежнее содержимое сохранено в файле\r\n";
constinit const char kFilesRestoredNote[] = "Уже записанные файлы возвращены к прежнему содержимому.";
constinit const char kLongLogHead[] = "ЖУРНАЛ ИЗ ";
// The pieces carry their own spaces, so a bare number goes between them: 12000 gives "ЖУРНАЛ ИЗ
// 12000 СТРОК."
constinit const char kLongLogLinesText[] = " СТРОК.\r\n";
constinit const char kLongLogTimeHead[] = "Первое изменение займет около ";
constinit const char kLongLogTimeMiddle[] = " с и ";
constinit const char kLongLogTimeTail[] = " МБ памяти.\r\n";
constinit const char kLongLogNoRoomHead[] = "Для его изменения нужно около ";
constinit const char kLongLogNoRoomTail[] = " МБ памяти, а их нет.\r\n";
// The answers named in brackets repeat the button captions above, so they must change together.
constinit const char kLongLogSaveQuestion[] =
    "Сохранить журнал в файл вместо изменения? (Да: сохранить, Нет: изменять, Отмена: ничего)";
constinit const char kLongLogSaveOnlyQuestion[] = "Сохранить журнал в файл? (Да: сохранить, Отмена: ничего)";

