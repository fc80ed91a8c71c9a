// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes and file dialogs, in the toolkit's own vocabulary. Every call goes to one
// installable handler: the program installs the Qt one, tests install a scripted one.

#include <memory>
#include <set>
#include <string>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel };
using TMsgDlgButtons = std::set<TMsgDlgBtn>;

enum class TModalResult { mrNone, mrOk, mrCancel, mrYes, mrNo };

// What a file dialog is given and what it gives back. Filter uses the toolkit's form
// "Description|*.ext|Description 2|*.ex2"; FilterIndex is 1-based.
struct TFileDialogParams {
    std::string Title;
    std::string Filter;
    int FilterIndex = 1;
    std::string FileName;  // proposed name in, chosen name out (UTF-8)
    std::string DefaultExt;
    std::string InitialDir;
};

class IDialogHandler {
public:
    virtual ~IDialogHandler() = default;
    // A plain box with one OK button and no icon.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual TModalResult MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                                    int helpCtx) = 0;
    // True when the user chose a file; params.FileName then holds it.
    virtual bool OpenDialog(TFileDialogParams& params) = 0;
    virtual bool SaveDialog(TFileDialogParams& params) = 0;
};

// Installs the handler (the previous one is returned); nullptr restores the default,
// which writes every box to standard error and answers mrNo / cancels every dialog.
IDialogHandler* SetDialogHandler(IDialogHandler* handler);
IDialogHandler& DialogHandler();

void ShowMessage(const std::string& text);
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons, int helpCtx = 0);
bool ExecuteOpenDialog(TFileDialogParams& params);
bool ExecuteSaveDialog(TFileDialogParams& params);
