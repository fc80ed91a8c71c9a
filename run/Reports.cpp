// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/Reports.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <limits>
#include <vector>

#include "run/RunTexts.h"
#include "dtf/PartialSums.h"
#include "numtext/NumberText.h"
#include "platform/FileSave.h"
#include "platform/Parallel.h"
#include "platform/PlatformTexts.h"
#include "platform/TextFile.h"
#include "poly/PolyTexts.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

const std::string kSpaces2 = "  ";
const std::string kSpaces3 = "   ";

// The tables' columns, each pattern read once.
const TFormatPattern kIndex3("%3d");
const TFormatPattern kIndex4("%4d");
const TFormatPattern kFixed24x16("%24.16f");
const TFormatPattern kFixed22x16("%22.16f");
const TFormatPattern kFixed12x6("%12.6f");

// The root of a sum of squares that overflows as it stands: the same value with every
// error scaled by the largest one first.
template <class TError>
Extended ScaledRootOfSquares(size_t count, const TError& error, Extended largest) {
    if (!(largest > 0)) return 0;
    Extended sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const Extended r = error(i) / largest;
        sum += r * r;
    }
    return largest * std::sqrt(sum);
}

// Rows are formatted with the decimal separator in force when they are read; a table keeps
// the one it was made with (the system's may have changed since): the separators of the
// row appended at from are put back. A number's text holds no letter but E outside "NAN"
// and "INF", so every other character equal to the separator is one.
void KeepSeparator(std::string& out, size_t from, char now, char made) {
    for (size_t j = from; j < out.size(); ++j) {
        if (out.compare(j, 3, "NAN") == 0 || out.compare(j, 3, "INF") == 0) {
            j += 2;
        } else if (out[j] == now) {
            out[j] = made;
        }
    }
}

// The digits of the integer part of values up to largest (at least one), with one more for
// a rounding that carries.
size_t IntegerDigits(Extended largest) {
    size_t digits = 1;
    for (Extended p = 10; p <= largest && digits < 40; p *= 10) ++digits;
    return digits + 1;
}

// The longest text of "%width.decimalsf" for finite values no larger than largest in
// magnitude: the sign, the integer digits, the separator and the decimals; 10^17 and more
// may reach the general format of 18 digits ("-d,ddd…E4932"). "NAN" and "-INF" fit the width.
size_t FixedBound(size_t width, size_t decimals, Extended largest) {
    const size_t fixed = largest >= 1e17L ? 1 + 18 + 1 + decimals : 1 + IntegerDigits(largest) + 1 + decimals;
    return std::max({width, fixed, largest >= 1e17L ? size_t{25} : size_t{0}});
}

size_t IndexBound(size_t width, size_t count) {
    size_t digits = 1;
    for (size_t n = count > 0 ? count - 1 : 0; n >= 10; n /= 10) ++digits;
    return std::max(width, digits);
}

// The largest finite magnitude of a column.
struct TLargest {
    Extended value = 0;
    void Take(Extended v) {
        const Extended a = std::fabs(v);
        if (std::isfinite(a) && a > value) value = a;
    }
    void Take(const TLargest& other) { value = std::max(value, other.value); }
};

// The rows of a table built side by side in blocks of kBlock: copy(b, from, to, largest)
// copies block b's values and notes their magnitudes.
constexpr size_t kCopyBlock = 1 << 14;
template <class TCopy, size_t Columns>
void CopyInBlocks(size_t count, std::array<TLargest, Columns>& largest, const TCopy& copy) {
    const size_t blocks = (count + kCopyBlock - 1) / kCopyBlock;
    std::vector<std::array<TLargest, Columns>> found(blocks);
    constexpr double kPointCost = 0.05;  // a copy of a point, in kernel evaluations
    ParallelFor(blocks, kPointCost * kCopyBlock, [&](size_t b) {
        copy(b * kCopyBlock, std::min(count, (b + 1) * kCopyBlock), found[b]);
    });
    for (const auto& block : found)
        for (size_t c = 0; c < Columns; ++c) largest[c].Take(block[c]);
}

