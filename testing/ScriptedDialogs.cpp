// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/ScriptedDialogs.h"

using enum TMsgDlgType;
using enum TModalResult;

// SetDialogHandler hands back the handler it replaces, which the destructor installs again. Nested
// objects must therefore end in the reverse order of their making.
TScriptedDialogs::TScriptedDialogs() : previous_(SetDialogHandler(this)) {}

TScriptedDialogs::~TScriptedDialogs() { SetDialogHandler(previous_); }

std::vector<std::string> TScriptedDialogs::Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes_)
        if (box.kind == TRecordedBox::Kind::ShowMessage || box.kind == TRecordedBox::Kind::MessageDlg)
            texts.push_back(box.text);
    return texts;
}

void TScriptedDialogs::ShowMessage(const std::string& text) {
    boxes_.push_back({TRecordedBox::Kind::ShowMessage, text, mtCustom, {}, {}});
}

// The box is recorded before an answer is looked for, so a question with no queued answer still
// shows up in Boxes.
TModalResult TScriptedDialogs::MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                                          int) {
    boxes_.push_back({TRecordedBox::Kind::MessageDlg, text, type, buttons, {}});
    if (answers_.empty()) return mrNo;
    const TModalResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

// The proposed name and the params are recorded before FileName is overwritten, so the record
// shows what the program passed in.
bool TScriptedDialogs::FileDialog(TRecordedBox::Kind kind, TFileDialogParams& params) {
    boxes_.push_back({kind, params.FileName, mtCustom, {}, params});
    if (fileNames_.empty()) return false;
    std::string name = fileNames_.front();
    fileNames_.pop_front();
    // The empty name has already left the queue, so it cancels this one dialog and the next dialog
    // takes the name after it.
    if (name.empty()) return false;
    params.FileName = name;
    return true;
}

bool TScriptedDialogs::OpenDialog(TFileDialogParams& params) {
    return FileDialog(TRecordedBox::Kind::OpenDialog, params);
}

bool TScriptedDialogs::SaveDialog(TFileDialogParams& params) {
    return FileDialog(TRecordedBox::Kind::SaveDialog, params);
}
