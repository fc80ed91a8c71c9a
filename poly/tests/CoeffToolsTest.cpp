// SPDX-License-Identifier: GPL-3.0-or-later
// The window's coefficient tools on real widgets: list editing, evaluation at the X field,
// the coefficient file through the file dialogs, and the Maclaurin lists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "numtext/EditRead.h"
#include "numtext/NumberText.h"
#include "platform/TextFile.h"
#include "poly/CoeffTools.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/expected/PlatformTexts.h"
#include "testing/expected/PolyTexts.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

// Drives the coefficient tools as the window would, but by direct calls on widgets that the
// fixture owns. The fixture fills a list of six texts, where the row is the power of X, and wraps
// each tool in a short helper. Scripted dialogs supply file names and answers and record every
// box, so a test queues its input, runs a helper, then compares list, labels, boxes and files on
// disk. The tools share the decimal separator, a global setting that the fixture sets to a comma
// and later restores.
const TCoeffTexts kDefaultList = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
const char* const kDefaultFileBytes = "0,8\r\n1,2\r\n-3\r\n-0,8\r\n1\r\n-0,4\r\n";
const std::string kNotANumber = expected::kNotANumber;
const std::string kCoeffFilter = expected::kCoeffFileFilter;

// Gives UTF-8, so label and field texts compare directly with the narrow literals of the tests.
std::string Text(const QLabel* label) { return label->text().toStdString(); }
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// The controls of the coefficient tools as the window sets them up.
class CoeffToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The separator is global to the program. It is kept here and put back in TearDown, so
        // tests that run later in the same process do not inherit the comma.
        savedSeparator_ = DecimalSeparator();
        SetDecimalSeparator(',');
        // The list is filled directly, not through a tool, so the count and power labels need the
        // separate UpdateCoeffInfo call at the end of SetUp.
        SetCoefficientTexts(&ListBoxCoeff, kDefaultList);
        EditX.setText("0");
        // Editable, so that a test can type a text that matches no item and so leave the box
        // without a selected function.
        CmbBoxFuncInd.setEditable(true);
        // The order matters: the item index is the function number passed on to the tables, from 0
        // for the sine to 8 for the arctangent. Moving an item would make kFuncCases compare the
        // wrong function.
        CmbBoxFuncInd.addItems({" Sin (X)", " SI (X) Интегр. SIN", " Sin(X) / X", " Sh (X) Гиперб. SIN", " Cos (X)",
                                " Ch (X) Гиперб. COS", " Exp (X)", " ArcSin (X), |X| <=1", " ArcTg (X)"});
        CmbBoxFuncInd.setCurrentIndex(0);
        UpdateCoeffInfo(&ListBoxCoeff, &StaticTextCoffCount, &StaticTextMaxPower);
    }
    void TearDown() override { SetDecimalSeparator(savedSeparator_); }

    TCoeffTexts List() const { return CoefficientTexts(&ListBoxCoeff); }
    void ExpectCounts(const char* count, const char* maxPower) const {
        EXPECT_EQ(Text(&StaticTextCoffCount), count);
        EXPECT_EQ(Text(&StaticTextMaxPower), maxPower);
    }
    // A click on line `row` of the list.
    void Pick(int row) {
        // Moving the current row fills neither the field nor the power label here, since the
        // fixture connects no signals; the handler of the click is called by hand after it.
        ListBoxCoeff.setCurrentRow(row);
        ShowSelectedCoefficient(&EditCoeff, &StaticTextCoeffPower, &ListBoxCoeff);
    }
    void Add() { AddCoefficient(&EditCoeff, &ListBoxCoeff, &StaticTextCoffCount, &StaticTextMaxPower); }
    void Change() { ChangeCoefficient(&EditCoeff, &ListBoxCoeff); }
    void Delete() {
        DeleteCoefficient(&EditCoeff, &StaticTextCoeffPower, &ListBoxCoeff, &StaticTextCoffCount, &StaticTextMaxPower);
    }
    void Load() {
        LoadCoefficients(OpenDialog1, &ListBoxCoeff, &StaticTextFileName, &StaticTextCoffCount, &StaticTextMaxPower);
    }
    void Save() { SaveCoefficients(SaveDialog1, &ListBoxCoeff, &StaticTextFileName); }
    void ChooseFunction(int index) {
        CmbBoxFuncInd.setCurrentIndex(index);
        LoadFunctionCoefficientsAction(&CmbBoxFuncInd, &ListBoxCoeff, ArrCoeff, &StaticTextCoffCount,
                                       &StaticTextMaxPower);
    }

    // Expects exactly one message, whatever file dialogs were recorded beside it. The defaults for
    // type and buttons serve the ShowMessage calls, where neither is compared.
    void ExpectOneBox(TRecordedBox::Kind kind, const std::string& text, TMsgDlgType type = mtCustom,
                      const TMsgDlgButtons& buttons = {}) const {
        // A failed ASSERT leaves only this helper, not the test that called it. It also stops
        // before box is used, which would still be null if no message had been recorded.
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        const TRecordedBox* box = nullptr;
        // File dialogs stand in the same record, so the message has to be picked out by its kind:
        // after a failed save, the save dialog comes before the error box.
        for (const auto& b : dialogs.Boxes())
            if (b.kind == TRecordedBox::Kind::ShowMessage || b.kind == TRecordedBox::Kind::MessageDlg) box = &b;
        EXPECT_EQ(box->kind, kind);
        EXPECT_EQ(box->text, text);
        if (kind == TRecordedBox::Kind::MessageDlg) {
            EXPECT_EQ(box->type, type);
            EXPECT_EQ(box->buttons, buttons);
        }
    }
    void ExpectNoMessage() const { EXPECT_TRUE(dialogs.Messages().empty()); }

    // Plays the user: a queued file name is what the next file dialog returns, and a dialog with
    // nothing queued counts as cancelled.
    TScriptedDialogs dialogs;
    TTempDir dir;
    QListWidget ListBoxCoeff;
    QLineEdit EditCoeff, EditX, EditPolinom;
    QLabel StaticTextCoeffPower, StaticTextCoffCount, StaticTextMaxPower, StaticTextFileName;
    QComboBox CmbBoxFuncInd;
    TFileDialogParams OpenDialog1, SaveDialog1;
    // Receives the Maclaurin coefficients as numbers, beside the texts shown in the list.
    TD1ArrA ArrCoeff;
    char savedSeparator_ = '.';
};

