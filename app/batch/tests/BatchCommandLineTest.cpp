// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/batch/BatchCommandLine.h"

#include <iterator>
#include <string>
#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/PartialSums.h"
#include "run/RunKinds.h"

using Kind = TBatchStep::Kind;

// Fourteen options give twelve steps. Each step must stand where its option was typed, because a
// setting counts for the actions that follow it. The other two, --decimal-separator and
// --date-text, fill fields of the command line itself and add no step.
TEST(BatchCommandLine, StepsInOrder) {
    TBatchCommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseBatchCommandLine({"--coeffs",
                                       "0,8; 1,2;-3",
                                       "-n",
                                       "64",
                                       "--xb",
                                       "-1",
                                       "--xe",
                                       "3,5",
                                       "--method",
                                       "simpson",
                                       "--degrees",
                                       "on",
                                       "--coeff-style",
                                       "an-bn",
                                       "--report",
                                       "sums",
                                       "--run",
                                       "--save-graph",
                                       "d",
                                       "e.jpg",
                                       "--maclaurin",
                                       "6",
                                       "--decimal-separator",
                                       ".",
                                       "--date-text",
                                       "today",
                                       "--print-log"},
                                      cl, error))
        << error;
    // ASSERT, not EXPECT: the lines below index up to steps[11], so a shorter list must end the
    // test here.
    ASSERT_EQ(cl.steps.size(), 12u);
    EXPECT_EQ(cl.steps[0].kind, Kind::Coeffs);
    // The list is cut at ';' alone. The comma stays inside its number and the blank after the
    // first ';' is kept, so the second text is " 1,2".
    EXPECT_EQ(cl.steps[0].list, (std::vector<std::string>{"0,8", " 1,2", "-3"}));
    EXPECT_EQ(cl.steps[1].kind, Kind::N);
    EXPECT_EQ(cl.steps[1].text, "64");
    // Numbers stay texts at this stage: "3,5" passes unchanged although the same line sets the
    // separator to '.' further on.
    EXPECT_EQ(cl.steps[3].text, "3,5");
    // An option with a fixed set of words stores the position of the word, not the word: simpson
    // is 1 of trapezoid|simpson, on is 1 of off|on, and sums is 0 for --report.
    EXPECT_EQ(cl.steps[4].index, 1);
    EXPECT_EQ(cl.steps[5].index, 1);
    EXPECT_EQ(cl.steps[6].index, 1);
    EXPECT_EQ(cl.steps[7].index, 0);
    EXPECT_EQ(cl.steps[8].kind, Kind::Run);
    // --save-graph takes two values: the letter goes to graph and the file name to text.
    EXPECT_EQ(cl.steps[9].graph, 'd');
    EXPECT_EQ(cl.steps[9].text, "e.jpg");
    // Here index is the function number as typed, 0 to 8, not a position in a list of words.
    EXPECT_EQ(cl.steps[10].index, 6);
    // --print-log is step 11 directly after --maclaurin at 10, which shows that the two options
    // typed between them left no gap.
    EXPECT_EQ(cl.steps[11].kind, Kind::PrintLog);
    EXPECT_EQ(cl.decimalSeparator, '.');
    EXPECT_TRUE(cl.hasDateText);
    EXPECT_EQ(cl.dateText, "today");
}

// The order auto|on|off makes "off" 2 here, while for the off|on options such as --degrees and
// --fejer "off" is 0. Code that reads index has to look at kind first.
TEST(BatchCommandLine, TransformSettingTakesAutoOnOff) {
    struct {
        const char* value;
        int index;
    } cases[] = {{"auto", 0}, {"on", 1}, {"off", 2}};
    for (const auto& c : cases) {
        TBatchCommandLine cl;
        std::string error;
        ASSERT_TRUE(ParseBatchCommandLine({"--fft", c.value, "--run"}, cl, error)) << error;
        ASSERT_EQ(cl.steps.size(), 2u);
        EXPECT_EQ(cl.steps[0].kind, Kind::FFT);
        // A setting only changes what later actions do, so a line holding just this step would ask
        // for nothing to be run.
        EXPECT_FALSE(cl.steps[0].IsAction());
        EXPECT_EQ(cl.steps[0].index, c.index) << c.value;
    }
}

