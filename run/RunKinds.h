// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RunKinds: the named kinds of the run's inputs that are not the engine's own (the report
// style, the coefficient style), each with its name table. The quadrature (TQuadrature),
// the summation (TDTFFFTMode) and the series kind (TSeriesKind) are the engine's.

#include <cstdint>
#include <string>

// The report styles of the log, as the report-style list orders them.
enum class TReportStyle : int8_t {
    None = -1,   // no item chosen: neither report
    Sums = 0,    // "DTF- суммы": the quadrature sums of every harmonic
    Errors = 1,  // "Абс. ошибки": the approximation table and its error statistics
};
inline constexpr const char* kReportStyleNames[] = {"sums", "errors"};

// The columns of the harmonics table, as the coefficient-style list orders them.
enum class TCoeffStyle : int8_t {
    None = -1,  // no item chosen: the table has empty lines
    CnPn = 0,   // "Cn, Pn"
    AnBn = 1,   // "An, Bn"
};
inline constexpr const char* kCoeffStyleNames[] = {"cn-pn", "an-bn"};

// What makes the run's table.
enum class TTableSource : uint8_t {
    Coefficients,  // the power polynomial of the coefficient list, at N points of [Xb, Xe]
    Formula,       // a formula F(X), at N points of [Xb, Xe]
    Data,          // the points of a data file (one column Y on [Xb, Xe], or X Y)
};
inline constexpr const char* kTableSourceNames[] = {"coeffs", "formula", "data"};
inline constexpr int kTableSourceCount = 3;

// How a table was made, as its report in the log says (the text of the formula, the data
// file's name without its folders).
struct TTableOrigin {
    TTableSource Source = TTableSource::Coefficients;
    std::string Formula;
    std::string DataFileName;
};

// A list's item index as the kind it stands for (an index beyond the kinds: none).
template <class Kind>
constexpr Kind KindOfIndex(int index, int count) {
    return index >= 0 && index < count ? static_cast<Kind>(index) : static_cast<Kind>(-1);
}

// The graphs of a run and of its convergence view.
enum class TGraphId : uint8_t {
    P,  // the polynomial (the table)
    I,  // the table and its approximation
    D,  // the approximation error
    S,  // the spectrum (convergence window)
    C,  // the error against K (convergence window)
};
// The command line's letter of each graph, in the order of the ids.
inline constexpr char kGraphIdLetters[] = "pidsc";
inline constexpr int kGraphIdCount = 5;
// The graph a letter names; false for any other letter.
constexpr bool GraphIdOfLetter(char letter, TGraphId& id) {
    for (int i = 0; i < kGraphIdCount; ++i)
        if (kGraphIdLetters[i] == letter && letter != 0) {
            id = static_cast<TGraphId>(i);
            return true;
        }
    return false;
}