// ---- Editing the list ----

TEST_F(CoeffToolsTest, StartState) {
    EXPECT_EQ(List(), kDefaultList);
    // The highest power is the count less one, as the first text belongs to power 0.
    ExpectCounts("6", "5");
    EXPECT_EQ(SelectedCoefficientRow(&ListBoxCoeff), -1);
}

TEST_F(CoeffToolsTest, AppendBlankAsksForAValueFirst) {
    for (const char* text : {"", "   ", " \t "}) {
        // ExpectOneBox counts all messages since the last clear, so each pass has to start from an
        // empty record.
        dialogs.Clear();
        EditCoeff.setText(text);
        Add();
        // A blank field gets its own question before the number check; a text such as "abc" gets
        // the message of the field reader instead.
        ExpectOneBox(TRecordedBox::Kind::MessageDlg, expected::kSetCoefficientFirst, mtInformation, {mbYes});
        EXPECT_EQ(List(), kDefaultList);
        ExpectCounts("6", "5");
    }
}

TEST_F(CoeffToolsTest, AppendKeepsTheTextAsTyped) {
    EditCoeff.setText("  2,5");
    Add();
    ExpectNoMessage();
    TCoeffTexts expected = kDefaultList;
    // The leading blanks pass the number check and are stored too: the list holds the typed text,
    // not a number formatted anew.
    expected.push_back("  2,5");
    EXPECT_EQ(List(), expected);
    ExpectCounts("7", "6");

    // A text that is not a number is refused by the field reader; the list stays.
    EditCoeff.setText("abc");
    Add();
    ExpectOneBox(TRecordedBox::Kind::ShowMessage, kNotANumber);
    EXPECT_EQ(List(), expected);
    ExpectCounts("7", "6");
}

