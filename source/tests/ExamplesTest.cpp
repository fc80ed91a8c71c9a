// SPDX-License-Identifier: GPL-3.0-or-later
// The examples the program ships: every formula line reads and is computed at every point of
// its interval, and the measured-data file loads as 201 points on [-1, 1].
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextFile.h"
#include "source/DataFile.h"
#include "source/Formula.h"
#include "testing/TempDir.h"

namespace {

TEST(SourceExamplesTest, FormulasReadAndComputeOnTheirIntervals) {
    const std::string bytes = ReadAllBytes(DTF_SOURCE_EXAMPLES "/formulas.txt");
    int formulas = 0;
    for (const auto& line : textfile::SplitLines(bytes)) {
        if (line.empty() || line[0] == '#') continue;
        TFormula f;
        std::string message;
        ASSERT_TRUE(f.Compile(line, message)) << line << message;
        std::vector<Extended> y(20001);
        size_t fault = 0;
        EXPECT_EQ(TabulateFormula(f, 20001, -3, 3, y.data(), nullptr, fault), TFormulaTabulation::Done) << line;
        ++formulas;
    }
    EXPECT_EQ(formulas, 9);
}

TEST(SourceExamplesTest, MeasuredDataLoads) {
    TDataTable t;
    std::string message;
    ASSERT_EQ(ReadDataFile(DTF_SOURCE_EXAMPLES "/noisy-sine.txt", t, message), TDataLoad::Loaded) << message;
    EXPECT_EQ(t.Columns, 2);
    EXPECT_EQ(t.N, 201);
    EXPECT_EQ(t.Xb, -1);
    EXPECT_EQ(t.Xe, 1);
    EXPECT_EQ(t.Y[0], -0.1564L);
}

}  // namespace
