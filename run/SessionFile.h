// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SessionFile: the session file (*.dtfs), everything a run reads in a small readable UTF-8
// text: the coefficient texts, the texts of N, Xb and Xe as their fields hold them, the
// quadrature, the phase unit, both styles, the summation, the series choice and the
// table's source with its formula and data file. Read and written without the toolkit, for
// both front ends.
//
// The file: the line kSessionFileHead, then one "key=value" line for each setting, LF after
// each line (a CR before it is taken too). The keys: n, xb, xe, method, degrees,
// coeff-style, report, fft, harmonics, series, source, formula, data-file, extension, each once and all
// of them, and "coefficient" once for each item of the list, in order. Named values take
// the command line's names (trapezoid|simpson, on|off, cn-pn|an-bn, sums|errors,
// auto|on|off, all or K, partial|fejer|lanczos|cosine, coeffs|formula|data, period|even|odd). Empty lines and lines
// starting with '#' are skipped.

#include <string>
#include <string_view>
#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/PartialSums.h"
#include "run/RunKinds.h"

inline constexpr const char kSessionFileHead[] = "dtf-approx session 1";
inline constexpr const char kSessionFileExt[] = ".dtfs";

struct TSessionSettings {
    std::vector<std::string> Coefficients = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
    std::string N = "128", Xb = "-1", Xe = "1";
    TQuadrature Method = TQuadrature::Trapezoid;
    bool PhaseInDegrees = false;
    TCoeffStyle CoeffStyle = TCoeffStyle::CnPn;
    TReportStyle ReportStyle = TReportStyle::Errors;
    TDTFFFTMode FFTMode = TDTFFFTMode::Auto;
    TSeriesChoice Series;
    TTableSource Source = TTableSource::Coefficients;
    std::string Formula;
    std::string DataFile;
    TDTFExtension Extension = TDTFExtension::Period;

    bool operator==(const TSessionSettings&) const = default;
};

// The file's text. False, text unchanged, when a text of the settings holds a line break
// or a NUL (the file could not give it back) or a style is none.
bool SessionFileText(const TSessionSettings& settings, std::string& text);
// The settings of a file's text. False, with settings unchanged and reason set to the
// message's last line (which line, and what is wrong with it), for a text that is not a
// session file or breaks a rule above.
bool ReadSessionText(std::string_view text, TSessionSettings& settings, std::string& reason);

// The file itself, written as every file is (platform/FileSave.h), and read whole first.
// On failure the messages' texts: for the save SessionSaveErrorMessage(path), for the
// load SessionLoadErrorMessage(path, reason).
bool WriteSessionFile(const std::string& path, const TSessionSettings& settings);
bool ReadSessionFile(const std::string& path, TSessionSettings& settings, std::string& reason);

std::string SessionSaveErrorMessage(const std::string& path);
std::string SessionLoadErrorMessage(const std::string& path, const std::string& reason);
