// SPDX-License-Identifier: GPL-3.0-or-later
// The series with its first K harmonics through the window: the log line, a change of K
// after a run (the same log as a run with it, the harmonics untouched), the convergence
// window's control, pictures and table.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QScreen>
#include <QSpinBox>

#include <charconv>
#include <algorithm>
#include <cstring>
#include <system_error>
#include <string>
#include <vector>

#include "app/Convergence.h"
#include "app/ConvergenceWindow.h"
#include "numtext/NumberText.h"
#include "run/Reports.h"
#include "run/Session.h"
#include "app/tests/FormTest.h"
#include "graph/GraphXY.h"
#include "testing/TempDir.h"

namespace {

class ConvergenceTest : public TFormTest {};

bool SameHarmonics(const TDTFHarmonicArr& a, const TDTFHarmonicArr& b) {
    if (a.size() != b.size()) return false;
    for (size_t n = 0; n < a.size(); ++n)
        if (std::memcmp(&a[n].Cn, &b[n].Cn, 10) != 0 || std::memcmp(&a[n].Pn, &b[n].Pn, 10) != 0) return false;
    return true;
}

}  // namespace

TEST(SeriesChoiceLine, SaysWhichHarmonicsTheTableUsed) {
    TDTF03 e;
    EXPECT_EQ(SeriesChoiceLine(&e, {5, TSeriesKind::Partial}), "");  // no table
    e.Harmonics.resize(32);
    e.MaxHarmonic = 31;
    const struct {
        int32_t K;
        bool fejer;
        const char* line;
    } cases[] = {
        {kAllHarmonics, false, ""},
        {31, false, ""},
        {5, false, "    Аппроксимация частичной суммой ряда, гармоник K = 5 из M = 31"},
        {1, false, "    Аппроксимация частичной суммой ряда, гармоник K = 1 из M = 31"},
        {100, false, "    Аппроксимация частичной суммой ряда, гармоник K = 31 из M = 31 (задано K = 100)"},
        {kAllHarmonics, true, "    Аппроксимация средними Фейера, гармоник K = 31 из M = 31"},
        {10, true, "    Аппроксимация средними Фейера, гармоник K = 10 из M = 31"},
        {32, true, "    Аппроксимация средними Фейера, гармоник K = 31 из M = 31 (задано K = 32)"},
    };
    for (const auto& c : cases) EXPECT_EQ(SeriesChoiceLine(&e, {c.K, c.fejer ? TSeriesKind::Fejer : TSeriesKind::Partial}), c.line) << c.K << " " << c.fejer;
    EXPECT_EQ(SeriesChoiceLine(nullptr, {5, TSeriesKind::Partial}), "");
}

TEST_F(ConvergenceTest, ChangingKAfterARunIsARunWithItAndKeepsTheHarmonics) {
    Run();
    const std::vector<std::string> whole = Log();
    const TDTFHarmonicArr harmonics = form->Run().DTFEngine->Harmonics;
    ASSERT_EQ(form->Run().DTFEngine->MaxHarmonic, 31);
    for (const auto& [K, fejer] : std::vector<std::pair<int32_t, bool>>{{5, false}, {12, true}, {40, false}}) {
        SCOPED_TRACE(K);
        form->SetSeriesChoice({K, fejer ? TSeriesKind::Fejer : TSeriesKind::Partial});
        const std::vector<std::string> changed = Log();
        const TGraphArr dtf(form->Run().ArrDTF.begin(), form->Run().ArrDTF.end());
        EXPECT_TRUE(SameHarmonics(form->Run().DTFEngine->Harmonics, harmonics));
        Run();  // a run with the choice from its start
        EXPECT_EQ(Log(), changed);
        ASSERT_EQ(form->Run().ArrDTF.size(), dtf.size());
        for (size_t i = 0; i < dtf.size(); ++i)
            ASSERT_EQ(std::memcmp(&form->Run().ArrDTF.ValuesData()[i], &dtf[i].Y, 10), 0) << i;
        // The polynomial and harmonics tables and the row count stay; one line is added.
        ASSERT_EQ(changed.size(), whole.size() + 1);
        EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 5 + 128 + 5 + 32 + 5, changed.begin()));
        EXPECT_EQ(changed.back(), SeriesChoiceLine(form->Run().DTFEngine.get(), {K, fejer ? TSeriesKind::Fejer : TSeriesKind::Partial}));
    }
    form->SetSeriesChoice({kAllHarmonics, TSeriesKind::Partial});  // back to the whole series: as before, byte for byte
    EXPECT_EQ(Log(), whole);
}

