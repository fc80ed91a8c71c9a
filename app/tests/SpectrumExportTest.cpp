// SPDX-License-Identifier: GPL-3.0-or-later
// The spectrum export files of the two menu items: their lines byte for byte, the guards,
// the name rule and the overwrite question.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "run/SpectrumExport.h"
#include "app/MainWindow.h"
#include "app/tests/RunReference.inc"
#include "numtext/NumberText.h"
#include "dtf/FourierEngine.h"
#include "platform/TextFile.h"
#include "testing/expected/AppTexts.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

const std::string kDate = "30.12.2026 12:34:56";

class SpectrumExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        SetDateTimeTextOverride(&kDate);
        form = std::make_unique<TForm1>();
    }
    void TearDown() override { SetDateTimeTextOverride(nullptr); }

    void Set(const char* edit, const char* text) { form->findChild<QLineEdit*>(edit)->setText(text); }
    void Run() { form->findChild<QToolButton*>("SpButCalcDTF")->click(); }
    // Exports through the menu item under the chosen name; the file's lines (UTF-8).
    std::vector<std::string> Export(const char* item, const std::string& chosen, const std::string& written) {
        dialogs.QueueFileName(chosen);
        form->findChild<QAction*>(item)->trigger();
        const std::string bytes = ReadAllBytes(written);
        // CR LF after every line, no other line break.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2)
            lines.push_back(textfile::Cp1251ToUtf8(bytes.substr(start, p - start)));
        EXPECT_EQ(start, bytes.size());
        return lines;
    }

    TScriptedDialogs dialogs;
    TTempDir dir;
    std::unique_ptr<TForm1> form;
};

}  // namespace

namespace {

// The text against a pattern in which '?' stands for any one digit.
bool MatchesDigits(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == '?' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i])
            return false;
    return true;
}

}  // namespace

TEST_F(SpectrumExportTest, BothFormatsAfterTheDefaultRun) {
    Run();
    struct TCase {
        const char* item;
        std::string first;
        std::string columns;
        bool numbered;
    };
    const TCase cases[] = {
        {"Lumenar1", expected::kSpectrumLumenarTitle, expected::kSpectrumLumenarColumns, false},
        {"Vexilor1", expected::kSpectrumVexilorTitle, expected::kSpectrumVexilorColumns, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.item);
        const std::string name = dir.File(std::string(c.item) + ".txt");
        const auto lines = Export(c.item, name, name);
        ASSERT_EQ(lines.size(), 42u);
        const std::vector<std::string> header = {c.first,
                                                 expected::kSpectrumFile + name,
                                                 expected::kSpectrumVersion,
                                                 expected::kSpectrumSaved + kDate,
                                                 "// XB -1",
                                                 "// XE 1",
                                                 c.columns,
                                                 "//"};
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), header);
        EXPECT_EQ(lines[40], "// ");
        EXPECT_EQ(lines[41], expected::kSpectrumEnd);
        // The data lines against the default run's 50-digit harmonics ('?': any digit).
        for (int n = 0; n <= 31; ++n) {
            const std::string want =
                (c.numbered ? std::to_string(n) + "\t" : "") + kRunSpectrum[n].cn + "\t" + kRunSpectrum[n].pn;
            EXPECT_TRUE(MatchesDigits(lines[8 + static_cast<size_t>(n)], want))
                << "harmonic " << n << ": " << lines[8 + static_cast<size_t>(n)] << ", expected " << want;
        }
    }
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(SpectrumExportTest, PhaseColumnStaysInRadiansWithDegreesTicked) {
    form->findChild<QCheckBox*>("CheckBoxOutDeg")->setChecked(true);
    Run();
    const auto lines = Export("Lumenar1", dir.File("deg"), dir.File("deg.txt"));
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[10], std::string(kRunSpectrum[2].cn) + "\t" + kRunSpectrum[2].pn);
    // The log's table shows degrees: P2 = 234.758511907429479... (the 50-digit reference).
    EXPECT_EQ(FloatToStr(form->Run().DTFEngine->GetPn(2)), kRunP2Degrees);
}

TEST_F(SpectrumExportTest, GuardsNamesAndOverwrite) {
    // A fresh program: the dialog, then nothing written and nothing shown.
    dialogs.QueueFileName(dir.File("fresh"));
    form->findChild<QAction*>("Vexilor1")->trigger();
    EXPECT_FALSE(std::filesystem::exists(dir.File("fresh.txt")));
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].params.Filter, "Spectr files (*.txt)|*.TXT");
    EXPECT_EQ(dialogs.Boxes()[0].params.FileName, "");

    // N = 6 ... 8: M = 1, two data lines.
    for (const char* n : {"6", "7", "8"}) {
        Set("EditNumP", n);
        Run();
        EXPECT_EQ(
            Export("Lumenar1", dir.File(std::string("m1-") + n), dir.File(std::string("m1-") + n + ".txt")).size(),
            12u);
    }

    // A refused interval [3, 2]: Xe := 2 is taken, Xb := 3 refused, and the header shows
    // what the engine holds, not the texts of the fields.
    Set("EditXB", "3");
    Set("EditXE", "2");
    Run();
    dialogs.Clear();
    auto lines = Export("Lumenar1", dir.File("refused.TXT"), dir.File("refused.TXT"));
    EXPECT_EQ(lines[4], "// XB -1");
    EXPECT_EQ(lines[5], "// XE 2");
    EXPECT_EQ(dialogs.Messages().size(), 0u);

    // The ".txt" rule: any letter case keeps the name, another extension gains ".txt".
    lines = Export("Vexilor1", dir.File("spectrum.dat"), dir.File("spectrum.dat.txt"));
    EXPECT_EQ(lines[1], expected::kSpectrumFile + dir.File("spectrum.dat.txt"));

    // Overwriting asks first; No leaves the old bytes.
    WriteAllBytes(dir.File("old.txt"), "old bytes");
    dialogs.Clear();
    dialogs.QueueFileName(dir.File("old.txt"));
    dialogs.QueueAnswer(mrNo);
    form->findChild<QAction*>("Lumenar1")->trigger();
    EXPECT_EQ(ReadAllBytes(dir.File("old.txt")), "old bytes");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], expected::kSpectrumExists + dir.File("old.txt") + expected::kSpectrumExistsEnd);
    EXPECT_EQ(dialogs.Boxes()[1].type, mtInformation);
    EXPECT_EQ(dialogs.Boxes()[1].buttons, (TMsgDlgButtons{mbYes, mbNo}));
    // Yes replaces it.
    dialogs.Clear();
    dialogs.QueueFileName(dir.File("old.txt"));
    dialogs.QueueAnswer(mrYes);
    form->findChild<QAction*>("Lumenar1")->trigger();
    EXPECT_EQ(ReadAllBytes(dir.File("old.txt")).substr(0, 3), "// ");

    // A folder of that name: the error box, nothing else.
    std::filesystem::create_directory(dir.File("folder.txt"));
    dialogs.Clear();
    dialogs.QueueFileName(dir.File("folder.txt"));
    form->findChild<QAction*>("Lumenar1")->trigger();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], expected::kSpectrumSaveError + dir.File("folder.txt"));
    EXPECT_EQ(dialogs.Boxes()[1].type, mtError);
}
