// SPDX-License-Identifier: GPL-3.0-or-later
// The run from the table's own function, without the toolkit: a formula F(X) or a data file
// makes the table, the engine's harmonics of it against their exact values (mpmath, in
// SourceReference.inc), the Gibbs overshoot of the square wave, the messages of a formula or
// a file refused, the log's head for each source, and the same bits on any number of threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "numtext/NumberText.h"
#include "platform/Parallel.h"
#include "run/Run.h"
#include "testing/SameBits.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/SourceTexts.h"
#include "testing/expected/TableSourceTexts.h"

using enum TMsgDlgType;

namespace {

struct TSourceHarmonic {
    const char* source;  // the formula; "" for the data file
    int method, N;
    Extended xb, xe;
    int n;
    Extended An, Bn, Cn;
};
struct TSourceSample {
    const char* source;
    int N;
    Extended xb, xe;
    int k;
    Extended y;
};
#include "run/tests/SourceReference.inc"

using TLines = std::vector<std::string>;

::testing::AssertionResult Near(Extended a, Extended b, Extended tolerance) {
    if (std::fabs(a - b) <= tolerance) return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "%.21Lg and %.21Lg differ by %.3Lg > %.3Lg", a, b, std::fabs(a - b), tolerance);
    return ::testing::AssertionFailure() << text;
}

TQuadrature MethodOf(int method) { return method == 0 ? TQuadrature::Trapezoid : TQuadrature::Simpson; }

// A run state with its engine, as both front ends hold it.
struct TRun {
    TRunState state;
    TLog log;
    TRun() { state.DTFEngine = std::make_unique<TDTF03>(); }
    void Go(const TRunInputs& in) { RunApproximation(in, state, {}, log); }
    const TDTF03& Engine() const { return *state.DTFEngine; }
};

TRunInputs FormulaInputs(const std::string& formula, int N, Extended xb, Extended xe,
                         TQuadrature method = TQuadrature::Trapezoid) {
    TRunInputs in;
    in.Source = TTableSource::Formula;
    in.Formula = formula;
    in.Nx = N;
    in.Xb = xb;
    in.Xe = xe;
    in.Method = method;
    return in;
}

TRunInputs DataInputs(const std::string& path, TQuadrature method = TQuadrature::Trapezoid) {
    TRunInputs in;
    in.Source = TTableSource::Data;
    in.DataFile = path;
    in.Method = method;
    return in;
}

class SourceRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSeparator = DecimalSeparator();
        SetDecimalSeparator('.');
    }
    void TearDown() override {
        SetDecimalSeparator(previousSeparator);
        SetThreadCount(0);
    }
    char previousSeparator = '.';
    TScriptedDialogs dialogs;
};

// Checks the engine's harmonics (and the run's samples) against every reference row of the
// source, method, N and interval: |An - exact|, |Bn - exact| and |Cn - exact| within
// 1e-17 max|y|, the bound the engine keeps for the polynomial's table (README, Speed).
void ExpectExactHarmonics(const TRun& run, const char* source, int method, int N, Extended xb, Extended xe) {
    SCOPED_TRACE(std::string("source '") + source + "' method " + std::to_string(method) + " N " +
                 std::to_string(N));
    auto ofCase = [&](const auto& r) {
        return std::strcmp(r.source, source) == 0 && r.N == N && SameBits(r.xb, xb) && SameBits(r.xe, xe);
    };
    const TRunState& s = run.state;
    ASSERT_EQ(s.ArrP.size(), static_cast<size_t>(N));
    int samples = 0;
    for (const TSourceSample& r : kSourceSamples) {
        if (!ofCase(r)) continue;
        EXPECT_TRUE(SameBits(s.ArrP[static_cast<size_t>(r.k)].Y, r.y)) << "sample " << r.k;
        ++samples;
    }
    EXPECT_GT(samples, 0);
    Extended maxY = 0;
    for (const TGraphPoint& p : s.ArrP) maxY = std::max(maxY, std::fabs(p.Y));
    const Extended bound = 1e-17L * maxY;
    const TDTF03& e = run.Engine();
    EXPECT_EQ(e.MaxHarmonic, (N - 1) / 4);
    EXPECT_EQ(e.TableByTransform(), N >= 4097);
    int harmonics = 0;
    Extended worst = 0;
    for (const TSourceHarmonic& r : kSourceHarmonics) {
        if (r.method != method || !ofCase(r)) continue;
        const auto n = static_cast<uint32_t>(r.n);
        EXPECT_TRUE(Near(e.GetAn(n), r.An, bound)) << "A" << r.n;
        EXPECT_TRUE(Near(e.GetBn(n), r.Bn, bound)) << "B" << r.n;
        EXPECT_TRUE(Near(e.GetCn(n), r.Cn, bound)) << "C" << r.n;
        for (Extended d : {e.GetAn(n) - r.An, e.GetBn(n) - r.Bn, e.GetCn(n) - r.Cn})
            worst = std::max(worst, std::fabs(d));
        ++harmonics;
    }
    EXPECT_GE(harmonics, 12);
    if (std::getenv("DTF_SOURCE_ERRORS"))
        std::printf("%s method %d N %d: largest error %.3Lg of the bound\n", source, method, N, worst / bound);
}