TEST_F(ConvergenceTest, ChangingKReplacesOnlyWhatTheSeriesDeterminesInTheLog) {
    // After the run the user adds lines: a change of K replaces the approximation table, its
    // statistics and the K line where they stand and keeps every other line, the tables of
    // the polynomial and the harmonics unformatted. A log that no longer holds the report as
    // written (edited, cleared) keeps all it has and gets the new report at its end.
    constexpr size_t kReportStart = 5 + 128 + 5 + 32;  // after the polynomial and harmonics tables
    enum class TAfter { Coefficients, Edited, Cleared };
    for (const TAfter after : {TAfter::Coefficients, TAfter::Edited, TAfter::Cleared}) {
        SCOPED_TRACE(static_cast<int>(after));
        form->SetSeriesChoice({6, TSeriesKind::Fejer});
        Run();
        const std::vector<std::string> withK = Log();
        form->SetSeriesChoice({kAllHarmonics, TSeriesKind::Partial});
        Run();
        const std::vector<std::string> whole = Log();
        ASSERT_EQ(whole[kReportStart + 1], "=== ТАБЛИЦА АППРОКСИМАЦИИ РЯДОМ ФУРЬЕ ===");
        const std::vector<std::string> report(withK.begin() + kReportStart, withK.end());
        std::vector<std::string> user = whole, changed;
        switch (after) {
        case TAfter::Coefficients:
            W<QComboBox>("CBoxReportCmd")->setCurrentIndex(1);  // "Вывести коэффициенты полинома"
            Press("SpButRunReportFunc");
            user = Log();
            ASSERT_GT(user.size(), whole.size());
            changed = withK;
            changed.insert(changed.end(), user.begin() + static_cast<std::ptrdiff_t>(whole.size()), user.end());
            break;
        case TAfter::Edited: {
            user.insert(user.begin() + 3, "заметка");  // typed into the polynomial's header
            std::string text;
            for (const std::string& line : user) text += line + '\n';
            text.pop_back();
            W<QPlainTextEdit>("MemoReport")->setPlainText(QString::fromStdString(text));
            changed = user;
            changed.insert(changed.end(), report.begin(), report.end());
            break;
        }
        case TAfter::Cleared:
            W<QComboBox>("CBoxReportCmd")->setCurrentIndex(0);  // "Очистить журнал"
            Press("SpButRunReportFunc");
            user.clear();
            changed = report;
            break;
        }
        const std::vector<TLogLines::TTablePlace> tables = form->Log().Snapshot()->Tables();
        form->SetSeriesChoice({6, TSeriesKind::Fejer});
        EXPECT_EQ(Log(), changed);
        if (after == TAfter::Coefficients) {
            const std::vector<TLogLines::TTablePlace> now = form->Log().Snapshot()->Tables();
            ASSERT_EQ(now.size(), 3u);
            EXPECT_EQ(now[0].Table, tables[0].Table);  // the polynomial's rows, kept as they were
            EXPECT_EQ(now[1].Table, tables[1].Table);  // the harmonics'
            EXPECT_NE(now[2].Table, tables[2].Table);
        }
        // A change after that finds the report it wrote: back to all harmonics, the log is
        // the user's again, byte for byte, where the report stood as the run wrote it.
        form->SetSeriesChoice({kAllHarmonics, TSeriesKind::Partial});
        if (after == TAfter::Edited) {
            changed.erase(changed.end() - static_cast<std::ptrdiff_t>(report.size()), changed.end());
            changed.insert(changed.end(), whole.begin() + kReportStart, whole.end());
            EXPECT_EQ(Log(), changed);
        } else if (after == TAfter::Cleared) {
            EXPECT_EQ(Log(), std::vector<std::string>(whole.begin() + kReportStart, whole.end()));
        } else {
            EXPECT_EQ(Log(), user);
        }
    }
}

