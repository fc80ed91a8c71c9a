// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogs.h"

#include "platform/Language.h"

#include <cstdio>

using enum TModalResult;

namespace {

// Used when no handler is installed: a program without a window reports to stderr.
class TStderrDialogs : public IDialogHandler {
public:
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    TModalResult MessageDlg(const std::string& text, TMsgDlgType, const TMsgDlgButtons&, int) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return mrNo;
    }
    bool OpenDialog(TFileDialogParams&) override { return false; }
    bool SaveDialog(TFileDialogParams&) override { return false; }
};

TStderrDialogs gDefault;
IDialogHandler* gHandler = nullptr;

}  // namespace

IDialogHandler* SetDialogHandler(IDialogHandler* handler) {
    IDialogHandler* previous = gHandler;
    gHandler = handler;
    return previous;
}

IDialogHandler& DialogHandler() { return gHandler ? *gHandler : gDefault; }

// Every box says its text in the language the program speaks.
void ShowMessage(const std::string& text) { DialogHandler().ShowMessage(Translated(text)); }

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons, int helpCtx) {
    return DialogHandler().MessageDlg(Translated(text), type, buttons, helpCtx);
}

bool ExecuteOpenDialog(TFileDialogParams& params) { return DialogHandler().OpenDialog(params); }
bool ExecuteSaveDialog(TFileDialogParams& params) { return DialogHandler().SaveDialog(params); }