// The data file of 100001 noisy points, line by line as make_source_reference.py writes it:
// X = (2i - 100000) / 100000 with five decimals, Y = (sawtooth + noise) / 10^4 with four.
std::string FixedText(long long m, int decimals) {
    long long unit = 1;
    for (int d = 0; d < decimals; ++d) unit *= 10;
    const long long a = m < 0 ? -m : m;
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld.%0*lld", m < 0 ? "-" : "", a / unit, decimals, a % unit);
    return text;
}

std::string NoisyDataFile() {
    constexpr int kLines = 100001;
    std::string bytes;
    bytes.reserve(kLines * 20);
    bytes += "# a sawtooth with noise, 100001 points on [-1; 1]\n";
    uint64_t state = 20260101;
    for (int i = 0; i < kLines; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const long long noise = static_cast<long long>((state >> 33) % 2001) - 1000;
        const long long saw = static_cast<long long>(i) * 7 % 20000 - 10000;
        bytes += FixedText(2LL * i - (kLines - 1), 5) + " " + FixedText(saw + noise, 4) + "\n";
    }
    return bytes;
}

}  // namespace

// ---- The harmonics against their exact values ----------------------------------------------

TEST_F(SourceRunTest, HarmonicsOfTheOneLineShapesMatchTheirExactValues) {
    // The square wave, the sawtooth on [-pi; pi] (the run's own pi), |X| and a piecewise
    // polynomial, each by both quadratures, by the sweep (N = 1000, 1001) and by the
    // transform (N = 4099, 4100); the samples checked bit for bit first.
    struct TShape {
        const char* formula;
        Extended xb, xe;
    };
    const TShape shapes[] = {
        {"sign(X)", -1, 1},
        {"X", -kDTFPi, kDTFPi},
        {"abs(X)", -1, 1},
        {"if(X < 0; -X*X; X*X*X)", -1, 1},
    };
    const struct {
        int method, N;
    } sizes[] = {{0, 1001}, {1, 1000}, {0, 4099}, {1, 4100}};
    for (const TShape& shape : shapes)
        for (const auto& size : sizes) {
            TRun run;
            run.Go(FormulaInputs(shape.formula, size.N, shape.xb, shape.xe, MethodOf(size.method)));
            EXPECT_TRUE(dialogs.Boxes().empty()) << shape.formula;
            ExpectExactHarmonics(run, shape.formula, size.method, size.N, shape.xb, shape.xe);
        }
}

