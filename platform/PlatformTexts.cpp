// SPDX-License-Identifier: GPL-3.0-or-later
// The texts declared in PlatformTexts.h.
#include "platform/PlatformTexts.h"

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
constinit const char kLeftBackupHead[] = "Сохранение файла\r\n";
constinit const char kLeftBackupMiddle[] =
    "\r\nбыло прервано, файл может быть записан не полностью.\r\nЕго прежнее содержимое сохранено в файле\r\n";
constinit const char kFilesRestoredNote[] = "Уже записанные файлы возвращены к прежнему содержимому.";
