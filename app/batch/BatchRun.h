// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// dtf-batch: the program from a command line. The settings are kept as the window's
// controls would hold them (the same defaults), and each action calls the run library's
// session (run/Session.h) as the window's button or menu item does, so the run, the reports
// and the files are the same code as the window's. A call that draws (a run, a new series
// choice, a convergence step, a picture) draws the same graphs as the window, in hosts of
// the same size never shown; only such a call starts the toolkit.
//
// Message boxes go to the error stream, one line each: the kind word, ": ", the text with
// every line break (CR LF, CR or LF) written as " / ". Kind words: "error" (mtError),
// "warning", "information", "confirmation", "message" (ShowMessage and mtCustom). A box
// is answered as by its first button (OK, or Yes for a one-button Yes box), and the call
// goes on as the window would. The program's only Yes/No questions ask whether to replace
// an existing file: they are answered Yes and not printed. A file dialog is answered with
// the FILE of the action that opened it, made absolute as the window's dialog gives it;
// any other file dialog is cancelled.

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Log.h"

// Exit statuses.
inline constexpr int kBatchExitOk = 0;
inline constexpr int kBatchExitError = 1;  // a box other than an information was shown (an error,
                                           // a plain message), or the output failed
inline constexpr int kBatchExitUsage = 2;  // an invalid option or value; nothing was done

// The word a box of this kind starts its line with.
const char* BatchKindWord(TMsgDlgType type);
// kind + ": " + text, with every line break of text written as " / " and any other control
// character as \xNN.
std::string BatchMessageLine(const char* kindWord, const std::string& text);

// The log's lines as --print-log writes them: each line (UTF-8) ended by LF, then a flush.
void PrintLog(const TLog& log, std::ostream& out);

// Runs one command line (the arguments without the program name): the log goes to out in
// UTF-8, the boxes and the usage errors to err. A call that draws makes a QApplication when
// there is none, on the offscreen platform unless QT_QPA_PLATFORM says otherwise. Returns the
// exit status.
// With endProcess, a call whose actions all ran ends the process with that status once its
// output is flushed, without taking down the session, its arrays and the toolkit first (the
// system frees them at once): for a program whose last act is this call.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool endProcess = false);