TEST_F(SourceRunTest, HarmonicsOfANoisyDataFileMatchTheirExactValues) {
    // 100001 lines "X Y": the file's X make the interval [-1; 1] and its lines N, in place of
    // the inputs' (N = 128 on [0; 5]).
    TTempDir dir;
    const std::string path = dir.File("noisy.txt");
    WriteAllBytes(path, NoisyDataFile());
    for (int method : {0, 1}) {
        TRun run;
        TRunInputs in = DataInputs(path, MethodOf(method));
        in.Nx = 128;
        in.Xb = 0;
        in.Xe = 5;
        run.Go(in);
        EXPECT_TRUE(dialogs.Boxes().empty());
        EXPECT_EQ(run.Engine().PointCount, 100001);
        EXPECT_EQ(run.Engine().XBegin, -1);
        EXPECT_EQ(run.Engine().XEnd, 1);
        ASSERT_EQ(run.state.ArrP.size(), 100001u);
        // The table's points are the run's grid x_i = i*h + Xb.
        const Extended h = 2.0L / 100000;
        for (size_t i : {size_t{0}, size_t{1}, size_t{77777}, size_t{100000}})
            EXPECT_TRUE(SameBits(run.state.ArrP[i].X, static_cast<Extended>(i) * h + -1.0L)) << i;
        ExpectExactHarmonics(run, "", method, 100001, -1, 1);
    }
}

// ---- The Gibbs overshoot -------------------------------------------------------------------

TEST_F(SourceRunTest, PartialSumsOfTheSquareWaveOvershootByTheGibbsConstant) {
    // S_K of sign(X) on [-1; 1] at N = 20001 (the period 2, the jump 2 at 0): its largest
    // value at the table points is 1 + 2 G, G = Si(pi)/pi - 1/2 = 0.0894898722... of the
    // jump, up to the two effects that vanish as K grows and as K/L shrinks: the
    // continuous series overshoots by about 1/(6 K^2) more, and the discrete coefficients
    // of L = N - 1 points fall short of the continuous ones by about (K/L)^2 / 3 of the
    // jump at the peak (both measured with mpmath at K = 50 ... 400). The tolerance takes
    // each with room: 1/(6 K^2) + (K/L)^2 / 2. The peak lies near x = 1/K, a table point
    // for each K here (a point between would lower the largest value by up to
    // K^2 (h/2)^2 of the jump).
    constexpr Extended kGibbs = 0.0894898722360836L;
    constexpr int N = 20001;
    constexpr Extended L = N - 1;
    TRun run;
    TRunInputs in = FormulaInputs("sign(X)", N, -1, 1);
    in.ReportStyle = TReportStyle::None;
    for (int K : {100, 200, 400}) {
        SCOPED_TRACE(K);
        in.Series = TSeriesChoice{K, TSeriesKind::Partial};
        run.Go(in);
        ASSERT_TRUE(dialogs.Boxes().empty());
        const TCurveView& s = run.state.ArrDTF;
        ASSERT_EQ(s.size(), static_cast<size_t>(N));
        size_t peak = 0;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].Y > s[peak].Y) peak = i;
        const Extended overshoot = (s[peak].Y - 1) / 2;
        const Extended tolerance = 1 / (6.0L * K * K) + (K / L) * (K / L) / 2;
        EXPECT_TRUE(Near(overshoot, kGibbs, tolerance));
        // About 8.95 % of the jump (8.936 % at K = 400), on the first lobe right of the jump
        // at 0 or its mirror left of the jump at 1.
        EXPECT_NEAR(static_cast<double>(overshoot) * 100, 8.95, 0.02);
        EXPECT_TRUE(Near(std::fabs(s[peak].X), 1.0L / K, 2.0L / L) || Near(std::fabs(s[peak].X), 1 - 1.0L / K, 2.0L / L))
            << static_cast<double>(s[peak].X);
    }
}

// ---- A formula or a file refused -----------------------------------------------------------

namespace {

// What a run left, to show that a refused one changed nothing.
struct TRunSnapshot {
    TD1ArrA coeff;
    TD1ArrExt y;
    TD1ArrP table;
    TGraphArr graphP, dtf, err;
    uint64_t tableId = 0, approximationId = 0;
    TTableSource origin = TTableSource::Coefficients;
    std::string originFormula, originFile;
    int32_t pointCount = 0, maxHarmonic = 0;
    Extended xb = 0, xe = 0, step = 0;
    std::vector<Extended> harmonics;
    TLines log;