TEST_F(CoeffToolsTest, AppendLeavesTheSelectionAndPower) {
    Pick(1);
    EditCoeff.setText("7");
    Add();
    // The new text goes to the end but is not selected, so the power label still describes row 1
    // and not the added row 6.
    EXPECT_EQ(SelectedCoefficientRow(&ListBoxCoeff), 1);
    EXPECT_EQ(Text(&StaticTextCoeffPower), "1");
    EXPECT_EQ(List().back(), "7");
}

TEST_F(CoeffToolsTest, PickAndDeleteShiftsThePowers) {
    Pick(2);
    EXPECT_EQ(Text(&EditCoeff), "-3");
    EXPECT_EQ(Text(&StaticTextCoeffPower), "2");

    // Row 2 goes and the later rows move up by one, so -0,8 drops from power 3 to power 2 and the
    // highest power from 5 to 4.
    Delete();
    EXPECT_EQ(List(), (TCoeffTexts{"0,8", "1,2", "-0,8", "1", "-0,4"}));  // -0,8 now belongs to X²
    ExpectCounts("5", "4");
    EXPECT_EQ(Text(&EditCoeff), "");
    EXPECT_EQ(Text(&StaticTextCoeffPower), "");
    EXPECT_EQ(SelectedCoefficientRow(&ListBoxCoeff), -1);
    // Qt keeps the current row and the selection apart; a cleared row alone would not prove that
    // no line is still highlighted.
    EXPECT_TRUE(ListBoxCoeff.selectedItems().isEmpty());

    // Nothing selected: a second delete, a change and a pick do nothing.
    EditCoeff.setText("9");
    Delete();
    Change();
    ShowSelectedCoefficient(&EditCoeff, &StaticTextCoeffPower, &ListBoxCoeff);
    EXPECT_EQ(List(), (TCoeffTexts{"0,8", "1,2", "-0,8", "1", "-0,4"}));
    ExpectCounts("5", "4");
    // With no row selected the pick returns without clearing the field, so a value typed for a
    // later append is not lost.
    EXPECT_EQ(Text(&EditCoeff), "9");
    ExpectNoMessage();
}

TEST_F(CoeffToolsTest, DeleteEveryLine) {
    for (int i = 0; i < 6; ++i) {
        // A delete drops the selection, so the row has to be picked anew each time; without that,
        // only the first delete would remove a line.
        Pick(0);
        Delete();
    }
    EXPECT_TRUE(List().empty());
    // The highest power stops at 0 for an empty list instead of going to -1.
    ExpectCounts("0", "0");
    // One text shows the highest power 0 too.
    EditCoeff.setText("1");
    Add();
    ExpectCounts("1", "0");
}

TEST_F(CoeffToolsTest, ChangeToATextThatIsNotANumber) {
    Pick(1);
    EditCoeff.setText("abc");
    Change();
    ExpectOneBox(TRecordedBox::Kind::ShowMessage, kNotANumber);
    EXPECT_EQ(EditColor(&EditCoeff), RGB(240, 127, 127));  // light red
    EXPECT_EQ(List(), kDefaultList);
    // A refused change keeps the row selected, so the user can correct the text and try again on
    // the same line.
    EXPECT_EQ(SelectedCoefficientRow(&ListBoxCoeff), 1);

    // A blank text has no emptiness check on change: refused the same way.
    dialogs.Clear();
    EditCoeff.setText("  ");
    Change();
    ExpectOneBox(TRecordedBox::Kind::ShowMessage, kNotANumber);
    EXPECT_EQ(List(), kDefaultList);
}

TEST_F(CoeffToolsTest, ChangeStoresTheTextAsTyped) {
    Pick(4);
    EditCoeff.setText(" 7,5 ");
    Change();
    ExpectNoMessage();
    TCoeffTexts expected = kDefaultList;
    // Only row 4 changes, and its blanks stay, as on append. The count is the same, so the labels
    // need no update, and Change is not even given them.
    expected[4] = " 7,5 ";
    EXPECT_EQ(List(), expected);
    EXPECT_EQ(SelectedCoefficientRow(&ListBoxCoeff), 4);
    ExpectCounts("6", "5");
}

