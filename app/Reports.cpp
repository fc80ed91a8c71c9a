// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Reports.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/AppTexts.h"
#include "numtext/NumberText.h"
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

// The root of a sum of squares that overflows as it stands: the same value with every
// error scaled by the largest one first.
Extended ScaledRootOfSquares(const std::vector<Extended>& errors, Extended largest) {
    if (!(largest > 0)) return 0;
    Extended sum = 0;
    for (Extended e : errors) {
        const Extended r = e / largest;
        sum += r * r;
    }
    return largest * std::sqrt(sum);
}

// Rows of a table, formatted side by side on the machine's cores in blocks, then appended
// to lines in order: the same lines as one by one. row(i) must only read.
template <class TRow>
void AppendTableRows(TLog::TLines& out, size_t count, const TRow& row) {
    constexpr size_t kBlock = 512;
    constexpr double kRowCost = 30;  // formatting a row costs about 30 kernel evaluations
    const size_t blocks = (count + kBlock - 1) / kBlock;
    std::vector<std::vector<std::string>> lines(blocks);
    ParallelFor(blocks, kRowCost * kBlock, [&](size_t b) {
        const size_t end = std::min(count, (b + 1) * kBlock);
        lines[b].reserve(end - b * kBlock);
        for (size_t i = b * kBlock; i < end; ++i) lines[b].push_back(row(i));
    });
    out.reserve(out.size() + count);
    for (auto& block : lines)
        for (std::string& line : block) out.push_back(std::move(line));
}

// A row built by fill in one reused buffer per thread, then copied out at its own length:
// one allocation a row, whatever the number of its pieces.
template <class TFill>
std::string Row(const TFill& fill) {
    thread_local std::string buffer;
    buffer.clear();
    fill(buffer);
    return buffer;
}

}  // namespace

TLog::TLines PolynomialTableLines(const TD1ArrP& Table, Extended Xb, Extended Xe) {
    TLog::TLines out;
    if (Table.empty()) {
        out.push_back(kNoPolynomialLine);
        return out;
    }
    const Extended h = (Xe - Xb) / static_cast<Extended>(static_cast<long long>(Table.size()) - 1);
    out.push_back(kPolynomialTableTitle);
    out.push_back(kPolynomialStepLine + FloatToStr(h));
    out.push_back(kTablePointLine);
    out.push_back(kPolynomialColumnsLine);
    out.push_back("");
    AppendTableRows(out, Table.size(), [&](size_t i) {
        return Row([&](std::string& r) {
            AppendFormat(r, "%3d", static_cast<long long>(i));
            r += kSpaces3;
            AppendFormat(r, "%24.16f", Table[i].X);
            r += kSpaces3;
            AppendFormat(r, "%24.16f", Table[i].Y);
        });
    });
    return out;
}

void WritePolynomialTable(const TD1ArrP& Table, TLog& log, Extended Xb, Extended Xe) {
    log.AddLines(PolynomialTableLines(Table, Xb, Xe));
}

TLog::TLines HarmonicsTableLines(const TDTF03* Engine, int32_t Style) {
    TLog::TLines out;
    if (!Engine || Engine->MaxHarmonic < 0) return out;
    out.push_back("");
    out.push_back(kHarmonicsTableTitle);
    out.push_back(kHarmonicNumberLine);
    out.push_back(Style == 0 ? kHarmonicsColumnsCnPn : Style == 1 ? kHarmonicsColumnsAnBn : "");
    out.push_back("");
    // The engine's harmonic numbers are 32 bits wide, so every harmonic of any N is read.
    AppendTableRows(out, static_cast<size_t>(Engine->MaxHarmonic) + 1, [&](size_t i) {
        const auto n = static_cast<int32_t>(i);
        const auto k = static_cast<uint32_t>(n);
        if (Style != 0 && Style != 1) return std::string();
        return Row([&](std::string& r) {
            AppendFormat(r, Style == 0 ? "%4d" : "%3d", n);
            r += kSpaces2;
            AppendFormat(r, "%22.16f", Style == 0 ? Engine->GetCn(k) : Engine->GetAn(k));
            r += kSpaces3;
            AppendFormat(r, "%22.16f", Style == 0 ? Engine->GetPn(k) : Engine->GetBn(k));
        });
    });
    return out;
}