    explicit TRunSnapshot(const TRun& run) {
        const TRunState& s = run.state;
        coeff = s.ArrCoeff;
        for (const TGraphPoint& p : s.ArrP) y.push_back(p.Y);
        table = s.ArrP.Points();
        graphP = s.ArrP;
        dtf.assign(s.ArrDTF.begin(), s.ArrDTF.end());
        err.assign(s.ArrErr.begin(), s.ArrErr.end());
        tableId = s.TableId;
        approximationId = s.ApproximationTableId;
        origin = s.TableOrigin.Source;
        originFormula = s.TableOrigin.Formula;
        originFile = s.TableOrigin.DataFileName;
        const TDTF03& e = run.Engine();
        pointCount = e.PointCount;
        maxHarmonic = e.MaxHarmonic;
        xb = e.XBegin;
        xe = e.XEnd;
        step = e.Step;
        for (const TDTFHarmonic& h : e.Harmonics) harmonics.insert(harmonics.end(), {h.An, h.Bn, h.Cn, h.Pn});
        log = run.log.Lines();
    }
};

bool SamePoints(const TD1ArrP& a, const TD1ArrP& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const TGraphPoint& p, const TGraphPoint& q) {
               return SameBits(p.X, q.X) && SameBits(p.Y, q.Y);
           });
}

void ExpectUnchanged(const TRunSnapshot& before, const TRun& run) {
    const TRunSnapshot now(run);
    EXPECT_EQ(now.coeff, before.coeff);
    EXPECT_EQ(now.y, before.y);
    EXPECT_TRUE(SamePoints(now.table, before.table));
    EXPECT_TRUE(SamePoints(now.graphP, before.graphP));
    EXPECT_TRUE(SamePoints(now.dtf, before.dtf));
    EXPECT_TRUE(SamePoints(now.err, before.err));
    EXPECT_EQ(now.tableId, before.tableId);
    EXPECT_EQ(now.approximationId, before.approximationId);
    EXPECT_EQ(now.origin, before.origin);
    EXPECT_EQ(now.originFormula, before.originFormula);
    EXPECT_EQ(now.originFile, before.originFile);
    EXPECT_EQ(now.pointCount, before.pointCount);
    EXPECT_EQ(now.maxHarmonic, before.maxHarmonic);
    EXPECT_EQ(now.xb, before.xb);
    EXPECT_EQ(now.xe, before.xe);
    EXPECT_EQ(now.step, before.step);
    EXPECT_EQ(now.harmonics, before.harmonics);
    EXPECT_EQ(now.log, before.log);
}

// A good run first: the default polynomial at 64 points on [-2; 3].
void GoodRun(TRun& run) {
    TRunInputs in;
    in.Coefficients = {"0.8", "1.2", "-3", "-0.8", "1", "-0.4"};
    in.Nx = 64;
    in.Xb = -2;
    in.Xe = 3;
    run.Go(in);
}

std::string SyntaxError(int position, const std::string& what) {
    return expected::kFormulaError + expected::kFormulaAt + std::to_string(position) + ": " + what;
}

}  // namespace