// A table row: the separator of the table's making kept.
template <class TFill>
void AppendRowKeeping(char made, std::string& out, const TFill& fill) {
    const size_t from = out.size();
    fill(out);
    const char now = DecimalSeparator();
    if (now != made) KeepSeparator(out, from, now, made);
}

}  // namespace

// The table's points as the log's tables keep them: the table's own array, with the largest
// magnitudes of X and Y, and (in the same pass) the ranges a graph takes of them.
struct TTablePoints {
    explicit TTablePoints(TSharedPoints table) : points(std::move(table)), count(points.size()) {
        std::array<TLargest, 2> found;
        const TGraphPoint* p = points.Points().data();
        std::vector<TCurveRanges> parts((count + kCopyBlock - 1) / kCopyBlock);
        CopyInBlocks(count, found, [&](size_t from, size_t to, std::array<TLargest, 2>& block) {
            TCurveRanges& part = parts[from / kCopyBlock];
            for (size_t i = from; i < to; ++i) {
                block[0].Take(p[i].X);
                block[1].Take(p[i].Y);
                part.Take(p[i].X, p[i].Y);
            }
        });
        largestX = found[0].value;
        largestY = found[1].value;
        for (const TCurveRanges& part : parts) ranges.Join(part);
    }
    TSharedPoints points;
    size_t count;
    Extended largestX = 0, largestY = 0;
    TCurveRanges ranges;
};

const TCurveRanges& TablePointsRanges(const TTablePoints& points) { return points.ranges; }