// Two pictures with a scale before the second and another after it: the scale has to stay a step
// in sequence, since a single value for the whole line could not give the pictures different
// scales.
TEST(BatchCommandLine, PicturesAndTablesOptions) {
    TBatchCommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseBatchCommandLine({"--save-graph-png", "p", "a.png", "--graph-scale", "2", "--save-graph-png", "d",
                                       "b", "--graph-scale", "1", "--export-csv", "t.csv"},
                                      cl, error))
        << error;
    ASSERT_EQ(cl.steps.size(), 5u);
    EXPECT_EQ(cl.steps[0].kind, Kind::SaveGraphPng);
    EXPECT_EQ(cl.steps[0].graph, 'p');
    EXPECT_EQ(cl.steps[0].text, "a.png");
    EXPECT_EQ(cl.steps[1].kind, Kind::GraphScale);
    EXPECT_FALSE(cl.steps[1].IsAction());
    // The index is the position in 1|2, not the factor: "2" is stored as 1, and "1" further down
    // as 0.
    EXPECT_EQ(cl.steps[1].index, 1);
    // The file name of this picture, "b", has no extension, and the parser takes it as it is.
    EXPECT_EQ(cl.steps[2].graph, 'd');
    EXPECT_EQ(cl.steps[3].index, 0);
    EXPECT_EQ(cl.steps[4].kind, Kind::ExportCsv);
    EXPECT_TRUE(cl.steps[4].IsAction());
    EXPECT_EQ(cl.steps[4].text, "t.csv");
}

// For --harmonics the index is the count itself, with 0 standing for "all"; that is free because a
// typed 0 is refused. Leading zeros are allowed, and a count too large for an int is held at
// 2147483647, so "0099999999999999" neither wraps round nor fails.
TEST(BatchCommandLine, HarmonicsFejerAndConvergenceOptions) {
    TBatchCommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseBatchCommandLine({"--harmonics", "all", "--harmonics", "12", "--harmonics", "0099999999999999",
                                       "--fejer", "on", "--fejer", "off", "--save-graph", "s", "a", "--save-graph-png",
                                       "c", "b", "--export-convergence", "c.csv", "--series", "partial", "--series",
                                       "fejer", "--series", "lanczos", "--series", "cosine"},
                                      cl, error))
        << error;
    // The count must equal the length of the table below, as the loop reads one step for each of
    // its rows.
    ASSERT_EQ(cl.steps.size(), 12u);
    // Rows are in the order of the arguments. Fields that an option does not use are expected to
    // be 0, so a value left over from a neighbouring option would show.
    const struct {
        Kind kind;
        int index;
        char graph;
        bool action;
    } want[] = {
        {Kind::Harmonics, 0, 0, false},       {Kind::Harmonics, 12, 0, false},
        {Kind::Harmonics, 2147483647, 0, false}, {Kind::Fejer, 1, 0, false},
        {Kind::Fejer, 0, 0, false},           {Kind::SaveGraph, 0, 's', true},
        {Kind::SaveGraphPng, 0, 'c', true},   {Kind::ExportConvergence, 0, 0, true},
        {Kind::Series, 0, 0, false},          {Kind::Series, 1, 0, false},
        {Kind::Series, 2, 0, false},          {Kind::Series, 3, 0, false},
    };
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(cl.steps[i].kind, want[i].kind) << i;
        EXPECT_EQ(cl.steps[i].index, want[i].index) << i;
        EXPECT_EQ(cl.steps[i].graph, want[i].graph) << i;
        EXPECT_EQ(cl.steps[i].IsAction(), want[i].action) << i;
    }
    // Step 7 is --export-convergence: three --harmonics, two --fejer and two pictures come before
    // it.
    EXPECT_EQ(cl.steps[7].text, "c.csv");
}

