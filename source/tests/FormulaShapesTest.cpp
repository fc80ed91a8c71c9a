// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes a user writes in one line (square wave, sawtooth, triangle, |X|, |sin X|,
// piecewise polynomials), tabulated as the run tabulates: every point where mpmath puts it,
// every value within 1E-18 of mpmath's exact value at that point, under both separators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numtext/NumberText.h"
#include "source/Formula.h"
#include "source/tests/FormulaReference.h"

namespace {

TEST(FormulaShapesTest, EachShapeMatchesItsExactValues) {
    for (const char sep : {'.', ','}) {
        SetDecimalSeparator(sep);
        for (const auto& c : kShapes) {
            TFormula f;
            std::string message;
            ASSERT_TRUE(f.Compile(c.text, message)) << c.name << message;
            std::vector<Extended> xs(static_cast<size_t>(c.N)), ys(static_cast<size_t>(c.N));
            size_t fault = 0;
            ASSERT_EQ(TabulateFormulaTo(
                          f, c.N, c.Xb, c.Xe,
                          [&](size_t i, Extended x, Extended y) {
                              xs[i] = x;
                              ys[i] = y;
                          },
                          nullptr, fault),
                      TFormulaTabulation::Done)
                << c.name;
            for (int i = 0; i < c.N; ++i) {
                ASSERT_EQ(xs[i], c.points[i].x) << c.name << " point " << i;
                const Extended exact = c.points[i].y;
                EXPECT_LE(std::fabs(ys[i] - exact), 1e-18L * std::max<Extended>(1, std::fabs(exact)))
                    << c.name << " point " << i;
            }
        }
    }
    SetDecimalSeparator('.');
}

}  // namespace
