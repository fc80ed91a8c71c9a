// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dialog handler for tests: records every box and dialog in order and plays back the
// answers and file names queued beforehand. Installed for the life of the object.

#include <deque>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

struct TRecordedBox {
    enum class Kind { ShowMessage, MessageDlg, OpenDialog, SaveDialog } kind;
    std::string text;                          // message text, or the dialog's proposed file name
    TMsgDlgType type = TMsgDlgType::mtCustom;  // MessageDlg only
    TMsgDlgButtons buttons;                    // MessageDlg only
    TFileDialogParams params;                  // file dialogs: what the program passed in
};

class TScriptedDialogs : public IDialogHandler {
public:
    TScriptedDialogs();
    ~TScriptedDialogs() override;

    // Answers for MessageDlg, in order; when none is queued the answer is mrNo.
    void QueueAnswer(TModalResult answer) { answers_.push_back(answer); }
    // File names for open/save dialogs, in order; an empty name cancels. When none is
    // queued the dialog is cancelled.
    void QueueFileName(const std::string& name) { fileNames_.push_back(name); }

    const std::vector<TRecordedBox>& Boxes() const { return boxes_; }
    // Texts of the message boxes only (ShowMessage and MessageDlg), in order.
    std::vector<std::string> Messages() const;
    void Clear() {
        boxes_.clear();
        answers_.clear();
        fileNames_.clear();
    }

    void ShowMessage(const std::string& text) override;
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                            int helpCtx) override;
    bool OpenDialog(TFileDialogParams& params) override;
    bool SaveDialog(TFileDialogParams& params) override;

private:
    bool FileDialog(TRecordedBox::Kind kind, TFileDialogParams& params);
    IDialogHandler* previous_;
    std::vector<TRecordedBox> boxes_;
    std::deque<TModalResult> answers_;
    std::deque<std::string> fileNames_;
};