// --frames: a range K1..K2 of at most 1000 frames, or the grid; --save-animation its file.
TEST(BatchCommandLine, AnimationOptions) {
    TBatchCommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseBatchCommandLine({"--frames", "1..50", "--frames", "7..7", "--frames", "grid", "--frames",
                                       "0001..1000", "--frames", "99999999999999..99999999999999", "--save-animation",
                                       "s.gif"},
                                      cl, error))
        << error;
    // A range puts K1 in index and K2 in last. The grid is 0 and 0, which no range can produce
    // because K1 is at least 1. Ends too large for an int are both held at 2147483647, so that
    // range still counts as one frame.
    const struct {
        Kind kind;
        int first, last;
        bool action;
    } want[] = {
        {Kind::Frames, 1, 50, false},
        {Kind::Frames, 7, 7, false},
        {Kind::Frames, 0, 0, false},
        {Kind::Frames, 1, 1000, false},
        {Kind::Frames, 2147483647, 2147483647, false},  // beyond any M: no frames
        {Kind::SaveAnimation, 0, 0, true},
    };
    // The loop below indexes steps by the rows of the table, so the sizes must agree first.
    ASSERT_EQ(cl.steps.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(cl.steps[i].kind, want[i].kind) << i;
        EXPECT_EQ(cl.steps[i].index, want[i].first) << i;
        EXPECT_EQ(cl.steps[i].last, want[i].last) << i;
        EXPECT_EQ(cl.steps[i].IsAction(), want[i].action) << i;
    }
    EXPECT_EQ(cl.steps.back().text, "s.gif");
    // The common start of the message; each row adds the value as typed and the closing quote. A
    // control character in the value is shown as \xNN, as in the row with the line break.
    const std::string range = "option --frames takes K1..K2 (whole numbers, 1 <= K1 <= K2) or grid, not '";
    // The limit counts both ends: 1..1000 above is 1000 frames and passes, 1..1001 is one more and
    // is refused. The limit has a message of its own, since such a range is well formed, and it
    // quotes the typed digits even where the number exceeds an int.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } refused[] = {
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", ""}, range + "'"},
        {{"--frames", "5"}, range + "5'"},
        {{"--frames", "0..5"}, range + "0..5'"},
        {{"--frames", "5..4"}, range + "5..4'"},
        {{"--frames", "1.."}, range + "1..'"},
        {{"--frames", "..5"}, range + "..5'"},
        {{"--frames", "1...5"}, range + "1...5'"},
        {{"--frames", "-1..5"}, range + "-1..5'"},
        {{"--frames", "1..5 "}, range + "1..5 '"},
        {{"--frames", "a..b"}, range + "a..b'"},
        {{"--frames", "Grid"}, range + "Grid'"},
        {{"--frames", "1..\n"}, range + "1..\\x0A'"},
        {{"--frames", "1..1001"}, "option --frames takes at most 1000 frames, not '1..1001'"},
        {{"--frames", "5..99999999999"}, "option --frames takes at most 1000 frames, not '5..99999999999'"},
        {{"--save-animation"}, "option --save-animation needs a value"},
        {{"--save-animation", ""}, "option --save-animation needs a file name"},
    };
    // cl and error are reused from the calls before, so a refusal has to replace the old error
    // text, not add to it.
    for (const auto& c : refused) {
        EXPECT_FALSE(ParseBatchCommandLine(c.args, cl, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// The message tells apart a value that is absent (the arguments end too soon), one that is present
// but empty, and one that is not among the choices. For --save-graph, "p" alone lacks its second
// value, "x" with a file name fails on the letter, and for --save-graph-png a good letter with an
// empty name fails on the name.
TEST(BatchCommandLine, RefusedArguments) {
    struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"\n"}, "unknown option '\\x0A'"},  // the message stays on one line
        {{"-n"}, "option -n needs a value"},
        {{"--method", "gauss"}, "option --method takes trapezoid|simpson, not 'gauss'"},
        {{"--degrees", "yes"}, "option --degrees takes off|on, not 'yes'"},
        {{"--fft", "always"}, "option --fft takes auto|on|off, not 'always'"},
        {{"--fft"}, "option --fft needs a value"},
        {{"--save-graph", "x", "a.jpg"}, "option --save-graph takes p|i|d|s|c and a file name, not 'x'"},
        {{"--harmonics", "0"}, "option --harmonics takes all or a whole number of at least 1, not '0'"},
        {{"--harmonics", "-3"}, "option --harmonics takes all or a whole number of at least 1, not '-3'"},
        {{"--harmonics", "1.5"}, "option --harmonics takes all or a whole number of at least 1, not '1.5'"},
        {{"--harmonics", "+5"}, "option --harmonics takes all or a whole number of at least 1, not '+5'"},
        {{"--harmonics", "ALL"}, "option --harmonics takes all or a whole number of at least 1, not 'ALL'"},
        {{"--harmonics", ""}, "option --harmonics takes all or a whole number of at least 1, not ''"},
        {{"--harmonics", "1e3"}, "option --harmonics takes all or a whole number of at least 1, not '1e3'"},
        {{"--harmonics"}, "option --harmonics needs a value"},
        {{"--fejer", "yes"}, "option --fejer takes off|on, not 'yes'"},
        {{"--series", "sigma"}, "option --series takes partial|fejer|lanczos|cosine, not 'sigma'"},
        {{"--export-convergence", ""}, "option --export-convergence needs a file name"},
        {{"--save-graph", "p"}, "option --save-graph needs a value"},
        {{"--save-log", ""}, "option --save-log needs a file name"},
        {{"--maclaurin", "9"}, "option --maclaurin takes a function number 0 to 8, not '9'"},
        {{"--decimal-separator", "5"},
         "option --decimal-separator takes one printable character that is not a digit, sign, E, ';' or blank"},
        {{"--decimal-separator", ",,"},
         "option --decimal-separator takes one printable character that is not a digit, sign, E, ';' or blank"},
        {{"--graph-scale", "3"}, "option --graph-scale takes 1|2, not '3'"},
        {{"--graph-scale"}, "option --graph-scale needs a value"},
        {{"--save-graph-png", "q", "a.png"}, "option --save-graph-png takes p|i|d|s|c and a file name, not 'q'"},
        {{"--save-graph-png", "i", ""}, "option --save-graph-png needs a file name"},
        {{"--export-csv", ""}, "option --export-csv needs a file name"},
    };
    for (const auto& c : cases) {
        // A fresh command line and error for each case, so nothing set by an earlier case can make
        // a later one pass.
        TBatchCommandLine cl;
        std::string error;
        EXPECT_FALSE(ParseBatchCommandLine(c.args, cl, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
}

// --help and --version add no step and take no value; either one, anywhere, is noted.
TEST(BatchCommandLine, HelpAndVersionAreNoted) {
    const struct {
        std::vector<std::string> args;
        bool help, version;
    } cases[] = {
        {{"--version"}, false, true},
        {{"-v"}, false, true},
        {{"--run", "--version", "-n", "64"}, false, true},
        {{"--help"}, true, false},
        {{"-h", "-v"}, true, true},
        {{"--run"}, false, false},
    };
    for (const auto& c : cases) {
        // The argument count is part of the trace because two cases begin with --run: one has four
        // arguments, the other has one.
        SCOPED_TRACE(c.args[0] + " ... (" + std::to_string(c.args.size()) + ")");
        TBatchCommandLine cl;
        std::string error;
        ASSERT_TRUE(ParseBatchCommandLine(c.args, cl, error)) << error;
        EXPECT_EQ(cl.help, c.help);
        EXPECT_EQ(cl.version, c.version);
        // Only --run and -n can leave steps in these cases, so a step of any other kind would have
        // come from --help or --version.
        for (const TBatchStep& step : cl.steps) EXPECT_TRUE(step.kind == Kind::Run || step.kind == Kind::N);
    }
    TBatchCommandLine cl;
    std::string error;
    // Noting --version does not end the parsing: a bad argument after it still refuses the whole
    // line.
    EXPECT_FALSE(ParseBatchCommandLine({"--version", "--n"}, cl, error));
    EXPECT_EQ(error, "option --n needs a value");
    // Names are compared whole, so a longer word that starts with a known option is unknown.
    EXPECT_FALSE(ParseBatchCommandLine({"--versions"}, cl, error));
    EXPECT_EQ(error, "unknown option '--versions'");
}

// An empty text is no coefficients at all, not one empty one. Otherwise n separators give n + 1
// texts and empty ones are kept: ";a;" gives "", "a" and "".
TEST(BatchCommandLine, CoefficientTexts) {
    EXPECT_EQ(SplitCoefficientTexts(""), std::vector<std::string>{});
    EXPECT_EQ(SplitCoefficientTexts("1"), std::vector<std::string>{"1"});
    EXPECT_EQ(SplitCoefficientTexts(";a;"), (std::vector<std::string>{"", "a", ""}));
}

// Each example --help gives is a command line the parser takes: its first argument is its
// option, and the steps it adds are actions exactly when the option is one. Every option
// --help shows has one, except --help and --version.
TEST(BatchCommandLine, HelpExamplesParse) {
    const std::string help = BatchHelpText();
    const std::vector<TBatchOptionInfo> options = BatchOptions();
    size_t examples = 0;
    // Walks the option table alongside the examples found in the help text, so that both can be
    // compared in order.
    size_t option = 0;
    for (size_t at = help.find("example: "); at != std::string::npos; at = help.find("example: ", at)) {
        // Steps over the nine characters of "example: ". The next search starts from here, so it
        // cannot find the same mark again.
        at += 9;
        const std::string example = help.substr(at, help.find('\n', at) - at);
        // Blanks separate the arguments, except inside double quotes.
        std::vector<std::string> args(1);
        bool quoted = false;
        // A quote switches the state and is dropped; a blank outside quotes opens a new argument.
        // So --coeffs "1; 2" becomes two arguments, --coeffs and 1; 2. The list starts with one
        // empty argument, which makes back() valid from the first character.
        for (char c : example) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ' ' && !quoted) {
                args.emplace_back();
            } else {
                args.back() += c;
            }
        }
        TBatchCommandLine cl;
        std::string error;
        EXPECT_TRUE(ParseBatchCommandLine(args, cl, error)) << example << ": " << error;
        EXPECT_FALSE(cl.help) << example;
        // The examples come in the order of the options.
        while (option < options.size() && options[option].example.empty()) ++option;
        // Without this stop, an example beyond the last option would read past the end of the
        // table.
        ASSERT_LT(option, options.size()) << example;
        EXPECT_EQ(example, options[option].example);
        EXPECT_EQ(args[0], options[option].name) << example;
        // An example of an action therefore cannot include a setting, nor the reverse, as each of
        // its steps is compared with the one flag of its option.
        for (const TBatchStep& step : cl.steps) EXPECT_EQ(step.IsAction(), options[option].action) << example;
        ++option;
        ++examples;
    }
    // The loop above sees only examples that the help text prints. Counting from the table as well
    // catches options at its end whose examples were left out of the text.
    size_t withExample = 0;
    for (const TBatchOptionInfo& o : options) {
        if (!o.example.empty()) {
            ++withExample;
        } else {
            EXPECT_TRUE(o.name == "--help" || o.name == "--version") << o.name;
        }
    }
    EXPECT_EQ(examples, withExample);
    // Equal counts would also hold if the table lost its examples, so a floor is kept; it has to
    // be lowered if options are removed on purpose.
    EXPECT_GE(examples, 27u);
}

// --help lists the settings, then the actions.
TEST(BatchCommandLine, HelpSectionsFollowTheOptionKinds) {
    const std::string help = BatchHelpText();
    // The line breaks on both sides make this match the heading alone on its line, not the word
    // inside a description.
    const size_t actions = help.find("\nActions:\n");
    ASSERT_NE(actions, std::string::npos);
    // Also fails when the Settings heading is absent: find then gives npos, the largest size_t,
    // which is not below actions.
    ASSERT_LT(help.find("\nSettings:\n"), actions);
    for (const TBatchOptionInfo& o : BatchOptions()) {
        // The name must start a line after two blanks and, in the searches below, end at a blank
        // or a line break. Otherwise --save-graph could be found at --save-graph-png.
        const std::string head = "\n  " + std::string(o.name);
        size_t at = help.find(head + ' ');
        if (at == std::string::npos) at = help.find(head + '\n');
        ASSERT_NE(at, std::string::npos) << o.name;
        // Position alone decides the section: an option found after the Actions heading must be an
        // action, and one found before it must not be.
        EXPECT_EQ(at > actions, o.action) << o.name;
    }
}

// Each choice of an option names the kind of the same position in the kind's own name table:
// a new kind, or a reordered one, cannot put the command line and the run out of step.
TEST(BatchCommandLine, ChoicesAreTheKindsNameTables) {
    struct TTable {
        const char* option;
        std::vector<std::string> names;
    };
    // Copies a name table into a vector, so that tables of different lengths fit the same struct.
    const auto names = [](const auto& table) { return std::vector<std::string>(std::begin(table), std::end(table)); };
    const TTable tables[] = {
        {"--method", names(kQuadratureNames)},
        {"--report", names(kReportStyleNames)},
        {"--coeff-style", names(kCoeffStyleNames)},
        {"--source", names(kTableSourceNames)},
        {"--extension", names(kExtensionNames)},
    };
    for (const TTable& t : tables) {
        for (size_t i = 0; i < t.names.size(); ++i) {
            SCOPED_TRACE(std::string(t.option) + " " + t.names[i]);
            TBatchCommandLine cl;
            std::string error;
            ASSERT_TRUE(ParseBatchCommandLine({t.option, t.names[i]}, cl, error)) << error;
            ASSERT_EQ(cl.steps.size(), 1u);
            // The position in the table is the expected index. If two names of a table changed
            // places while the parser kept its order, both would fail here.
            EXPECT_EQ(cl.steps[0].index, static_cast<int>(i));
        }
    }
    // The graphs by their letters.
    for (int i = 0; i < kGraphIdCount; ++i) {
        const std::string letter(1, kGraphIdLetters[i]);
        TBatchCommandLine cl;
        std::string error;
        ASSERT_TRUE(ParseBatchCommandLine({"--save-graph", letter, "g.jpg"}, cl, error)) << error;
        // The start value equals the right answer if the first graph is P, so the returned bool is
        // asserted as well as the id.
        TGraphId id = TGraphId::P;
        ASSERT_TRUE(GraphIdOfLetter(cl.steps[0].graph, id));
        EXPECT_EQ(static_cast<int>(id), i);
    }
}