// ---- Evaluation at the X field ----

TEST_F(CoeffToolsTest, CalcPolynomialAtX) {
    // With the default list and X = 2 the sum is 0,8 + 2,4 - 12 - 6,4 + 16 - 12,8 = -12. The
    // square of 1E2000 is beyond a double but fits Extended; the square of 1E3000, 1E6000, does
    // not, and ends in the error text and a message. An empty list gives the error text alone,
    // while an unreadable X leaves the result field untouched.
    const struct {
        TCoeffTexts list;
        const char* x;
        const char* shown;
        const char* message;  // the one box shown, or nullptr
    } cases[] = {
        {kDefaultList, "2", "-12", nullptr},
        {kDefaultList, "0", "0,8", nullptr},
        {kDefaultList, "0,5", "0,6", nullptr},
        {kDefaultList, "-1", "-1,2", nullptr},
        {{"1", "1E-30", "5"}, "1", "6", nullptr},
        {{"1", "-1", "1", "5"}, "1", "6", nullptr},
        {{"1", "1", "1"}, "1E2000", "1E4000", nullptr},
        {{"0", "0", "1"}, "1E3000", expected::kPolynomialErrorField.c_str(), expected::kPolynomialFault.c_str()},
        {{"1", "x", "3"}, "2", expected::kPolynomialErrorField.c_str(), expected::kPolynomialFault.c_str()},
        {{}, "2", expected::kPolynomialErrorField.c_str(), nullptr},
        {kDefaultList, "x", "previous", kNotANumber.c_str()},  // the field keeps its text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("X = ") + c.x);
        dialogs.Clear();
        SetCoefficientTexts(&ListBoxCoeff, c.list);
        EditX.setText(c.x);
        // A known old text tells a field that was left alone from one that was written.
        EditPolinom.setText("previous");
        CalcPolynomialAtX(&EditX, &EditPolinom, &ListBoxCoeff);
        EXPECT_EQ(Text(&EditPolinom), c.shown);
        if (c.message)
            EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{c.message});
        else
            ExpectNoMessage();
        // Evaluation only reads the list, even when one of its texts is not a number.
        EXPECT_EQ(List(), c.list);
    }
}

// ---- The coefficient file ----

TEST_F(CoeffToolsTest, SaveUnderABareNameAndLoadBack) {
    dialogs.QueueFileName(dir.File("a"));
    Save();
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    const TRecordedBox& saveBox = dialogs.Boxes()[0];
    EXPECT_EQ(saveBox.kind, TRecordedBox::Kind::SaveDialog);
    EXPECT_EQ(saveBox.params.Filter, kCoeffFilter);
    // No file name is shown yet, so the save dialog proposes the default name for a new list.
    EXPECT_EQ(saveBox.params.FileName, expected::kNewCoeffListName);
    EXPECT_EQ(ReadAllBytes(dir.File("a.lbx")), kDefaultFileBytes);
    EXPECT_EQ(ReadAllBytes(dir.File("a.lbx")).size(), 29u);
    // The extension is added before anything is written, so no file appears under the bare name.
    EXPECT_FALSE(textfile::FileExists(dir.File("a")));
    EXPECT_EQ(Text(&StaticTextFileName), "a.lbx");

    // The next save proposes the shown name.
    Save();  // cancelled: nothing queued
    EXPECT_EQ(dialogs.Boxes().back().params.FileName, "a.lbx");
    EXPECT_EQ(Text(&StaticTextFileName), "a.lbx");

    // The list, the labels and the name are changed first, so that the checks after loading cannot
    // pass on values left from the save.
    SetCoefficientTexts(&ListBoxCoeff, {"5"});
    UpdateCoeffInfo(&ListBoxCoeff, &StaticTextCoffCount, &StaticTextMaxPower);
    StaticTextFileName.clear();
    Pick(0);
    EditCoeff.setText("kept");
    StaticTextCoeffPower.setText("0");
    dialogs.Clear();
    dialogs.QueueFileName(dir.File("a.lbx"));
    Load();
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].kind, TRecordedBox::Kind::OpenDialog);
    EXPECT_EQ(dialogs.Boxes()[0].params.Filter, kCoeffFilter);
    EXPECT_EQ(List(), kDefaultList);
    ExpectCounts("6", "5");
    EXPECT_EQ(Text(&StaticTextFileName), "a.lbx");
    // Loading replaces the lines and so drops the selection, but the edit field and the power
    // label are not touched and keep what they showed before.
    EXPECT_EQ(SelectedCoefficientRow(&ListBoxCoeff), -1);
    EXPECT_EQ(Text(&EditCoeff), "kept");
    EXPECT_EQ(Text(&StaticTextCoeffPower), "0");

    // The open dialog proposes the file it gave last.
    Load();  // cancelled
    // The open dialog gets the full path back, whereas the save dialog was given only the bare
    // name from the label.
    EXPECT_EQ(dialogs.Boxes().back().params.FileName, dir.File("a.lbx"));
    EXPECT_EQ(List(), kDefaultList);
}