TEST_F(SourceRunTest, AFormulaThatCannotBeReadGivesItsMessageAndChangesNothing) {
    const std::string deep = std::string(201, '(') + "X" + std::string(201, ')');
    const struct {
        std::string formula;
        std::string message;
    } cases[] = {
        {"", expected::kFormulaError + expected::kFormulaEmpty},
        {"   ", expected::kFormulaError + expected::kFormulaEmpty},
        {std::string(10001, 'X'), expected::kFormulaError + expected::kFormulaTooLong},
        {"X +", SyntaxError(4, expected::kExpectOperand)},
        {"2 X", SyntaxError(3, expected::kExpectOperatorOrEnd)},
        {"(X + 1", SyntaxError(7, expected::kExpectOperatorOrClose)},
        {"X)", SyntaxError(2, expected::kExpectOperatorOrEnd)},
        {"sin X", SyntaxError(5, expected::kExpectOpenAfter + "sin.")},
        {"sinus(X)", SyntaxError(1, expected::kUnknownName + "\"sinus\".")},
        {"max(X)", SyntaxError(1, expected::kFunction + "max" + expected::kArgumentsTwoOrMore)},
        {"if(X; 1)", SyntaxError(1, expected::kFunction + "if" + expected::kArgumentsThree)},
        {"mod(X 2)", SyntaxError(7, expected::kExpectOperatorOrNext)},
        {"1E99999 * X", SyntaxError(1, expected::kNumberRange)},
        // The decimal separator in force is the point: a comma separates arguments.
        {"X * 1,5", SyntaxError(6, expected::kExpectOperatorOrEnd)},
        {"X ** 2", SyntaxError(4, expected::kExpectOperand)},
        // The position counts characters, not bytes: π is one.
        {"π π", SyntaxError(3, expected::kExpectOperatorOrEnd)},
        {deep, SyntaxError(201, expected::kFormulaTooDeep)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula.substr(0, 40));
        TRun run;
        GoodRun(run);
        const TRunSnapshot before(run);
        dialogs.Clear();
        run.Go(FormulaInputs(c.formula, 16, -1, 1));
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        EXPECT_EQ(dialogs.Boxes()[0].kind, TRecordedBox::Kind::MessageDlg);
        EXPECT_EQ(dialogs.Boxes()[0].type, mtError);
        EXPECT_EQ(dialogs.Boxes()[0].text, c.message);
        ExpectUnchanged(before, run);
    }
}

TEST_F(SourceRunTest, ADataFileThatCannotBeReadGivesItsMessageAndChangesNothing) {
    TTempDir dir;
    const struct {
        const char* name;
        std::string bytes;  // the file's contents
        std::string reason;  // the message after its head and the file's name
    } cases[] = {
        {"unreadable.txt", "0 1\n0.5 y\n1 3\n", expected::kDataLine + "2: " + expected::kDataUnreadable},
        {"comma.txt", "0 1\n0.5 1,5\n1 3\n", expected::kDataLine + "2: " + expected::kDataUnreadable},
        {"three.txt", "0 1 2\n", expected::kDataLine + "1: " + expected::kDataUnreadable},
        // Lines are counted with the comments and the blank lines.
        {"counted.txt", "# head\n\n0 1\n# between\n0.5 2\n1 x 3\n", expected::kDataLine + "6: " + expected::kDataUnreadable},
        {"columns.txt", "0 1\n0.5\n1 3\n", expected::kDataLine + "2: " + expected::kDataColumns + "2."},
        {"columns1.txt", "1\n2\n0.5 3\n", expected::kDataLine + "3: " + expected::kDataColumns + "1."},
        // h = 0.1: X = 0.35 on line 4 is half a step from 0.3.
        {"step.txt", "0 1\n0.1 2\n0.2 3\n0.35 4\n0.4 5\n", expected::kDataLine + "4: " + expected::kDataOutOfStep},
        // A line left out: 0, 1, 2, 4 on the step 4/3.
        {"gap.txt", "0 1\n1 2\n2 3\n4 4\n", expected::kDataLine + "2: " + expected::kDataOutOfStep},
        {"down.txt", "1 1\n0.5 2\n0 3\n", expected::kDataNotIncreasing},
        {"flat.txt", "1 1\n1 2\n", expected::kDataNotIncreasing},
        {"one.txt", "5\n", expected::kDataTooFew},
        {"comments.txt", "# nothing but a comment\n\n", expected::kDataTooFew},
        {"empty.txt", "", expected::kDataTooFew},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        WriteAllBytes(path, c.bytes);
        TRun run;
        GoodRun(run);
        const TRunSnapshot before(run);
        dialogs.Clear();
        run.Go(DataInputs(path));
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        EXPECT_EQ(dialogs.Boxes()[0].type, mtError);
        EXPECT_EQ(dialogs.Boxes()[0].text, expected::kDataLoadError + path + "\r\n" + c.reason);
        ExpectUnchanged(before, run);
    }

    // A file that is not there, and a folder.
    for (const std::string& path : {dir.File("missing.txt"), dir.Path().string()}) {
        SCOPED_TRACE(path);
        TRun run;
        GoodRun(run);
        const TRunSnapshot before(run);
        dialogs.Clear();
        run.Go(DataInputs(path));
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        const std::string reason = path == dir.Path().string() ? "Is a directory" : "No such file or directory";
        EXPECT_EQ(dialogs.Boxes()[0].text, expected::kDataLoadError + path + "\r\n" + expected::kDataOpenFailed + reason + ".");
        ExpectUnchanged(before, run);
    }

    // No file at all (the data source before a file is chosen).
    TRun run;
    GoodRun(run);
    const TRunSnapshot before(run);
    dialogs.Clear();
    run.Go(DataInputs(""));
    EXPECT_EQ(dialogs.Messages(), TLines{expected::kDataLoadError + expected::kDataNoFile});
    ExpectUnchanged(before, run);
}