void WriteHarmonicsTable(const TDTF03* Engine, int32_t Style, TLog& log) {
    log.AddLines(HarmonicsTableLines(Engine, Style));
}

TApproximationReport ApproximationTableLines(const TD1ArrP& Table, const TGraphArr& Approx) {
    TApproximationReport report;
    // The run always leaves at least as many approximation points as table points.
    if (Table.empty() || Approx.empty() || Approx.size() < Table.size()) return report;
    const size_t L = Table.size();

    // The signed errors first: one that leaves the range of the numbers ends the report
    // before it writes anything.
    std::vector<Extended> errors(L);
    for (size_t i = 0; i < L; ++i) {
        errors[i] = Approx[i].Y - Table[i].Y;
        if (!std::isfinite(errors[i])) {
            report.Overflow = true;
            return report;
        }
    }

    TLog::TLines& out = report.Lines;
    Extended Ymax = 0, Emax = 0, SumAbs = 0, SumSq = 0;
    size_t k = 0;
    out.push_back("");
    out.push_back(kApproximationTableTitle);
    out.push_back(kTablePointLine);
    out.push_back(kApproximationColumnsLine);
    out.push_back("");
    AppendTableRows(out, L, [&](size_t i) {
        return Row([&](std::string& r) {
            AppendFormat(r, "%4d", static_cast<long long>(i));
            r += kSpaces3;
            AppendFormat(r, "%12.6f", Table[i].X);
            r += kSpaces3;
            AppendFormat(r, "%12.6f", Table[i].Y);
            r += kSpaces3;
            AppendFormat(r, "%12.6f", Approx[i].Y);
            r += kSpaces3;
            AppendFormat(r, "%22.16f", errors[i]);
        });
    });
    for (size_t i = 0; i < L; ++i) {
        const Extended Y = Table[i].Y, e = errors[i];
        if (std::fabs(Y) > Ymax) Ymax = std::fabs(Y);
        if (std::fabs(e) > Emax) {  // strict: the first point of the largest error wins
            Emax = std::fabs(e);
            k = i;
        }
        SumAbs = SumAbs + std::fabs(e);
        SumSq = SumSq + e * e;
    }
    const Extended intervals = static_cast<Extended>(L - 1);

    // Each error is finite, but their sums may not be: then the same quantities are formed
    // in an order that stays in range.
    Extended mean = SumAbs / intervals;
    if (!std::isfinite(SumAbs)) {
        mean = 0;
        for (Extended e : errors) mean += std::fabs(e) / intervals;
    }
    Extended root = std::sqrt(SumSq);
    if (!std::isfinite(SumSq)) root = ScaledRootOfSquares(errors, Emax);
    root = root / intervals;
    // Ymax = 0 (a table that is 0 everywhere) has no defined relative error: the line shows
    // the IEEE result as FloatToStr writes it, "NAN" (0/0) or "INF".
    Extended relative = (Emax * 100) / Ymax;
    if (!std::isfinite(Emax * 100) && Ymax > 0) relative = (Emax / Ymax) * 100;

    out.push_back("");
    out.push_back(kLargestErrorIndexLine + IntToStr(static_cast<long long>(k)));
    out.push_back(kLargestErrorLine + FloatToStr(Emax));
    out.push_back(kMeanErrorLine + FloatToStr(mean));
    out.push_back(kErrorRootLine + FloatToStr(root));
    out.push_back(kRelativeErrorLine + FloatToStr(relative) + kPercentSuffix);
    return report;
}

void WriteApproximationTable(const TD1ArrP& Table, const TGraphArr& Approx, TLog& log) {
    WriteApproximationReport(ApproximationTableLines(Table, Approx), log);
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

void SaveLogToFile(TFileDialogParams& Dialog, const TLog& log) {
    if (log.Count() == 0) return;
    Dialog.Filter = kLogFileFilter;
    if (!ExecuteSaveDialog(Dialog)) return;
    const std::string name = LogFilePath(Dialog.FileName);
    if (textfile::FileExists(name) && MessageDlg(kLogFileExistsQuestion, mtInformation, {mbYes, mbNo}) != mrYes) return;
    if (!textfile::WriteTextLines(name, log.Lines())) MessageDlg(LogSaveErrorMessage(name), mtError, {mbOK});
}