namespace {

// i, Xi, Yi.
class TPolynomialRows final : public TLogTable {
public:
    explicit TPolynomialRows(TTablePointsP table) : table_(std::move(table)) {
        bound_ = IndexBound(3, table_->count) + 3 + FixedBound(24, 16, table_->largestX) + 3 +
                 FixedBound(24, 16, table_->largestY);
    }
    size_t RowCount() const override { return table_->count; }
    size_t AsciiRowBound() const override { return bound_; }
    void AppendRow(size_t i, std::string& r) const override {
        const TGraphPoint& p = table_->points[i];
        AppendRowKeeping(separator_, r, [&](std::string& out) {
            AppendFormat(out, kIndex3, static_cast<long long>(i));
            out += kSpaces3;
            AppendFormat(out, kFixed24x16, p.X);
            out += kSpaces3;
            AppendFormat(out, kFixed24x16, p.Y);
        });
    }

private:
    TTablePointsP table_;
    char separator_ = DecimalSeparator();
    size_t bound_ = 0;
};

// n, Cn, Pn or n, An, Bn; empty rows for no style.
class THarmonicRows final : public TLogTable {
public:
    THarmonicRows(const TDTF03& engine, TCoeffStyle style, size_t count)
        : count_(count), style_(style), values_(std::make_unique_for_overwrite<TPair[]>(count)) {
        std::array<TLargest, 2> largest;
        if (style_ != TCoeffStyle::None) {
            CopyInBlocks(count_, largest, [&](size_t from, size_t to, std::array<TLargest, 2>& found) {
                for (size_t i = from; i < to; ++i) {
                    const auto k = static_cast<uint32_t>(i);
                    values_[i] = style_ == TCoeffStyle::CnPn ? TPair{engine.GetCn(k), engine.GetPn(k)}
                                             : TPair{engine.GetAn(k), engine.GetBn(k)};
                    found[0].Take(values_[i].first);
                    found[1].Take(values_[i].second);
                }
            });
            bound_ = IndexBound(style_ == TCoeffStyle::CnPn ? 4 : 3, count_) + 2 + FixedBound(22, 16, largest[0].value) + 3 +
                     FixedBound(22, 16, largest[1].value);
        }
    }
    size_t RowCount() const override { return count_; }
    size_t AsciiRowBound() const override { return bound_; }
    void AppendRow(size_t i, std::string& r) const override {
        if (style_ == TCoeffStyle::None) return;
        AppendRowKeeping(separator_, r, [&](std::string& out) {
            // The engine's harmonic numbers are 32 bits wide.
            AppendFormat(out, style_ == TCoeffStyle::CnPn ? kIndex4 : kIndex3, static_cast<int32_t>(i));
            out += kSpaces2;
            AppendFormat(out, kFixed22x16, values_[i].first);
            out += kSpaces3;
            AppendFormat(out, kFixed22x16, values_[i].second);
        });
    }

private:
    struct TPair {
        Extended first, second;
    };
    size_t count_;
    TCoeffStyle style_;
    std::unique_ptr<TPair[]> values_;
    char separator_ = DecimalSeparator();
    size_t bound_ = 0;
};

// i, Xi, Yi, the series at Xi and the signed error (series minus table): the table's
// points are shared with its own report, and the series with the run when its curve holds
// its values (otherwise they are copied).
class TApproximationRows final : public TLogTable {
public:
    TApproximationRows(TTablePointsP table, const TCurveView& approx) : table_(std::move(table)) {
        const size_t count = table_->count;
        const TGraphPoint* points = table_->points.Points().data();
        std::unique_ptr<Extended[]> copy;
        if (approx.Holds() && approx.Source() == TCurveView::TYSource::Values)
            series_ = approx;
        else
            copy = std::make_unique_for_overwrite<Extended[]>(count);
        std::array<TLargest, 2> largest;
        CopyInBlocks(count, largest, [&](size_t from, size_t to, std::array<TLargest, 2>& found) {
            for (size_t i = from; i < to; ++i) {
                const Extended A = approx.Y(i);
                if (copy) copy[i] = A;
                found[0].Take(A);
                found[1].Take(A - points[i].Y);
            }
        });
        copy_ = std::move(copy);
        bound_ = IndexBound(4, count) + 3 + FixedBound(12, 6, table_->largestX) + 3 +
                 FixedBound(12, 6, table_->largestY) + 3 + FixedBound(12, 6, largest[0].value) + 3 +
                 FixedBound(22, 16, largest[1].value);
    }
    size_t RowCount() const override { return table_->count; }
    size_t AsciiRowBound() const override { return bound_; }
    void AppendRow(size_t i, std::string& r) const override {
        const TGraphPoint& p = table_->points[i];
        const Extended A = copy_ ? copy_[i] : series_.Y(i);
        AppendRowKeeping(separator_, r, [&](std::string& out) {
            AppendFormat(out, kIndex4, static_cast<long long>(i));
            out += kSpaces3;
            AppendFormat(out, kFixed12x6, p.X);
            out += kSpaces3;
            AppendFormat(out, kFixed12x6, p.Y);
            out += kSpaces3;
            AppendFormat(out, kFixed12x6, A);
            out += kSpaces3;
            AppendFormat(out, kFixed22x16, A - p.Y);
        });
    }

private:
    TTablePointsP table_;
    TCurveView series_;                // the run's series, shared
    std::unique_ptr<Extended[]> copy_;  // or a copy of it
    char separator_ = DecimalSeparator();
    size_t bound_ = 0;
};

}  // namespace

TLogLines PolynomialTableLines(const TD1ArrP& Table, Extended Xb, Extended Xe, TTablePointsP* Points) {
    return PolynomialTableLines(TSharedPoints(TD1ArrP(Table)), Xb, Xe, Points);
}