TEST_F(SourceRunTest, AValueThatCannotBeComputedEmptiesTheTableAsThePolynomialsFault) {
    // One message, for the first point in order where F fails; the table is emptied, and
    // the run goes on with no table as it does when P(X) fails at a point.
    const struct {
        const char* formula;
        int N;
        Extended xb, xe;
        const char* x;  // the first point that fails, as the message writes it
    } cases[] = {
        {"ln(X)", 128, -1, 1, "-1"},
        {"1 / X", 5, -1, 1, "0"},
        {"if(X > 0.5; ln(-X); X)", 5, -1, 1, "1"},
        {"exp(X)", 9, 11000, 12000, "11375"},  // the first point beyond the range of the numbers
        // Beyond the first block of points, on many threads: the first in order.
        {"ln(abs(X) - 0.50001)", 100001, -1, 1, "-0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        TRun run;
        GoodRun(run);
        dialogs.Clear();
        run.Go(FormulaInputs(c.formula, c.N, c.xb, c.xe));
        EXPECT_EQ(dialogs.Messages(), TLines{expected::kFormulaFault + c.x});
        EXPECT_TRUE(run.state.ArrP.empty());
        ASSERT_FALSE(run.log.Lines().empty());
        EXPECT_EQ(run.log.Lines()[0], expected::kNoTable);
    }

    // The same run as P failing at its first point (X^2 on [-1E4000; 1E4000]), line for
    // line but the first, and with the same arrays and engine.
    TRun byFormula, byPolynomial;
    for (TRun* run : {&byFormula, &byPolynomial}) GoodRun(*run);
    dialogs.Clear();
    byFormula.Go(FormulaInputs("X*X", 17, -1E4000L, 1E4000L));
    ASSERT_EQ(dialogs.Messages(), TLines{expected::kFormulaFault + "-1E4000"});
    TRunInputs poly;
    poly.Coefficients = {"0.8", "1.2", "-3", "-0.8", "1", "-0.4"};
    poly.Nx = 17;
    poly.Xb = -1E4000L;
    poly.Xe = 1E4000L;
    byPolynomial.Go(poly);
    TLines formulaLog = byFormula.log.Lines(), polynomialLog = byPolynomial.log.Lines();
    ASSERT_FALSE(formulaLog.empty());
    ASSERT_FALSE(polynomialLog.empty());
    EXPECT_EQ(formulaLog[0], expected::kNoTable);
    formulaLog.erase(formulaLog.begin());
    polynomialLog.erase(polynomialLog.begin());
    EXPECT_EQ(formulaLog, polynomialLog);
    TRunSnapshot a(byFormula), b(byPolynomial);
    EXPECT_TRUE(a.y.empty());
    EXPECT_EQ(a.y, b.y);
    EXPECT_TRUE(SamePoints(a.dtf, b.dtf));
    EXPECT_TRUE(SamePoints(a.err, b.err));
    EXPECT_EQ(a.harmonics, b.harmonics);
    EXPECT_EQ(a.pointCount, b.pointCount);
    EXPECT_EQ(a.xb, b.xb);
}

// ---- The log's head ------------------------------------------------------------------------

TEST_F(SourceRunTest, TheLogSaysWhichSourceMadeTheTable) {
    TTempDir dir;
    const std::string path = dir.File("samples.dat");
    WriteAllBytes(path, "# X Y\n-1 0.5\n-0.5 0.25\n0 0\n0.5 0.25\n1 0.5\n");
    struct TCase {
        const char* what;
        TRunInputs in;
        TLines head;  // the first lines of the log
    };
    TRunInputs formula = FormulaInputs("abs(X) / 2", 5, -1, 1);
    TRunInputs data = DataInputs(path);
    TRunInputs column = DataInputs(path);
    const std::string oneColumn = dir.File("column.txt");
    WriteAllBytes(oneColumn, "0.5\r\n0.25\r\n0\r\n0.25\r\n0.5\r\n");
    column.DataFile = oneColumn;
    column.Xb = -2;
    column.Xe = 2;
    const TCase cases[] = {
        {"formula",
         formula,
         {expected::kFunctionTableTitle, expected::kFormulaTextLine + "abs(X) / 2", expected::kFunctionStep + "0.5",
          expected::kTablePointLine, expected::kFunctionColumns, "",
          "  0        -1.0000000000000000         0.5000000000000000"}},
        {"data file, two columns",
         data,
         {expected::kDataTableTitle, expected::kDataFileLine + "samples.dat" + expected::kDataPointCount + "5",
          expected::kDataStep + "0.5", expected::kTablePointLine, expected::kPolynomialColumns, "",
          "  0        -1.0000000000000000         0.5000000000000000"}},
        {"data file, one column on the interval of the inputs",
         column,
         {expected::kDataTableTitle, expected::kDataFileLine + "column.txt" + expected::kDataPointCount + "5",
          expected::kDataStep + "1", expected::kTablePointLine, expected::kPolynomialColumns, "",
          "  0        -2.0000000000000000         0.5000000000000000"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TRun run;
        run.Go(c.in);
        EXPECT_TRUE(dialogs.Boxes().empty());
        const TLines log = run.log.Lines();
        ASSERT_GE(log.size(), c.head.size() + 5);
        EXPECT_EQ(TLines(log.begin(), log.begin() + static_cast<long>(c.head.size())), c.head);
        // Then the table's five rows and the harmonics' table, as for the polynomial.
        EXPECT_EQ(log[c.head.size() + 4], "");
        EXPECT_EQ(log[c.head.size() + 5], expected::kHarmonicsTableTitle);
    }
}

// ---- The same bits on any number of threads ------------------------------------------------

TEST_F(SourceRunTest, AFormulaRunGivesTheSameBitsOnOneAndOnManyThreads) {
    // Large enough for every stage to spread over the cores: the table's blocks of 4096
    // points, the transform's harmonics and the series.
    const TRunInputs in = FormulaInputs("if(X < 0.3; abs(sin(3*X)); -X^3 + 2)", 200001, -1, 1.5L);
    TLines logs[2];
    std::vector<Extended> values[2];
    int run = 0;
    for (int threads : {1, 0}) {
        SetThreadCount(threads);
        TRun r;
        r.Go(in);
        EXPECT_TRUE(dialogs.Boxes().empty());
        logs[run] = r.log.Lines();
        for (const TGraphPoint& p : r.state.ArrP.Points()) values[run].insert(values[run].end(), {p.X, p.Y});
        for (const TGraphPoint& p : r.state.ArrDTF) values[run].push_back(p.Y);
        for (const TDTFHarmonic& h : r.Engine().Harmonics) values[run].insert(values[run].end(), {h.An, h.Bn});
        ++run;
    }
    ASSERT_EQ(values[0].size(), values[1].size());
    ASSERT_EQ(values[0].size(), 200001u * 3 + 50001u * 2);
    size_t differ = 0;
    for (size_t i = 0; i < values[0].size(); ++i) differ += !SameBits(values[0][i], values[1][i]);
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(logs[0], logs[1]);
}