TEST_F(ConvergenceTest, WindowControlStaysWithinOneToM) {
    TConvergenceForm* window = form->ConvergenceForm();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Harmonics()->text().toStdString(), "все");
    Run();
    W<QAction>("Convergence1")->trigger();
    ASSERT_TRUE(window->View().Valid);
    EXPECT_EQ(window->Harmonics()->minimum(), 0);  // "все"
    EXPECT_EQ(window->Harmonics()->maximum(), 31);
    window->Harmonics()->setValue(50);
    EXPECT_EQ(window->Harmonics()->value(), 31);
    EXPECT_EQ(form->Series().Harmonics, 31);
    window->Harmonics()->setValue(7);
    EXPECT_EQ(form->Series().Harmonics, 7);
    EXPECT_EQ(Log().back(), "    Аппроксимация частичной суммой ряда, гармоник K = 7 из M = 31");
    // The kind's list: its four items in the order of the kinds, each choice a new series
    // whose line ends the log.
    ASSERT_EQ(window->Kind()->count(), 4);
    EXPECT_EQ(window->Kind()->itemText(0).toStdString(), "частичная сумма S_K");
    EXPECT_EQ(window->Kind()->itemText(3).toStdString(), "приподнятый косинус");
    const struct {
        TSeriesKind kind;
        const char* line;
    } kinds[] = {
        {TSeriesKind::Lanczos, "    Аппроксимация сигма-множителями Ланцоша, гармоник K = 7 из M = 31"},
        {TSeriesKind::Cosine, "    Аппроксимация приподнятым косинусом, гармоник K = 7 из M = 31"},
        {TSeriesKind::Fejer, "    Аппроксимация средними Фейера, гармоник K = 7 из M = 31"},
    };
    for (const auto& k : kinds) {
        window->Kind()->setCurrentIndex(static_cast<int>(SeriesKindIndex(k.kind)));
        EXPECT_TRUE(form->Series().Kind == k.kind);
        EXPECT_EQ(Log().back(), k.line);
    }
    // The spectrum without the cut harmonics, the curves on every K of the grid, the rates
    // over K = 7 ... 15 (M = 31).
    EXPECT_EQ(window->View().Curves.K, ConvergenceGrid(31));
    EXPECT_EQ(window->View().Spectrum.size(), 31u);
    EXPECT_EQ(window->Rates()->text().toStdString(),
              "Наклон lg ошибки по lg K (K = 7 ... 15): макс. -1,01; ср.кв. -1,24; Фейер: макс. -0,82; ср.кв. -0,99");
    EXPECT_EQ(window->GraphC()->Curve(), TCurveView(window->View().Of(TSeriesKind::Partial).MaxCurve));
    EXPECT_EQ(window->GraphS()->Curve(), TCurveView(window->View().Spectrum));
    // The Gibbs figures of both kinds shown at the chosen K, to two decimals.
    const std::vector<int32_t>& K = window->View().Curves.K;
    const auto g = static_cast<size_t>(std::find(K.begin(), K.end(), 7) - K.begin());
    ASSERT_LT(g, K.size());
    EXPECT_EQ(window->Gibbs()->text().toStdString(),
              "Выброс Гиббса при K = 7: S_K " + Format("%1.2f", window->View().Curves.Of(TSeriesKind::Partial).Gibbs[g]) +
                  " %; Фейер " + Format("%1.2f", window->View().Curves.Of(TSeriesKind::Fejer).Gibbs[g]) + " %");
    // Another kind beside it: its rates lead, the picture reads out its largest error; the
    // choice of the series stays.
    window->Compared()->setCurrentIndex(static_cast<int>(SeriesKindIndex(TSeriesKind::Lanczos)));
    EXPECT_TRUE(form->Series().Kind == TSeriesKind::Fejer);
    const std::string lead = "Наклон lg ошибки по lg K (K = 7 ... 15): Ланцош: макс. ";
    EXPECT_EQ(window->Rates()->text().toStdString().substr(0, lead.size()), lead);
    EXPECT_NE(window->Rates()->text().toStdString().find("; Фейер: макс. -0,82; ср.кв. -0,99"), std::string::npos);
    EXPECT_EQ(window->GraphC()->Curve(), TCurveView(window->View().Of(TSeriesKind::Lanczos).MaxCurve));
    // The Gibbs figure against K on request.
    window->GibbsPlot()->setChecked(true);
    EXPECT_EQ(window->GraphC()->Curve(), TCurveView(window->View().Of(TSeriesKind::Lanczos).GibbsCurve));
    EXPECT_EQ(window->View().Of(TSeriesKind::Lanczos).GibbsCurve.size(), K.size());
}

