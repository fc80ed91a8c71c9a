// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV texts of the tables after sequences of runs without a window: the series and
// error columns only beside the table the approximation was computed from, and the phase
// of the harmonics file in radians whatever the phase unit of the run.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "run/Run.h"
#include "run/SeriesChoice.h"
#include "run/TableExport.h"
#include "numtext/NumberText.h"
#include "platform/FileSave.h"
#include "platform/Parallel.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/PlatformTexts.h"

namespace {

// An observer that cancels at its first report.
class TCancel : public IProgress {
public:
    bool Continue(int, int64_t, int64_t) override { return false; }
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = line.find(',', start)) != std::string::npos; start = end + 1)
        fields.push_back(line.substr(start, end - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The whole field as a number, whatever the C library's locale.
long double Read(const std::string& text) {
    long double v = 0;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
    return v;
}

// The points text: y as the table holds it; with the series, error = series - y exactly and
// both as the run state holds them; without, both fields empty.
void ExpectPoints(const std::string& text, const TRunState& state, bool series) {
    const std::string header = std::string(expected::kPointsCsvHeader) + '\n';
    ASSERT_EQ(text.substr(0, header.size()), header);
    size_t start = header.size();
    for (size_t i = 0; i < state.ArrP.size(); ++i) {
        SCOPED_TRACE(i);
        const size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::vector<std::string> f = Fields(text.substr(start, end - start));
        start = end + 1;
        ASSERT_EQ(f.size(), 5u);
        EXPECT_EQ(f[0], std::to_string(i));
        EXPECT_EQ(Read(f[1]), state.ArrP[i].X);
        EXPECT_EQ(Read(f[2]), state.ArrP[i].Y);
        if (series) {
            EXPECT_EQ(Read(f[3]), state.ArrDTF[i].Y);
            EXPECT_EQ(Read(f[4]), Read(f[3]) - Read(f[2]));
        } else {
            EXPECT_EQ(f[3], "");
            EXPECT_EQ(f[4], "");
        }
    }
    EXPECT_EQ(start, text.size());
}

// The nine points of [-1; 1] with y = 1E4931 and no series: the table of a run whose
// harmonics overflow.
const std::string kOverflowTable = std::string(expected::kPointsCsvHeader) +
                                   "\n0,-1,1e+4931,,\n1,-0.75,1e+4931,,\n2,-0.5,1e+4931,,\n3,-0.25,1e+4931,,\n"
                                   "4,0,1e+4931,,\n5,0.25,1e+4931,,\n6,0.5,1e+4931,,\n7,0.75,1e+4931,,\n"
                                   "8,1,1e+4931,,\n";

// The default polynomial, ready to run at N points on the ',' separator, its boxes scripted.
struct TDefaultRun {
    TScriptedDialogs dialogs;
    TRunState state;
    TLog log;
    TRunInputs in;
    explicit TDefaultRun(Extended N) {
        SetDecimalSeparator(',');
        state.DTFEngine = std::make_unique<TDTF03>();
        in.Coefficients = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
        in.Nx = N;
    }
    void Run() { RunApproximation(in, state, {}, log); }
};

TEST(TableExportTest, TheSeriesStandsOnlyBesideTheTableItWasComputedFrom) {
    SetDecimalSeparator(',');
    SetThreadCount(1);  // a cancel falls at the first report
    TScriptedDialogs dialogs;
    TRunState state;
    state.DTFEngine = std::make_unique<TDTF03>();
    TLog log;

    TRunInputs good;
    good.Coefficients = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
    good.Nx = 9;
    TRunInputs overflow = good;  // a new table whose harmonics overflow
    overflow.Coefficients = {"1E4931"};
    TRunInputs refused = good;  // a point count that no 32-bit integer holds
    refused.Nx = 1e12L;
    TRunInputs other = good;  // cancelled
    other.Coefficients = {"1", "2"};
    other.Nx = 17;

    struct TStep {
        const char* what;
        const TRunInputs* in;
        bool cancel;
        bool series;
        size_t messages;
    };
    const TStep steps[] = {
        {"a run", &good, false, true, 0},
        {"a refused point count", &refused, false, true, 1},
        {"a cancelled run", &other, true, true, 0},
        {"a run whose harmonics overflow", &overflow, false, false, 1},
        {"a refused point count after it", &refused, false, false, 1},
        {"a cancelled run after it", &other, true, false, 0},
        {"a run again", &good, false, true, 0},
        {"the overflow once more", &overflow, false, false, 1},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.what);
        dialogs.Clear();
        TCancel cancel;
        RunApproximation(*s.in, state, {}, log, s.cancel ? &cancel : nullptr);
        EXPECT_EQ(dialogs.Messages().size(), s.messages);
        ASSERT_EQ(state.ArrP.size(), 9u);
        const std::string text = PointsCsvText(state);
        ExpectPoints(text, state, s.series);
        if (!s.series) {
            EXPECT_EQ(text, kOverflowTable);
        }
        // The harmonics file beside it: the engine's rows only where they are this table's
        // (after the overflow the engine keeps the earlier table's harmonics).
        const std::string harmonics = HarmonicsCsvText(state);
        if (s.series) {
            EXPECT_EQ(harmonics, HarmonicsCsvText(state.DTFEngine.get()));
            EXPECT_GT(harmonics.size(), std::string(expected::kHarmonicsCsvHeader).size() + 1);
        } else {
            EXPECT_EQ(harmonics, std::string(expected::kHarmonicsCsvHeader) + '\n');
        }
    }
    SetThreadCount(0);
}

// After a run whose harmonics fault, a new series choice forms the series at the new table
// from the harmonics the engine holds: the points file then has its series columns, while the
// harmonics file stays empty of rows with the information box that says why.
TEST(TableExportTest, ANewSeriesChoiceAfterAFaultedRunFillsTheSeriesColumns) {
    TTempDir dir;
    TDefaultRun run(9);
    auto& [dialogs, state, log, in] = run;
    run.Run();
    in.Coefficients = {"0", "1E4000"};
    in.Xb = -1e900L;
    in.Xe = 1e900L;
    RunApproximation(in, state, {}, log);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(PointsCsvText(state).find("\n0,"), std::string(expected::kPointsCsvHeader).size());
    ExpectPoints(PointsCsvText(state), state, false);

    in.Series = {3, TSeriesKind::Partial};
    ASSERT_TRUE(ApplySeriesChoice(in, state, {}, log));
    ExpectPoints(PointsCsvText(state), state, true);

    dialogs.Clear();
    const std::string path = dir.File("t.csv");
    ASSERT_TRUE(WriteTablesCsv(state, path, false));
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::kHarmonicsOfAnotherTableMessage});
    EXPECT_EQ(ReadAllBytes(dir.File("t-harmonics.csv")), std::string(expected::kHarmonicsCsvHeader) + '\n');
}