TEST_F(CoeffToolsTest, SaveExtensionCases) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"coeffs", "coeffs.lbx"},
        {"coeffs.txt", "coeffs.txt.lbx"},
        {"coeffs.Lbx", "coeffs.Lbx"},
    };
    // The boxes are not cleared between passes, so the one ExpectNoMessage after the loop covers
    // all three saves. Each writes a new path, hence no overwrite question.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        dialogs.QueueFileName(dir.File(c.chosen));
        Save();
        EXPECT_EQ(ReadAllBytes(dir.File(c.written)), kDefaultFileBytes);
        EXPECT_EQ(Text(&StaticTextFileName), c.written);
    }
    EXPECT_FALSE(textfile::FileExists(dir.File("coeffs.txt")));
    // An extension in another case counts as present and is not added a second time.
    EXPECT_FALSE(textfile::FileExists(dir.File("coeffs.Lbx.lbx")));
    ExpectNoMessage();
}

TEST_F(CoeffToolsTest, OverwriteQuestion) {
    const std::string path = dir.File("b.lbx");
    WriteAllBytes(path, "old\r\n");
    StaticTextFileName.setText("shown.lbx");

    // No and Cancel must act alike: the old bytes stay on disk and the label keeps its name. The
    // existence check has to use the path with the extension added, since "b" itself does not
    // exist.
    for (TModalResult answer : {mrNo, mrCancel}) {
        dialogs.Clear();
        dialogs.QueueFileName(dir.File("b"));  // gains .lbx, then exists
        dialogs.QueueAnswer(answer);
        Save();
        ExpectOneBox(TRecordedBox::Kind::MessageDlg, expected::kFileExistsQuestion, mtInformation, {mbYes, mbNo});
        EXPECT_EQ(ReadAllBytes(path), "old\r\n");
        EXPECT_EQ(Text(&StaticTextFileName), "shown.lbx");
    }

    dialogs.Clear();
    dialogs.QueueFileName(path);
    dialogs.QueueAnswer(mrYes);
    Save();
    // The overwrite question is the only message; a save that succeeds reports nothing more.
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(ReadAllBytes(path), kDefaultFileBytes);
    EXPECT_EQ(Text(&StaticTextFileName), "b.lbx");
}

TEST_F(CoeffToolsTest, SaveFailureKeepsTheName) {
    StaticTextFileName.setText("shown.lbx");
    // The missing folder makes the write fail. The file does not exist either, so no overwrite
    // question comes before the error box.
    const std::string path = dir.File("no-such-folder/c.lbx");
    dialogs.QueueFileName(path);
    Save();
    ExpectOneBox(TRecordedBox::Kind::MessageDlg, expected::kCoeffSaveError + path + "\r\n" + expected::kSaveFailureHint,
                 mtError, {mbOK});
    EXPECT_EQ(Text(&StaticTextFileName), "shown.lbx");
    EXPECT_EQ(List(), kDefaultList);
}

