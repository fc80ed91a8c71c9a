// SPDX-License-Identifier: GPL-3.0-or-later
// The series building up: the frames' K and labels, the file names, the convergence window's
// play button stepping K in GraphI and coming back, and the saved frames (numbered PNG files
// and the GIF read back by giflib) against GraphI's own PNG save at each K.

#include <gtest/gtest.h>
#include <gif_lib.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ConvergenceWindow.h"
#include "app/SeriesAnimation.h"
#include "app/tests/FormTest.h"
#include "graph/GraphXY.h"
#include "run/Session.h"
#include "testing/TempDir.h"
#include "testing/expected/AppTexts.h"

namespace {

class SeriesAnimationTest : public TFormTest {
public:
    // A run of the window's defaults (M = 31) with the convergence window's view formed.
    TConvergenceForm* RunWithWindow() {
        Run();
        TConvergenceForm* window = form->ConvergenceForm();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(form->UpdateConvergenceView());
        return window;
    }
    // GraphI's PNG save at the choice, read back.
    QImage SavedPng(const TSeriesChoice& choice, const std::string& path) {
        form->SetSeriesChoice(choice);
        form->GraphI()->SavePng(path);
        QImage image(QString::fromStdString(path));
        EXPECT_FALSE(image.isNull()) << path;
        return image.convertToFormat(QImage::Format_RGB32);
    }
};

// The frame is the PNG save with the label's box in its corner: equal outside the box, the
// box itself the label's picture, which is black and white only, framed in black, with text.
void ExpectFrame(const QImage& frame, const QImage& png, const std::string& label) {
    ASSERT_EQ(frame.size(), png.size());
    const QRect box = AnimationLabelRect(label);
    EXPECT_EQ(box.topLeft(), QPoint(4, 4));
    ASSERT_TRUE(QRect(QPoint(0, 0), png.size()).contains(box));
    const QImage boxImage = AnimationLabelImage(label);
    ASSERT_EQ(boxImage.size(), box.size());
    int differences = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const QRgb expected = box.contains(x, y) ? boxImage.pixel(x - box.left(), y - box.top()) : png.pixel(x, y);
            if ((frame.pixel(x, y) | 0xFF000000u) != (expected | 0xFF000000u)) ++differences;
        }
    EXPECT_EQ(differences, 0) << label;
}

}  // namespace

TEST(SeriesAnimation, FramesStepThroughTheGridOrTheRangeUpToM) {
    EXPECT_EQ(AnimationHarmonics(31), ConvergenceGrid(31));
    EXPECT_EQ(AnimationHarmonics(100000), ConvergenceGrid(100000));
    EXPECT_TRUE(AnimationHarmonics(0).empty());
    const struct {
        int32_t M, K1, K2;
        std::vector<int32_t> Ks;
    } cases[] = {
        {31, 1, 6, {1, 2, 3, 4, 5, 6}},
        {31, 7, 7, {7}},
        {31, 29, 40, {29, 30, 31}},
        {31, 32, 40, {}},
        {0, 1, 5, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(AnimationHarmonics(c.M, c.K1, c.K2), c.Ks) << c.M << " " << c.K1 << " " << c.K2;
}

TEST(SeriesAnimation, LabelNamesTheKindAndK) {
    const struct {
        TSeriesChoice choice;
        const char* label;
    } cases[] = {
        {{5, TSeriesKind::Partial}, "S_K, K = 5"},
        {{12, TSeriesKind::Fejer}, "Фейер, K = 12"},
        {{1, TSeriesKind::Lanczos}, "Ланцош, K = 1"},
        {{31, TSeriesKind::Cosine}, "косинус, K = 31"},
    };
    for (const auto& c : cases) EXPECT_EQ(AnimationLabel(c.choice), c.label);
}

// The label's box: a black border round white, black text inside, nothing else; twice as
// large and twice as far from the corner at twice the size.
TEST(SeriesAnimation, LabelBoxIsBlackOnWhite) {
    for (const int factor : {1, 2}) {
        SCOPED_TRACE(factor);
        const std::string label = "S_K, K = 5";
        const QRect box = AnimationLabelRect(label, factor);
        EXPECT_EQ(box.topLeft(), QPoint(4 * factor, 4 * factor));
        const QImage image = AnimationLabelImage(label, factor);
        ASSERT_EQ(image.size(), box.size());
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y) & 0xFFFFFFu;
                ASSERT_TRUE(c == 0 || c == 0xFFFFFFu) << x << "," << y;
                const bool border = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                if (border) {
                    EXPECT_EQ(c, 0u) << x << "," << y;
                }
                if (!border && c == 0) ++black;
            }
        EXPECT_GT(black, 20);  // the text
    }
    EXPECT_GT(AnimationLabelRect("S_K, K = 5", 2).width(), AnimationLabelRect("S_K, K = 5", 1).width() * 3 / 2);
}