TLogLines PolynomialTableLines(const TSharedPoints& Table, Extended Xb, Extended Xe, TTablePointsP* Points,
                               const TTableOrigin* Origin) {
    TLogLines out;
    if (Points) Points->reset();
    const TTableSource source = Origin ? Origin->Source : TTableSource::Coefficients;
    if (Table.empty()) {
        out.AddLine(source == TTableSource::Coefficients ? kNoPolynomialLine : kNoTableLine);
        return out;
    }
    const Extended h = (Xe - Xb) / static_cast<Extended>(static_cast<long long>(Table.size()) - 1);
    switch (source) {
    case TTableSource::Coefficients:
        out.AddLine(kPolynomialTableTitle);
        out.AddLine(kPolynomialStepLine + FloatToStr(h));
        out.AddLine(kTablePointLine);
        out.AddLine(kPolynomialColumnsLine);
        break;
    case TTableSource::Formula:
        out.AddLine(kFunctionTableTitle);
        out.AddLine(kFormulaTextLine + Origin->Formula);
        out.AddLine(kFunctionStepLine + FloatToStr(h));
        out.AddLine(kTablePointLine);
        out.AddLine(kFunctionColumnsLine);
        break;
    case TTableSource::Data:
        out.AddLine(kDataTableTitle);
        out.AddLine(kDataFileLine + Origin->DataFileName + kDataPointCountText +
                    IntToStr(static_cast<long long>(Table.size())));
        out.AddLine(kDataStepLine + FloatToStr(h));
        out.AddLine(kTablePointLine);
        out.AddLine(kPolynomialColumnsLine);
        break;
    }
    out.AddLine("");
    TTablePointsP points = std::make_shared<const TTablePoints>(Table);
    out.AddTable(std::make_shared<TPolynomialRows>(points));
    if (Points) *Points = std::move(points);
    return out;
}

TLogLines HarmonicsTableLines(const TDTF03* Engine, TCoeffStyle Style, TDTFExtension Extension) {
    TLogLines out;
    if (!Engine || Engine->MaxHarmonic < 0) return out;
    out.AddLine("");
    out.AddLine(kHarmonicsTableTitle);
    out.AddLine(kHarmonicNumberLine);
    if (Extension == TDTFExtension::Even) out.AddLine(kEvenExtensionLine);
    if (Extension == TDTFExtension::Odd) out.AddLine(kOddExtensionLine);
    out.AddLine(Style == TCoeffStyle::CnPn ? kHarmonicsColumnsCnPn : Style == TCoeffStyle::AnBn ? kHarmonicsColumnsAnBn : "");
    out.AddLine("");
    // The engine's harmonic numbers are 32 bits wide, so every harmonic of any N is read.
    out.AddTable(std::make_shared<THarmonicRows>(*Engine, Style, static_cast<size_t>(Engine->MaxHarmonic) + 1));
    return out;
}

TApproximationReport ApproximationTableLines(const TD1ArrP& Table, const TGraphArr& Approx) {
    return ApproximationTableLines(TSharedPoints(TD1ArrP(Table)), TCurveView(Approx));
}