TEST_F(CoeffToolsTest, LoadLineBreaks) {
    using namespace std::string_literals;
    // The line break rules again, now through the dialog, the list widget and the labels. The
    // count includes empty lines: "1", "", "3" gives 3 texts and highest power 2. Loading does not
    // test the texts, so 0.8 is taken although the separator is a comma.
    const struct {
        const char* what;
        std::string bytes;
        TCoeffTexts list;
        const char* count;
        const char* maxPower;
    } cases[] = {
        {"CR LF", kDefaultFileBytes, kDefaultList, "6", "5"},
        {"lone LF", "0,8\n1,2\n-3\n-0,8\n1\n-0,4\n", kDefaultList, "6", "5"},
        {"lone CR", "0,8\r1,2\r-3\r-0,8\r1\r-0,4\r", kDefaultList, "6", "5"},
        {"no final break", "0,8\r\n1,2\r\n-3\r\n-0,8\r\n1\r\n-0,4", kDefaultList, "6", "5"},
        {"empty middle line", "1\r\n\r\n3\r\n", {"1", "", "3"}, "3", "2"},
        {"NUL byte", "1\r\n2\0\r\n3\r\n"s, {"1", "2"}, "2", "1"},
        {"point separator, not tested on loading", "0.8\r\n", {"0.8"}, "1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAllBytes(dir.File("in.lbx"), c.bytes);
        dialogs.Clear();
        dialogs.QueueFileName(dir.File("in.lbx"));
        Load();
        ExpectNoMessage();
        EXPECT_EQ(List(), c.list);
        ExpectCounts(c.count, c.maxPower);
        EXPECT_EQ(Text(&StaticTextFileName), "in.lbx");
    }
    // The empty line of the middle case fails the evaluation.
    WriteAllBytes(dir.File("in.lbx"), "1\r\n\r\n3\r\n");
    dialogs.QueueFileName(dir.File("in.lbx"));
    Load();
    // Leaves only the boxes of the evaluation in the record for the comparison below.
    dialogs.Clear();
    EditX.setText("2");
    CalcPolynomialAtX(&EditX, &EditPolinom, &ListBoxCoeff);
    EXPECT_EQ(Text(&EditPolinom), expected::kPolynomialErrorField);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::kPolynomialFault});
}

TEST_F(CoeffToolsTest, FailedLoadKeepsTheList) {
    EditCoeff.setText("3");
    Add();  // an unsaved list of seven texts
    StaticTextFileName.setText("earlier.lbx");
    // Picked after the append so that a row is selected when the load fails. A successful load
    // would clear it; a failed one must leave it, along with the list, the counts and the name.
    Pick(2);
    const std::string path = dir.File("missing.lbx");
    dialogs.Clear();
    dialogs.QueueFileName(path);
    Load();
    ExpectOneBox(TRecordedBox::Kind::MessageDlg, expected::kCoeffLoadError + path, mtError, {mbOK});
    TCoeffTexts expected = kDefaultList;
    expected.push_back("3");
    EXPECT_EQ(List(), expected);
    ExpectCounts("7", "6");
    EXPECT_EQ(Text(&StaticTextFileName), "earlier.lbx");
    EXPECT_EQ(SelectedCoefficientRow(&ListBoxCoeff), 2);
}

TEST_F(CoeffToolsTest, EmptyListRoundTrips) {
    SetCoefficientTexts(&ListBoxCoeff, {});
    dialogs.QueueFileName(dir.File("empty"));
    Save();
    // An empty list still creates its file, of zero bytes, and loading that file is a success that
    // empties the list, not an error.
    EXPECT_TRUE(textfile::FileExists(dir.File("empty.lbx")));
    EXPECT_EQ(ReadAllBytes(dir.File("empty.lbx")), "");

    SetCoefficientTexts(&ListBoxCoeff, kDefaultList);
    // Brings the labels back to 6 and 5, so the zeros expected later can only come from the load.
    UpdateCoeffInfo(&ListBoxCoeff, &StaticTextCoffCount, &StaticTextMaxPower);
    dialogs.QueueFileName(dir.File("empty.lbx"));
    Load();
    EXPECT_TRUE(List().empty());
    ExpectCounts("0", "0");
    ExpectNoMessage();
}