TEST_F(ConvergenceTest, ConvergenceTableAsCsv) {
    Run();
    ASSERT_TRUE(form->UpdateConvergenceView());
    const TConvergenceView& view = form->ConvergenceForm()->View();
    const std::string text = ConvergenceCsvText(view);
    // The five columns of old first, then the other kinds' errors and every kind's Gibbs figure.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "K,max_abs_error,rms_error,fejer_max_abs_error,fejer_rms_error,lanczos_max_abs_error,lanczos_rms_error,"
              "cosine_max_abs_error,cosine_rms_error,gibbs_percent,fejer_gibbs_percent,lanczos_gibbs_percent,"
              "cosine_gibbs_percent");
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 32u);
    // The row of K = 31 has the error statistics of the whole series: its largest error is
    // the log's "Макс.абс.ошибка".
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_EQ(last.substr(0, 3), "31,");
    const Extended max = std::stold(last.substr(3, last.find(',', 3) - 3));
    Extended logMax = 0;
    for (size_t i = 0; i < form->Run().ArrP.size(); ++i)
        logMax = std::max(logMax, std::fabs(form->Run().ArrErr[i].Y));
    EXPECT_NEAR(static_cast<double>(max), static_cast<double>(logMax), 1e-15);

    // Every row: each column the curve of its own name, read back to the same 80-bit value:
    // the largest and the root-mean-square error of S_K and sigma_K, then of the other kinds
    // in their order, then the Gibbs figure of every kind.
    const TSeriesKind others[] = {TSeriesKind::Lanczos, TSeriesKind::Cosine};
    size_t at = text.find('\n') + 1, row = 0, distinct = 0;
    for (; at < text.size(); at = text.find('\n', at) + 1, ++row) {
        SCOPED_TRACE(row);
        std::vector<std::string> fields;
        const std::string line = text.substr(at, text.find('\n', at) - at);
        for (size_t from = 0;;) {
            const size_t comma = line.find(',', from);
            fields.push_back(line.substr(from, comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        ASSERT_EQ(fields.size(), 13u);
        ASSERT_LT(row, view.Curves.K.size());
        EXPECT_EQ(std::stoi(fields[0]), view.Curves.K[row]);
        std::vector<Extended> want;
        for (TSeriesKind kind : {TSeriesKind::Partial, TSeriesKind::Fejer, others[0], others[1]}) {
            want.push_back(view.Curves.Of(kind).MaxAbs[row]);
            want.push_back(view.Curves.Of(kind).Rms[row]);
        }
        for (TSeriesKind kind : {TSeriesKind::Partial, TSeriesKind::Fejer, others[0], others[1]})
            want.push_back(view.Curves.Of(kind).Gibbs[row]);
        for (size_t c = 0; c < want.size(); ++c) {
            Extended v = 0;
            const auto r = std::from_chars(fields[c + 1].data(), fields[c + 1].data() + fields[c + 1].size(), v);
            ASSERT_TRUE(r.ec == std::errc()) << fields[c + 1];
            EXPECT_EQ(v, want[c]) << "column " << c + 1;
        }
        const TSeriesCurves& partial = view.Curves.Of(TSeriesKind::Partial);
        const TSeriesCurves& fejer = view.Curves.Of(TSeriesKind::Fejer);
        distinct += partial.MaxAbs[row] != partial.Rms[row] && fejer.MaxAbs[row] != fejer.Rms[row] &&
                    partial.MaxAbs[row] != fejer.MaxAbs[row];
    }
    EXPECT_EQ(row, view.Curves.K.size());
    EXPECT_GT(distinct, 0u);  // rows where a swap of columns would show
}

TEST(GibbsFigure, SquareWaveOfTheFormulaSourceForEachKind) {
    // sign(X) on [-1, 1], a square wave of height 1 jumping by 2 (its range) at 0 and at the
    // ends, its odd harmonics to 49 (K = 49): the overshoot as a share of the jump is 8.96 %
    // for the partial sum, 1.19 % with Lanczos' factors, 0.64 % with the raised cosine and
    // none for Fejér's means. N = 20001 puts about 100 table points between a jump and the
    // peak beside it.
    TRunSession session;
    TRunInputs in;
    in.Source = TTableSource::Formula;
    in.Formula = "sign(X)";
    in.Nx = 20001;
    session.Calculate(in, TRunGraphs{});
    TConvergenceView view;
    ASSERT_TRUE(session.FormView(view));
    ASSERT_TRUE(view.Valid);
    const auto at = std::find(view.Curves.K.begin(), view.Curves.K.end(), 49);
    ASSERT_NE(at, view.Curves.K.end());
    const auto g = static_cast<size_t>(at - view.Curves.K.begin());
    const Extended expected[kSeriesKindCount] = {8.96L, 0, 1.19L, 0.64L};
    for (size_t k = 0; k < kSeriesKindCount; ++k) {
        EXPECT_NEAR(static_cast<double>(view.Curves.Curves[k].Gibbs[g]), static_cast<double>(expected[k]), 0.05)
            << kSeriesKindNames[k];
    }
    // The line beside the rates; a K between the geometric grid's values takes the one below.
    EXPECT_EQ(GibbsLine(view, 49, TSeriesKind::Partial, TSeriesKind::Lanczos),
              "Выброс Гиббса при K = 49: S_K " + Format("%1.2f", view.Curves.Of(TSeriesKind::Partial).Gibbs[g]) +
                  " %; Ланцош " + Format("%1.2f", view.Curves.Of(TSeriesKind::Lanczos).Gibbs[g]) + " %");
    EXPECT_EQ(GridHarmonics(view, 300), 256);
    EXPECT_EQ(GridHarmonics(view, kAllHarmonics), view.M);
}

TEST_F(ConvergenceTest, ExactCoefficientsOfThePolynomialInTheirWindow) {
    // After a run of the coefficient list: harmonics 0 ... 31 in the table, exact values and
    // the quadrature's differences, and lg of the differences against n in the picture.
    Run();
    W<QAction>("Convergence1")->trigger();
    TConvergenceForm* window = form->ConvergenceForm();
    ASSERT_TRUE(window->View().Exact.Valid);
    window->ExactButton()->click();
    ASSERT_NE(window->ExactTable(), nullptr);
    const QAbstractItemModel* model = window->ExactTable()->model();
    ASSERT_EQ(model->rowCount(), 32);
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString().toStdString(), "An - точный");
    EXPECT_EQ(model->data(model->index(4, 0)).toString().toStdString(), "4");
    const TExactView& exact = window->View().Exact;
    EXPECT_EQ(model->data(model->index(4, 4)).toString().toStdString(),
              FloatToStr(exact.Bn[4] - exact.Series.Harmonics[4].Bn));
    EXPECT_EQ(window->GraphE()->Curve(), TCurveView(exact.DifferenceCurve));
    EXPECT_EQ(exact.DifferenceCurve.size(), 32u);
}

// While the approximation graph shows less than the whole series, its title says which
// series it is; the whole series keeps the graph's own title. The convergence window opens
// beside the main window, on the screen.
TEST_F(ConvergenceTest, TheApproximationGraphSaysWhichSeriesItShows) {
    Run();
    EXPECT_EQ(form->GraphI()->Title(), "График DTF");
    const struct {
        TSeriesChoice choice;
        const char* title;
    } cases[] = {
        {{5, TSeriesKind::Partial}, "График DTF (S_K, K = 5)"},
        {{12, TSeriesKind::Fejer}, "График DTF (Фейер, K = 12)"},
        {{kAllHarmonics, TSeriesKind::Lanczos}, "График DTF (Ланцош, K = 31)"},
        {{40, TSeriesKind::Partial}, "График DTF"},  // beyond M: the whole series
        {{kAllHarmonics, TSeriesKind::Partial}, "График DTF"},
    };
    for (const auto& c : cases) {
        form->SetSeriesChoice(c.choice);
        EXPECT_EQ(form->GraphI()->Title(), c.title);
    }
    form->SetSeriesChoice({7, TSeriesKind::Partial});
    Run();  // a run keeps the choice, and the title says it
    EXPECT_EQ(form->GraphI()->Title(), "График DTF (S_K, K = 7)");

    form->Convergence1Click();
    TConvergenceForm* window = form->ConvergenceForm();
    ASSERT_NE(window, nullptr);
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry().topLeft())) << window->x() << "," << window->y();
    EXPECT_TRUE(window->x() > form->x() || window->frameGeometry().right() >= area.right() - 1);
    // It fits a screen of 1366 x 768 with a title bar and a task bar (about 70 pixels).
    EXPECT_LE(window->width(), 1366);
    EXPECT_LE(window->height() + 70, 768);
}