TEST(SeriesAnimation, FileNamesFollowTheEnding) {
    const struct {
        const char* name;
        bool pngFilter;
        bool png;
        const char* result;
    } cases[] = {
        {"/t/s.gif", false, false, "/t/s.gif"}, {"/t/s.GIF", true, false, "/t/s.GIF"},
        {"/t/s.png", false, true, "/t/s"},      {"/t/s.Png", false, true, "/t/s"},
        {"/t/s", false, false, "/t/s.gif"},     {"/t/s", true, true, "/t/s"},
        {"/t/s.txt", false, false, "/t/s.txt.gif"}, {"/t/.png", false, true, "/t/"},
    };
    for (const auto& c : cases) {
        const TAnimationFiles files = AnimationFiles(c.name, c.pngFilter);
        EXPECT_EQ(files.Png, c.png) << c.name;
        EXPECT_EQ(files.Name, c.result) << c.name;
    }
    EXPECT_EQ(AnimationPngName("/t/s", 1), "/t/s-0001.png");
    EXPECT_EQ(AnimationPngName("/t/s", 31), "/t/s-0031.png");
    EXPECT_EQ(AnimationPngName("/t/s", 12345), "/t/s-12345.png");
}

TEST_F(SeriesAnimationTest, ButtonsWaitForARun) {
    TConvergenceForm* window = form->ConvergenceForm();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PlayButton()->text().toStdString(), expected::kPlayAnimation);
    EXPECT_EQ(window->SaveAnimationButton()->text().toStdString(), expected::kSaveAnimation);
    EXPECT_FALSE(window->PlayButton()->isEnabled());
    EXPECT_FALSE(window->SaveAnimationButton()->isEnabled());
    // Played or saved without a run: nothing but the message, no dialog.
    window->PlayAnimation();
    EXPECT_FALSE(window->Playing());
    window->SaveAnimationButton()->setEnabled(true);
    window->SaveAnimationButton()->click();
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[0].text, expected::kAnimationNoFrames);
    EXPECT_EQ(dialogs.Boxes()[1].text, expected::kAnimationNoFrames);
    EXPECT_TRUE(dialogs.Boxes()[1].type == TMsgDlgType::mtError);
    RunWithWindow();
    EXPECT_TRUE(window->PlayButton()->isEnabled());
    EXPECT_TRUE(window->SaveAnimationButton()->isEnabled());
}

// The play button steps K through the grid in GraphI, the label over the picture, then the
// choice before comes back with the log as it was.
TEST_F(SeriesAnimationTest, PlayStepsKInGraphIAndComesBack) {
    TConvergenceForm* window = RunWithWindow();
    const TSeriesChoice before{10, TSeriesKind::Fejer};
    form->SetSeriesChoice(before);
    const std::vector<std::string> log = Log();
    const QImage pictureBefore = form->GraphI()->RenderImage();
    // Each frame as the series choice alone draws it, then back.
    const std::vector<int32_t> Ks = window->AnimationHarmonics();
    ASSERT_EQ(Ks, ConvergenceGrid(31));
    std::vector<QImage> pictures;
    for (const int32_t K : Ks) {
        form->SetSeriesChoice({K, TSeriesKind::Fejer});
        pictures.push_back(form->GraphI()->RenderImage());
    }
    form->SetSeriesChoice(before);

    window->PlayButton()->click();
    ASSERT_TRUE(window->Playing());
    EXPECT_TRUE(window->AnimationTimer()->isActive());
    EXPECT_EQ(window->AnimationTimer()->interval(), 250);
    EXPECT_EQ(window->PlayButton()->text().toStdString(), expected::kStopAnimation);
    for (size_t i = 0; i < Ks.size(); ++i) {
        SCOPED_TRACE(Ks[i]);
        if (i > 0) window->AnimationStep();  // the timer's tick
        const TSeriesChoice frame{Ks[i], TSeriesKind::Fejer};
        EXPECT_TRUE(form->Series() == frame);
        EXPECT_EQ(window->Harmonics()->value(), Ks[i]);
        EXPECT_EQ(form->GraphI()->RenderImage(), pictures[i]);
        QLabel* label = window->AnimationLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisibleTo(form->GraphI()->Image()));
        EXPECT_EQ(label->parentWidget(), form->GraphI()->Image());
        EXPECT_EQ(label->geometry(), AnimationLabelRect(AnimationLabel(frame)));
        EXPECT_EQ(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  AnimationLabelImage(AnimationLabel(frame)));
    }
    EXPECT_TRUE(window->Playing());  // the last frame stands its delay
    window->AnimationStep();
    EXPECT_FALSE(window->Playing());
    EXPECT_FALSE(window->AnimationTimer()->isActive());
    EXPECT_FALSE(window->AnimationLabel()->isVisibleTo(form->GraphI()->Image()));
    EXPECT_EQ(window->PlayButton()->text().toStdString(), expected::kPlayAnimation);
    EXPECT_TRUE(form->Series() == before);
    EXPECT_EQ(window->Harmonics()->value(), 10);
    EXPECT_EQ(Log(), log);
    EXPECT_EQ(form->GraphI()->RenderImage(), pictureBefore);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