TEST_F(CoeffToolsTest, AnyBytesRoundTripThroughTheList) {
    std::string bytes;
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n') continue;
        bytes += static_cast<char>(b);
        // Breaks follow bytes 32, 64 up to 224, giving seven lines; 225 to 255 make the eighth.
        if (b % 32 == 0) bytes += "\r\n";
    }
    bytes += "\r\n";
    WriteAllBytes(dir.File("bytes.lbx"), bytes);
    dialogs.QueueFileName(dir.File("bytes.lbx"));
    Load();
    // An ASSERT, because item(7) is null in a shorter list and the next line uses it.
    ASSERT_EQ(ListBoxCoeff.count(), 8);
    EXPECT_EQ(ListBoxCoeff.item(7)->text(), QString::fromUtf8("бвгдежзийклмнопрстуфхцчшщъыьэюя"));  // 0xE1 … 0xFF
    dialogs.QueueFileName(dir.File("copy.lbx"));
    Save();
    // Equal bytes show that each one, control characters included, survives the decoding into
    // widget text and the encoding back.
    EXPECT_EQ(ReadAllBytes(dir.File("copy.lbx")), bytes);
}

TEST_F(CoeffToolsTest, CancelledDialogsChangeNothing) {
    StaticTextFileName.setText("shown.lbx");
    Load();
    Save();
    // Both dialogs did open; with no name queued they were cancelled, and nothing after them ran.
    EXPECT_EQ(dialogs.Boxes().size(), 2u);
    ExpectNoMessage();
    EXPECT_EQ(List(), kDefaultList);
    ExpectCounts("6", "5");
    EXPECT_EQ(Text(&StaticTextFileName), "shown.lbx");
}

// ---- Maclaurin lists ----

// Texts at a few powers: FloatToStr of the exact values 1/k!, 1/(k·k!), 1/k and the
// 15-digit arcsin decimals, computed with Python's fractions.
struct TFuncCase {
    // The number of the function is its index in the combo box, and the power is the row in the
    // list.
    int func;
    int power;
    const char* text;
};

// The powers are taken at both ends of the lists and on both parities, since odd functions have
// zeros at even powers and even functions at odd ones. Function 1 at power 7 is -1/(7·5040) =
// -1/35280, shown as -2,83446712018141E-5.
const TFuncCase kFuncCases[] = {
    {0, 0, "0"},
    {0, 1, "1"},
    {0, 3, "-0,166666666666667"},
    {0, 5, "0,00833333333333333"},
    {0, 62, "0"},
    {0, 63, "-5,04386061649301E-88"},
    {1, 1, "1"},
    {1, 3, "-0,0555555555555556"},
    {1, 7, "-2,83446712018141E-5"},
    {1, 62, "0"},
    {1, 63, "-8,00612796268731E-90"},
    {2, 0, "1"},
    {2, 1, "0"},
    {2, 2, "-0,166666666666667"},
    {2, 62, "-5,04386061649301E-88"},
    {2, 63, "0"},
    {3, 1, "1"},
    {3, 3, "0,166666666666667"},
    {3, 63, "5,04386061649301E-88"},
    {4, 0, "1"},
    {4, 2, "-0,5"},
    {4, 8, "2,48015873015873E-5"},
    {4, 62, "-3,17763218839059E-86"},
    {5, 2, "0,5"},
    {5, 6, "0,00138888888888889"},
    {5, 62, "3,17763218839059E-86"},
    {5, 63, "0"},
    {6, 0, "1"},
    {6, 1, "1"},
    {6, 2, "0,5"},
    {6, 17, "2,81145725434552E-15"},
    {6, 63, "5,04386061649301E-88"},
    {7, 0, "0"},
    {7, 1, "1"},
    {7, 3, "0,166666666666667"},
    {7, 5, "0,075"},
    {7, 7, "0,0446428571428571"},
    {7, 101, "0,000788012251358206"},
    {7, 254, "0"},
    {7, 255, "0,000196135211743974"},
    {8, 1, "1"},
    {8, 3, "-0,333333333333333"},
    {8, 62, "0"},
    {8, 63, "-0,0158730158730159"},
};

