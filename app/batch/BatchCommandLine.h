// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of dtf-batch, read left to right as the window is used: settings put
// texts into the window's inputs, actions do what a button or a menu item does. Each option
// is one row of the table in BatchCommandLine.cpp, which drives both the parser and --help.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The most frames --frames takes: the animation's own limit (BatchRun holds them equal).
inline constexpr long long kMaxFrames = 1000;

struct TBatchStep {
    // What the step does. Whether it is a setting or an action is the option's row in
    // BatchCommandLine.cpp, not the order of these values.
    enum class Kind {
        Coeffs,
        N,
        Xb,
        Xe,
        Method,
        Degrees,
        CoeffStyle,
        Report,
        FFT,
        GraphScale,
        Harmonics,
        Fejer,
        Series,
        Run,
        PrintLog,
        SaveLog,
        ExportLumenar,
        ExportVexilor,
        SaveGraph,
        LoadCoeffs,
        SaveCoeffs,
        Maclaurin,
        ClearLog,
        SaveGraphPng,
        ExportCsv,
        ExportConvergence,
        ExportExact,
        Formula,
        Data,
        Source,
        Extension,
        LoadSession,
        SaveSession,
        Frames,
        SaveAnimation,
    };
    TBatchStep(Kind k, std::string t = {}) : kind(k), text(std::move(t)) {}

    Kind kind;
    std::string text;               // the setting's text, or the action's file name
    int index = 0;                  // Method/Degrees/CoeffStyle/Report/FFT/Maclaurin/GraphScale/Fejer/Series/Source: item index or state;
                                    // Harmonics: K, 0 for all; Frames: K1, 0 for the grid
    int last = 0;                   // Frames: K2, 0 for the grid
    char graph = 0;                 // SaveGraph, SaveGraphPng: 'p', 'i', 'd', 's' (spectrum) or 'c' (convergence)
    std::vector<std::string> list;  // Coeffs: the list texts
    bool action = false;            // an action (a button or a menu item), else a setting

    bool IsAction() const { return action; }
};

struct TBatchCommandLine {
    std::vector<TBatchStep> steps;
    char decimalSeparator = 0;  // 0: the system's
    std::string language;       // "ru" or "en"; "": the environment's
    bool hasDateText = false;
    std::string dateText;
    bool help = false;
    bool version = false;  // --help wins over it
};

// Parses the arguments (without the program name). On failure returns false and sets
// error to a one-line description of the offending option or value.
bool ParseBatchCommandLine(const std::vector<std::string>& args, TBatchCommandLine& out, std::string& error);

// Splits "0,8;1,2;-3" into the list texts, keeping each text exactly as written; an empty
// argument gives an empty list.
std::vector<std::string> SplitCoefficientTexts(const std::string& text);

// The text of --help.
const char* BatchHelpText();

// The text of --version: the program's name and version, as dtf-approx --version shows.
const char* BatchVersionText();

// An option as --help and the man page show it, in the order of --help.
struct TBatchOptionInfo {
    std::string_view name;
    std::string_view example;  // as --help shows it; empty for none
    bool action;               // an action, else a setting
};
std::vector<TBatchOptionInfo> BatchOptions();