TApproximationReport ApproximationTableLines(const TSharedPoints& SharedTable, const TCurveView& Approx,
                                             TTablePointsP Points) {
    const TD1ArrP& Table = SharedTable.Points();
    TApproximationReport report;
    // The run always leaves at least as many approximation points as table points.
    if (Table.empty() || Approx.empty() || Approx.size() < Table.size()) return report;
    const size_t L = Table.size();
    const auto error = [&](size_t i) { return Approx[i].Y - Table[i].Y; };

    // The signed errors first: one that leaves the range of the numbers ends the report
    // before it writes anything. The sums are taken in the same pass.
    Extended Ymax = 0, Emax = 0, SumAbs = 0, SumSq = 0;
    size_t k = 0;
    for (size_t i = 0; i < L; ++i) {
        const Extended Y = Table[i].Y, e = error(i);
        if (!std::isfinite(e)) {
            report.Overflow = true;
            return report;
        }
        if (std::fabs(Y) > Ymax) Ymax = std::fabs(Y);
        if (std::fabs(e) > Emax) {  // strict: the first point of the largest error wins
            Emax = std::fabs(e);
            k = i;
        }
        SumAbs = SumAbs + std::fabs(e);
        SumSq = SumSq + e * e;
    }

    TLogLines& out = report.Lines;
    out.AddLine("");
    out.AddLine(kApproximationTableTitle);
    out.AddLine(kTablePointLine);
    out.AddLine(kApproximationColumnsLine);
    out.AddLine("");
    if (!Points || !Points->points.SameArray(SharedTable)) Points = std::make_shared<const TTablePoints>(SharedTable);
    out.AddTable(std::make_shared<TApproximationRows>(std::move(Points), Approx));
    const Extended intervals = static_cast<Extended>(L - 1);

    // Each error is finite, but their sums may not be: then the same quantities are formed
    // in an order that stays in range.
    Extended mean = SumAbs / intervals;
    if (!std::isfinite(SumAbs)) {
        mean = 0;
        for (size_t i = 0; i < L; ++i) mean += std::fabs(error(i)) / intervals;
    }
    Extended root = std::sqrt(SumSq);
    if (!std::isfinite(SumSq)) root = ScaledRootOfSquares(L, error, Emax);
    root = root / intervals;
    // Ymax = 0 (a table that is 0 everywhere) has no defined relative error: the line shows
    // the IEEE result as FloatToStr writes it, "NAN" (0/0) or "INF".
    Extended relative = (Emax * 100) / Ymax;
    if (!std::isfinite(Emax * 100) && Ymax > 0) relative = (Emax / Ymax) * 100;

    out.AddLine("");
    out.AddLine(kLargestErrorIndexLine + IntToStr(static_cast<long long>(k)));
    out.AddLine(kLargestErrorLine + FloatToStr(Emax));
    out.AddLine(kMeanErrorLine + FloatToStr(mean));
    out.AddLine(kErrorRootLine + FloatToStr(root));
    out.AddLine(kRelativeErrorLine + FloatToStr(relative) + kPercentSuffix);
    return report;
}

void WriteApproximationReport(TApproximationReport report, TLog& log) {
    if (report.Overflow) {
        MessageDlg(DTFFaultMessage(EDTFMathError(TDTFFault::Overflow).what()), mtError, {mbOK});
        return;
    }
    log.AddLines(std::move(report.Lines));
}

std::string DTFFaultMessage(const std::string& faultText) { return kDTFFaultHead + faultText; }

std::string LogFilePath(const std::string& chosenPath) { return textfile::WithExtension(chosenPath, ".txt"); }

std::string LogSaveErrorMessage(const std::string& path) {
    return kLogSaveErrorHead + path + "\r\n" + kSaveFailureHint;
}

bool SaveLogToFile(TFileDialogParams& Dialog, const TLog& log) {
    if (log.Count() == 0) return false;
    Dialog.Filter = kLogFileFilter;
    if (!ExecuteSaveDialog(Dialog)) return false;
    const std::string name = LogFilePath(Dialog.FileName);
    if (textfile::FileExists(name) && MessageDlg(kLogFileExistsQuestion, mtInformation, {mbYes, mbNo}) != mrYes)
        return false;
    // The file's bytes formatted in blocks on the machine's cores.
    std::string bytes;
    WriteLogText(
        *log.Snapshot(), "\r\n", [](std::string& block) { block = textfile::Utf8ToCp1251(block); },
        [&bytes](std::string_view block) {
            bytes.append(block);
            return true;
        });
    if (!filesave::WriteFileReplacing(name, bytes)) {
        MessageDlg(LogSaveErrorMessage(name), mtError, {mbOK});
        return false;
    }
    return true;
}

std::string SeriesChoiceLine(const TDTF03* Engine, const TSeriesChoice& Series) {
    if (!Engine || Engine->Harmonics.empty()) return {};
    const int32_t M = Engine->MaxHarmonic;
    const int32_t K = EffectiveHarmonics(*Engine, Series.Harmonics);
    if (Series.Kind == TSeriesKind::Partial && K == M && Series.Harmonics <= M) return {};
    std::string line = kSeriesKindLineHeads[SeriesKindIndex(Series.Kind)];
    line += IntToStr(K);
    line += kHarmonicsOfMText;
    line += IntToStr(M);
    if (Series.Harmonics > M) line += std::string(kHarmonicsAskedHead) + IntToStr(Series.Harmonics) + kHarmonicsAskedTail;
    return line;
}