TEST_F(CoeffToolsTest, MaclaurinLists) {
    StaticTextFileName.setText("shown.lbx");
    EditCoeff.setText("kept");
    for (int func = 0; func < 9; ++func) {
        SCOPED_TRACE("function " + std::to_string(func));
        // Without a selected row, the -1 expected at the end of the pass would prove nothing about
        // the replacement.
        ListBoxCoeff.setCurrentRow(1);  // a selection before the list is replaced
        ChooseFunction(func);
        const bool arcSin = func == 7;
        // Both sizes are asserted before rows are read, because the arcsine cases go up to power
        // 255 and item() returns null past the end.
        ASSERT_EQ(ListBoxCoeff.count(), arcSin ? 256 : 64);
        ASSERT_EQ(ArrCoeff.size(), arcSin ? 256u : 64u);
        ExpectCounts(arcSin ? "256" : "64", arcSin ? "255" : "63");
        for (const auto& c : kFuncCases) {
            if (c.func != func) continue;
            EXPECT_EQ(ListBoxCoeff.item(c.power)->text().toStdString(), c.text) << c.power;
        }
        EXPECT_EQ(SelectedCoefficientRow(&ListBoxCoeff), -1);
    }
    // A computed list does not come from a file, yet the name shown earlier stays, and so does the
    // text in the edit field.
    EXPECT_EQ(Text(&StaticTextFileName), "shown.lbx");
    EXPECT_EQ(Text(&EditCoeff), "kept");
    ExpectNoMessage();
}

TEST_F(CoeffToolsTest, ArcSinKeepsTheFifteenDigitValue) {
    ChooseFunction(7);
    EXPECT_EQ(ArrCoeff[3], 0.166666666666667L);
    // The list text is the same for 1/6 and for its 15-digit decimal, so only the number in
    // ArrCoeff can tell which of them is stored.
    EXPECT_NE(ArrCoeff[3], 1.0L / 6);
    EXPECT_EQ(ListBoxCoeff.item(3)->text().toStdString(), "0,166666666666667");
}

TEST_F(CoeffToolsTest, ChoosingTwiceGivesTheSameList) {
    ChooseFunction(6);
    const TCoeffTexts first = List();
    ChooseFunction(6);
    EXPECT_EQ(List(), first);
    ExpectCounts("64", "63");
    // The button after another function: replaced, not extended.
    ChooseFunction(7);
    // Going from 256 entries back to 64 would leave a tail if the old lines were overwritten in
    // place and not removed.
    ChooseFunction(6);
    EXPECT_EQ(List(), first);
}

TEST_F(CoeffToolsTest, NoFunctionSelectedChangesNothing) {
    // Neither the start value nor a table result, so any write to the array shows.
    ArrCoeff = {1, 2, 3};
    CmbBoxFuncInd.setEditText("что-то своё");  // typed text: no item selected
    EXPECT_EQ(ComboItemIndex(&CmbBoxFuncInd), -1);
    LoadFunctionCoefficientsAction(&CmbBoxFuncInd, &ListBoxCoeff, ArrCoeff, &StaticTextCoffCount, &StaticTextMaxPower);
    // The two indices just outside 0 to 8, passed directly, since the combo box of nine items
    // cannot give 9.
    for (int index : {-1, 9}) LoadFunctionCoefficients(index, &ListBoxCoeff, ArrCoeff);
    EXPECT_EQ(List(), kDefaultList);
    EXPECT_EQ(ArrCoeff, (TD1ArrA{1, 2, 3}));
    ExpectCounts("6", "5");

    // The leading blank is part of the item text and is needed for the match.
    CmbBoxFuncInd.setEditText(" Cos (X)");  // the text of an item selects it
    EXPECT_EQ(ComboItemIndex(&CmbBoxFuncInd), 4);
}

}  // namespace
