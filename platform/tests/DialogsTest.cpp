// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "testing/ScriptedDialogs.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

// Runs the free dialog functions against a scripted handler that answers from queues and records
// the calls, then checks that it is in force just for its own lifetime.
TEST(Dialogs, ScriptedHandlerRecordsAndAnswers) {
    TScriptedDialogs dialogs;
    dialogs.QueueAnswer(mrYes);
    dialogs.QueueFileName("/tmp/x.txt");
    ShowMessage("plain");
    EXPECT_EQ(MessageDlg("question", mtInformation, {mbYes, mbNo}), mrYes);
    // The one queued answer is used up, so mrNo comes back although the box offers mbOK alone.
    EXPECT_EQ(MessageDlg("again", mtError, {mbOK}), mrNo);
    TFileDialogParams params;
    params.FileName = "proposed";
    EXPECT_TRUE(ExecuteSaveDialog(params));
    EXPECT_EQ(params.FileName, "/tmp/x.txt");
    EXPECT_FALSE(ExecuteOpenDialog(params));
    ASSERT_EQ(dialogs.Boxes().size(), 5u);
    EXPECT_EQ(dialogs.Boxes()[1].type, mtInformation);
    EXPECT_EQ(dialogs.Boxes()[1].buttons, (TMsgDlgButtons{mbYes, mbNo}));
    // File dialogs are recorded too: after boxes 0 to 2, box 3 is the save dialog with the name it
    // was given, not the one chosen.
    EXPECT_EQ(dialogs.Boxes()[3].text, "proposed");
    EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"plain", "question", "again"}));
}

TEST(Dialogs, HandlerIsRestoredAfterTheScript) {
    IDialogHandler* before = &DialogHandler();
    {
        TScriptedDialogs dialogs;
        EXPECT_EQ(&DialogHandler(), &dialogs);
    }
    EXPECT_EQ(&DialogHandler(), before);
}
