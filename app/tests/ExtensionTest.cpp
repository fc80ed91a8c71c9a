// SPDX-License-Identifier: GPL-3.0-or-later
// Half-range series through the run: the cosine series of the table's even extension and the
// sine series of its odd one, against the exact coefficients of the polynomial on the
// half range; the series at the table points, the log's line, a new series choice and the
// convergence view of the extended table.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dtf/ExactCoefficients.h"
#include "numtext/NumberText.h"
#include "run/ConvergenceView.h"
#include "run/Run.h"
#include "run/SeriesChoice.h"
#include "testing/ScriptedDialogs.h"

namespace {

struct TExtensionCase {
    const char* name;
    std::vector<std::string> coefficients;  // P on [0; 1]
    TDTFExtension extension;
    TQuadrature method;
    Extended tolerance;  // of the quadrature against the continuous coefficients, at N = 2001
};

TEST(ExtensionTest, HalfRangeSeriesAreTheExactCoefficientsWithinTheQuadratureError) {
    SetDecimalSeparator('.');
    const TExtensionCase cases[] = {
        // x evenly extended is |x| of period 2: continuous, its cosine series falls as 1/n^2.
        {"cosine series of X", {"0", "1"}, TDTFExtension::Even, TQuadrature::Trapezoid, 2e-7L},
        {"cosine series of X, Simpson", {"0", "1"}, TDTFExtension::Even, TQuadrature::Simpson, 2e-7L},
        // x(1 - x) vanishes at both ends: its odd extension is smooth but for the third
        // derivative, so the sine series converges fast.
        {"sine series of X - X^2", {"0", "1", "-1"}, TDTFExtension::Odd, TQuadrature::Trapezoid, 1e-7L},
        {"cosine series of 1 + X^3", {"1", "0", "0", "1"}, TDTFExtension::Even, TQuadrature::Trapezoid, 1e-6L},
    };
    for (const TExtensionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedDialogs dialogs;
        TRunState state;
        state.DTFEngine = std::make_unique<TDTF03>();
        TLog log;
        TRunInputs in;
        in.Coefficients = c.coefficients;
        in.Nx = 2001;
        in.Xb = 0;
        in.Xe = 1;
        in.Method = c.method;
        in.Extension = c.extension;
        RunApproximation(in, state, {}, log);
        ASSERT_EQ(dialogs.Messages(), std::vector<std::string>{});
        const TDTF03& e = *state.DTFEngine;
        EXPECT_EQ(e.PointCount, 4001);  // the table and its mirror image about Xb
        EXPECT_EQ(e.XBegin, -1);
        EXPECT_EQ(state.ArrP.size(), 2001u);
        TD1ArrA coeffs;
        for (const std::string& t : c.coefficients) coeffs.push_back(StrToFloat(t));
        TExactFourier exact;
        ASSERT_TRUE(exact.Prepare(coeffs, 0, 1, c.extension));
        for (int32_t n = 0; n <= 50; ++n) {
            const TDTFHarmonic h = exact.Harmonic(n);
            // Only cosines for the even extension, only sines for the odd one.
            const bool even = c.extension == TDTFExtension::Even;
            EXPECT_NEAR(static_cast<double>(e.Harmonics[static_cast<size_t>(n)].An), static_cast<double>(h.An),
                        even ? 1e-15 : static_cast<double>(c.tolerance))
                << "An " << n;
            EXPECT_NEAR(static_cast<double>(e.Harmonics[static_cast<size_t>(n)].Bn), static_cast<double>(h.Bn),
                        even ? static_cast<double>(c.tolerance) : 1e-15)
                << "Bn " << n;
        }
        // The series at the table's points: close to the table where the extension is
        // continuous, and the log's harmonics table says which series it is.
        ASSERT_EQ(state.ArrDTF.size(), 2001u);
        Extended largest = 0;
        for (size_t i = 1; i + 1 < 2001; ++i)
            largest = std::max(largest, std::fabs(state.ArrErr[i].Y));
        EXPECT_LT(largest, 2e-3L);
        const std::string line = c.extension == TDTFExtension::Even
                                     ? "    Ряд по косинусам: четное продолжение таблицы, период 2*(Xe - Xb)"
                                     : "    Ряд по синусам: нечетное продолжение таблицы, период 2*(Xe - Xb)";
        bool said = false;
        for (const std::string& l : log.Lines()) said = said || l == line;
        EXPECT_TRUE(said);

        // A new choice of the series, and the convergence view of the extended table.
        TRunInputs choice = in;
        choice.Series = {5, TSeriesKind::Partial};
        ASSERT_TRUE(ApplySeriesChoice(choice, state, {}, log));
        EXPECT_EQ(state.ArrDTF.size(), 2001u);
        TConvergenceView view;
        ASSERT_TRUE(FormConvergenceView(state, view));
        EXPECT_TRUE(view.Valid);
        EXPECT_EQ(view.M, 1000);
    }
}

// The full period stays the engine's own series of the table, and an interval whose
// extension leaves the numbers is refused as an interval too long.
TEST(ExtensionTest, TheFullPeriodIsTheTablesOwnAndAnExtensionBeyondTheNumbersIsRefused) {
    SetDecimalSeparator('.');
    TScriptedDialogs dialogs;
    TRunState state;
    state.DTFEngine = std::make_unique<TDTF03>();
    TLog log;
    TRunInputs in;
    in.Coefficients = {"0", "1"};
    in.Nx = 33;
    RunApproximation(in, state, {}, log);
    EXPECT_EQ(state.DTFEngine->PointCount, 33);
    EXPECT_EQ(state.Extension, TDTFExtension::Period);
    // Xe - Xb is a number, Xb - (Xe - Xb) is not.
    in.Xb = -5e4931L;
    in.Xe = 6e4931L;
    in.Extension = TDTFExtension::Odd;
    dialogs.Clear();
    RunApproximation(in, state, {}, log);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(state.DTFEngine->PointCount, 33);  // nothing changed
    EXPECT_EQ(state.ArrP.size(), 33u);
}

}  // namespace