TEST(TableExportTest, RowsFormattedSideBySideComeInOrderWithTheSameBytesOnAnyNumberOfThreads) {
    // 9001 points and 2251 harmonics: several blocks of rows each.
    TDefaultRun run(9001);
    auto& [dialogs, state, log, in] = run;
    run.Run();
    ASSERT_EQ(state.ArrP.size(), 9001u);
    std::string points[2], harmonics[2];
    for (int k = 0; k < 2; ++k) {
        SetThreadCount(k == 0 ? 1 : 7);
        points[k] = PointsCsvText(state);
        harmonics[k] = HarmonicsCsvText(state.DTFEngine.get());
    }
    SetThreadCount(0);
    EXPECT_TRUE(points[1] == points[0]);
    EXPECT_TRUE(harmonics[1] == harmonics[0]);
    ExpectPoints(points[1], state, true);
    // The harmonics' rows in order, each with its number.
    size_t start = harmonics[1].find('\n') + 1, n = 0;
    for (size_t end; (end = harmonics[1].find('\n', start)) != std::string::npos; start = end + 1, ++n)
        ASSERT_EQ(harmonics[1].substr(start, harmonics[1].find(',', start) - start), std::to_string(n));
    EXPECT_EQ(n, 2251u);
}

TEST(TableExportTest, ThePhaseIsInRadiansWhateverThePhaseUnit) {
    SetDecimalSeparator(',');
    TScriptedDialogs dialogs;
    TRunInputs in;
    in.Coefficients = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
    in.Nx = 21;
    std::string texts[2];
    for (bool degrees : {false, true}) {
        TRunState state;
        state.DTFEngine = std::make_unique<TDTF03>();
        TLog log;
        in.PhaseInDegrees = degrees;
        RunApproximation(in, state, {}, log);
        texts[degrees] = HarmonicsCsvText(state.DTFEngine.get());
        // Harmonic 1's row ends with its phase in radians, whatever GetPn gives.
        const size_t row = texts[degrees].find("\n1,") + 1;
        const std::string line = texts[degrees].substr(row, texts[degrees].find('\n', row) - row);
        EXPECT_EQ(Read(Fields(line)[4]), state.DTFEngine->Harmonics[1].Pn);
    }
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
}

}  // namespace

// The pair is saved as one: when the harmonics file cannot be put in place (here its new
// file is taken away just before), the points file gets its old contents back, and the
// error box names the harmonics file and says so.
TEST(TableExportTest, ThePairIsSavedAsOne) {
    TDefaultRun run(9);
    auto& [dialogs, state, log, in] = run;
    run.Run();
    TTempDir dir;
    const std::string points = dir.File("t.csv"), harmonics = dir.File("t-harmonics.csv");
    WriteAllBytes(points, "old points");
    WriteAllBytes(harmonics, "old harmonics");
    int placing = 0;
    filesave::SetSaveStepHook([&](filesave::TSaveStep step) {
        if (step != filesave::TSaveStep::PlacingFileOfSet || placing++ != 1) return;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            if (ReadAllBytes(e.path().string()).rfind(expected::kHarmonicsCsvHeader, 0) == 0)
                std::filesystem::remove(e.path());
    });
    dialogs.Clear();
    EXPECT_FALSE(WriteTablesCsv(state, points, false));
    filesave::SetSaveStepHook(nullptr);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::kSpectrumSaveError + harmonics + "\r\n" +
                                                           expected::kFilesRestoredNote});
    EXPECT_EQ(ReadAllBytes(points), "old points");
    EXPECT_EQ(ReadAllBytes(harmonics), "old harmonics");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);

    // Without the fault both are written.
    dialogs.Clear();
    EXPECT_TRUE(WriteTablesCsv(state, points, false));
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
    EXPECT_EQ(ReadAllBytes(points), PointsCsvText(state));
    EXPECT_EQ(ReadAllBytes(harmonics), HarmonicsCsvText(state.DTFEngine.get()));
}