// Stopped by the button, by closing the window or by a run: the choice before comes back;
// stopped by the user's own K: that K stays.
TEST_F(SeriesAnimationTest, StoppingComesBackUnlessTheUserChoseAnotherK) {
    TConvergenceForm* window = RunWithWindow();
    const TSeriesChoice before = form->Series();
    const std::vector<std::string> log = Log();
    enum class TStop { Button, Hide, Run, UserK, UserKind };
    for (const TStop stop : {TStop::Button, TStop::Hide, TStop::Run, TStop::UserK, TStop::UserKind}) {
        SCOPED_TRACE(static_cast<int>(stop));
        window->show();
        window->PlayButton()->click();
        window->AnimationStep();
        window->AnimationStep();
        ASSERT_TRUE(window->Playing());
        EXPECT_EQ(form->Series().Harmonics, 3);
        switch (stop) {
        case TStop::Button: window->PlayButton()->click(); break;
        case TStop::Hide: window->hide(); break;
        case TStop::Run: Run(); break;
        case TStop::UserK: window->Harmonics()->setValue(20); break;
        case TStop::UserKind: window->Kind()->setCurrentIndex(1); break;
        }
        EXPECT_FALSE(window->Playing());
        EXPECT_FALSE(window->AnimationTimer()->isActive());
        EXPECT_FALSE(window->AnimationLabel()->isVisibleTo(form->GraphI()->Image()));
        if (stop == TStop::UserK) {
            EXPECT_TRUE(form->Series() == (TSeriesChoice{20, TSeriesKind::Partial}));
        } else if (stop == TStop::UserKind) {
            EXPECT_TRUE(form->Series() == (TSeriesChoice{3, TSeriesKind::Fejer}));
        } else {
            EXPECT_TRUE(form->Series() == before);
            if (stop != TStop::Run) {
                EXPECT_EQ(Log(), log);
            }
        }
        form->SetSeriesChoice(before);
    }
    window->hide();
}

// "Сохранить сборку ряда...": the numbered PNG files, each GraphI's PNG save at its K with
// the label; the choice and the log as before.
TEST_F(SeriesAnimationTest, SavedPngFramesAreGraphIsPngSaveWithTheLabel) {
    TConvergenceForm* window = RunWithWindow();
    window->Kind()->setCurrentIndex(static_cast<int>(SeriesKindIndex(TSeriesKind::Lanczos)));
    const TSeriesChoice before = form->Series();
    const std::vector<std::string> log = Log();
    TTempDir dir;
    dialogs.QueueFileName(dir.File("sum.png"));
    window->SaveAnimationButton()->click();
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(dialogs.Boxes()[0].kind == TRecordedBox::Kind::SaveDialog);
    EXPECT_EQ(dialogs.Boxes()[0].params.Filter, expected::kAnimationFilter);
    EXPECT_TRUE(form->Series() == before);
    EXPECT_EQ(Log(), log);
    const std::vector<int32_t> Ks = ConvergenceGrid(31);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, Ks.size());
    for (size_t i = 0; i < Ks.size(); ++i) {
        SCOPED_TRACE(Ks[i]);
        const std::string name = AnimationPngName(dir.File("sum"), i + 1);
        const QImage frame = QImage(QString::fromStdString(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(frame.isNull()) << name;
        const TSeriesChoice choice{Ks[i], TSeriesKind::Lanczos};
        ExpectFrame(frame, SavedPng(choice, dir.File("graph.png")), AnimationLabel(choice));
    }
}

// The GIF: one image a frame, read back by giflib, its pixels those of the PNG frames; each
// frame's delay a quarter of a second, looping for ever.
TEST_F(SeriesAnimationTest, SavedGifHoldsTheSameFrames) {
    TConvergenceForm* window = RunWithWindow();
    TTempDir dir;
    dialogs.QueueFileName(dir.File("sum"));  // the GIF filter: ".gif" added
    window->SaveAnimationButton()->click();
    dialogs.QueueFileName(dir.File("frames.png"));
    window->SaveAnimationButton()->click();
    const std::vector<int32_t> Ks = ConvergenceGrid(31);
    int error = 0;
    GifFileType* gif = DGifOpenFileName(dir.File("sum.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, static_cast<int>(Ks.size()));
    for (int i = 0; i < gif->ImageCount; ++i) {
        SCOPED_TRACE(i);
        const SavedImage& image = gif->SavedImages[i];
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        ASSERT_NE(map, nullptr);
        const QImage png =
            QImage(QString::fromStdString(AnimationPngName(dir.File("frames"), i + 1))).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.ImageDesc.Width, png.width());
        ASSERT_EQ(image.ImageDesc.Height, png.height());
        int differences = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                const GifColorType c = map->Colors[image.RasterBits[y * png.width() + x]];
                if (qRgb(c.Red, c.Green, c.Blue) != (png.pixel(x, y) | 0xFF000000u)) ++differences;
            }
        EXPECT_EQ(differences, 0);
        GraphicsControlBlock block;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &block), GIF_OK);
        EXPECT_EQ(block.DelayTime, 25);
    }
    DGifCloseFile(gif, &error);
}