// The convergence window says why its spectrum is empty when it is (a constant has no
// harmonic above the cut), and saves its table from its own button.
TEST_F(ConvergenceTest, AnEmptySpectrumSaysWhyAndTheTableSavesFromTheWindow) {
    TTempDir dir;
    Run();
    ASSERT_TRUE(form->UpdateConvergenceView());
    TConvergenceForm* window = form->ConvergenceForm();
    EXPECT_FALSE(window->SpectrumNote()->isVisibleTo(window));
    ASSERT_TRUE(window->SaveTableButton()->isEnabled());
    dialogs.QueueFileName(dir.File("table"));
    window->SaveTableButton()->click();
    EXPECT_EQ(ReadAllBytes(dir.File("table.csv")), ConvergenceCsvText(window->View()));

    SetList({"1"});
    Run();
    ASSERT_TRUE(form->UpdateConvergenceView());
    EXPECT_TRUE(window->View().Valid);
    EXPECT_TRUE(window->SpectrumNote()->isVisibleTo(window));
    EXPECT_EQ(window->SpectrumNote()->text().toStdString(),
              "Спектр пуст: меньше двух гармоник n ≥ 1 с амплитудой выше порога 1E-12, который отсекает шум "
              "округления.");
}

// The pictures of the convergence window carry their axes' titles and legend, and the error
// curves mark the K the approximation shows: in the picture and in its drawing at twice the
// size that the PNG save writes.
TEST_F(ConvergenceTest, ThePicturesHaveAxisTitlesALegendAndTheCurrentKMarked) {
    Run();
    form->SetSeriesChoice({8, TSeriesKind::Partial});
    ASSERT_TRUE(form->UpdateConvergenceView());
    TConvergenceForm* window = form->ConvergenceForm();
    const auto count = [](const QImage& image, QRect area, QRgb colour) {
        int n = 0;
        area = area.intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    };
    const QRgb mark = qRgb(255, 127, 0), black = qRgb(0, 0, 0);
    for (const int factor : {1, 2}) {
        SCOPED_TRACE(factor);
        const QImage c = window->GraphC()->RenderImage(factor);
        const QImage s = window->GraphS()->RenderImage(factor);
        ASSERT_FALSE(c.isNull());
        EXPECT_GT(count(c, c.rect(), mark), 100 * factor);  // a line across the picture
        const QRect corner(c.width() - 160 * factor, 0, 160 * factor, 16 * factor);
        EXPECT_GT(count(c, corner, black), 20);  // "X: lg K, Y: lg ошибки"
        EXPECT_GT(count(s, QRect(s.width() - 120 * factor, 0, 120 * factor, 16 * factor), black), 20);
        // The legend's lines in the curves' colours below the titles.
        const QRect legend(c.width() - 200 * factor, 14 * factor, 200 * factor, 40 * factor);
        EXPECT_GT(count(c, legend, qRgb(127, 0, 0)), 10);
        EXPECT_GT(count(c, legend, qRgb(0, 0, 127)), 10);
    }
}
