// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch/BatchCommandLine.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

using Kind = TBatchStep::Kind;

// How an option reads its argument and what it puts into the command line.
enum class TForm {
    Help,       // no argument: the call prints --help and does nothing else
    Version,    // no argument: the call prints the version and does nothing else
    Text,       // a setting's text, kept as written
    List,       // the coefficient list: texts separated by ';'
    Choice,     // one of the row's choices; the step's index is the choice's position
    Action,     // no argument
    File,       // a file name that is not empty
    Graph,      // p, i, d, s or c, then a file name
    Harmonics,  // all, or a whole number of at least 1
    Frames,     // grid, or K1..K2: whole numbers with 1 <= K1 <= K2, at most kMaxFrames of them
    Function,   // a Maclaurin function number 0 to 8
    Separator,  // the decimal separator for the whole call
    DateText,   // the date-time line of the exports for the whole call
    Language,   // ru or en: the language of the messages and the log for the whole call
};

// What an option is: a setting (it fills an input) or an action (it does what a button or
// a menu item does). It makes the option's step an action and places it in --help.
enum class TSection { Setting, Action };

// One option of dtf-batch: how --help shows it and how the parser reads it.
struct TBatchOption {
    // FindOption compares the whole argument with this text, so the name includes its dashes.
    // There is no abbreviated form, and no "--option=value" form.
    std::string_view name;      // as --help shows it
    std::string_view alias;     // also taken, not shown; empty for none
    // Shown only. The parser goes by form, and a choice is looked up in choices, so changing this
    // text alone changes --help but not what the option accepts.
    std::string_view argument;  // as --help shows it; empty for none
    // ReadOption copies this into the step's action flag. RunBatch adds a run and a log print when
    // no step has that flag, so moving a row to the other section also changes when that default
    // applies.
    TSection section;
    // The help lines, '\n' between them. The example follows the last line at the section's
    // example column, or three blanks after a longer line; a help that ends with '\n' puts
    // it on a line of its own.
    std::string_view help;
    std::string_view example;  // empty for none
    TForm form;
    // The rows for --decimal-separator, --language, --date-text, --help and --version leave this
    // at its default. It has no effect there, because ReadOption returns for their forms before it
    // adds a step.
    Kind kind = Kind::Run;          // the step the option adds, for the forms that add one
    // The order is a contract with DoStep, which sees only the position. It may differ from
    // argument: --degrees shows on|off but lists off|on here, so that off gives 0 and on gives 1,
    // the value DoStep tests for.
    std::string_view choices = {};  // Choice: the names in item order, '|' between them
};


// Within a section, the row order is the order in --help and in BatchOptions. A new row that adds
// a step also needs a Kind that DoStep handles, and DrawsGraphs, NeedsWidgets and SavesPictures in
// BatchRun.cpp must know that Kind if it draws or saves pictures.
constexpr TBatchOption kOptions[] = {
    // settings
    {"--coeffs", "", "TEXTS", TSection::Setting, "the coefficient list, texts separated by ';' (C0;C1;C2...)\n",
     R"(--coeffs "1;2;-3")", TForm::List, Kind::Coeffs},
    {"--formula", "", "TEXT", TSection::Setting,
     "the table from a formula F(X) instead of the list (sign(X),\n"
     "abs(X), if(X < 0; -1; X^2), ...)",
     R"x(--formula "abs(sin(3*X))")x", TForm::Text, Kind::Formula},
    {"--data", "", "FILE", TSection::Setting,
     "the table from a data file: a line a point, Y or X Y ('#' starts\n"
     "a comment); its lines set N and, with X, the interval",
     "--data samples.txt", TForm::File, Kind::Data},
    {"--source", "", "coeffs|formula|data", TSection::Setting,
     "which of the three makes the table (each keeps its text)", "--source coeffs", TForm::Choice, Kind::Source,
     "coeffs|formula|data"},
    {"--extension", "", "period|even|odd", TSection::Setting,
     "the series of the period Xe - Xb (the default), or the half-range\n"
     "cosine (even) or sine (odd) series over 2(Xe - Xb)",
     "--extension even", TForm::Choice, Kind::Extension, "period|even|odd"},
    {"-n", "--n", "TEXT", TSection::Setting, "the number of points N", "-n 128", TForm::Text, Kind::N},
    {"--xb", "", "TEXT", TSection::Setting, "the interval start Xb", "--xb -1", TForm::Text, Kind::Xb},
    {"--xe", "", "TEXT", TSection::Setting, "the interval end Xe", "--xe 3", TForm::Text, Kind::Xe},
    {"--method", "", "trapezoid|simpson", TSection::Setting, "the quadrature", "--method simpson", TForm::Choice,
     Kind::Method, "trapezoid|simpson"},
    {"--degrees", "", "on|off", TSection::Setting, "phase in degrees", "--degrees on", TForm::Choice, Kind::Degrees,
     "off|on"},
    {"--coeff-style", "", "cn-pn|an-bn", TSection::Setting, "the harmonics table's columns", "--coeff-style an-bn",
     TForm::Choice, Kind::CoeffStyle, "cn-pn|an-bn"},
    {"--report", "", "sums|errors", TSection::Setting, "the report after the harmonics", "--report sums", TForm::Choice,
     Kind::Report, "sums|errors"},
    {"--fft", "", "auto|on|off", TSection::Setting,
     "the harmonics and the series by the fast Fourier transform:\n"
     "auto at large N (the window's menu item checked, the default),\n"
     "on at every N, off never (the item unchecked)",
     "--fft off", TForm::Choice, Kind::FFT, "auto|on|off"},
    {"--graph-scale", "", "1|2", TSection::Setting, "the size of the PNG pictures that follow\n", "--graph-scale 2",
     TForm::Choice, Kind::GraphScale, "1|2"},
    {"--harmonics", "", "K|all", TSection::Setting,
     "the series with its first K harmonics (all: every one, the\n"
     "default); a K above the run's M takes all M",
     "--harmonics 10", TForm::Harmonics, Kind::Harmonics},
    {"--series", "", "partial|fejer|lanczos|cosine", TSection::Setting,
     "the series of the first K harmonics: the partial sum (the\n"
     "default), the Fejer means, Lanczos' sigma-factors or the raised\ncosine\n",
     "--series lanczos", TForm::Choice, Kind::Series, "partial|fejer|lanczos|cosine"},
    {"--fejer", "", "on|off", TSection::Setting, "the same as --series fejer (on) or --series partial (off)\n",
     "--fejer on", TForm::Choice, Kind::Fejer, "off|on"},
    {"--frames", "", "K1..K2|grid", TSection::Setting,
     "the frames of --save-animation: each K of K1 .. K2 up to the\n"
     "run's M (at most 1000 of them), or the K of the convergence\n"
     "grid (the default)",
     "--frames 1..50", TForm::Frames, Kind::Frames},
    {"--decimal-separator", "", "C", TSection::Setting, "the decimal separator for the whole call\n",
     "--decimal-separator .", TForm::Separator},
    {"--language", "", "ru|en", TSection::Setting,
     "the language of the messages and the log for the whole call (the\n"
     "default: the environment's, LANGUAGE or LC_MESSAGES)\n",
     "--language en", TForm::Language},
    {"--date-text", "", "TEXT", TSection::Setting,
     "the date-time line of the exports for the whole call, for\nreproducible files\n",
     R"(--date-text "30.12.2026 12:00:00")", TForm::DateText},
    // actions
    {"--run", "", "", TSection::Action, "the approximation run (the DTF button)", "--run", TForm::Action, Kind::Run},
    {"--print-log", "", "", TSection::Action, "print the log to standard output (UTF-8)", "--print-log", TForm::Action,
     Kind::PrintLog},
    {"--clear-log", "", "", TSection::Action, "empty the log", "--clear-log", TForm::Action, Kind::ClearLog},
    {"--save-log", "", "FILE", TSection::Action, "save the log (Windows-1251, CR LF)", "--save-log log.txt",
     TForm::File, Kind::SaveLog},
    {"--export-lumenar", "", "FILE", TSection::Action, "export the harmonics, Lumenar format", "--export-lumenar s.txt",
     TForm::File, Kind::ExportLumenar},
    {"--export-vexilor", "", "FILE", TSection::Action, "export the harmonics, Vexilor format", "--export-vexilor v.txt",
     TForm::File, Kind::ExportVexilor},
    {"--save-graph", "", "p|i|d|s|c FILE", TSection::Action,
     "save a graph as JPEG: p polynomial, i approximation, d error,\n"
     "s spectrum, c convergence\n",
     "--save-graph i dtf.jpg", TForm::Graph, Kind::SaveGraph},
    {"--save-graph-png", "", "p|i|d|s|c FILE", TSection::Action,
     "save a graph as PNG (twice the size after --graph-scale 2)\n", "--save-graph-png d err.png", TForm::Graph,
     Kind::SaveGraphPng},
    {"--export-csv", "", "FILE", TSection::Action, "save the tables as CSV: FILE and FILE-harmonics (\".csv\")\n",
     "--export-csv run.csv", TForm::File, Kind::ExportCsv},
    {"--export-convergence", "", "FILE", TSection::Action,
     "save the error curves as CSV: K, the largest and the root-mean-\n"
     "square error of the partial sum and of the Fejer means (\".csv\")\n",
     "--export-convergence c.csv", TForm::File, Kind::ExportConvergence},
    {"--export-exact", "", "FILE", TSection::Action,
     "save the exact Fourier coefficients of the polynomial beside the\n"
     "quadrature's and their differences (\".csv\")\n",
     "--export-exact exact.csv", TForm::File, Kind::ExportExact},
    {"--save-animation", "", "FILE", TSection::Action,
     "save the series building up: a frame a K (see --frames), the\n"
     "PNG picture of the approximation graph with the kind and K in\n"
     "its corner; FILE.gif an animated GIF (\".gif\" added to a name\n"
     "without it), FILE.png the files FILE-0001.png, FILE-0002.png...\n",
     "--save-animation sum.gif", TForm::File, Kind::SaveAnimation},
    {"--load-coeffs", "", "FILE", TSection::Action, "load a coefficient file (*.lbx)", "--load-coeffs c.lbx",
     TForm::File, Kind::LoadCoeffs},
    {"--save-coeffs", "", "FILE", TSection::Action, "save the coefficient list (*.lbx)", "--save-coeffs c.lbx",
     TForm::File, Kind::SaveCoeffs},
    {"--maclaurin", "", "K", TSection::Action,
     "the Maclaurin coefficients of function K: 0 Sin, 1 Si, 2 Sin(X)/X,\n"
     "3 Sh, 4 Cos, 5 Ch, 6 Exp, 7 ArcSin, 8 ArcTg",
     "--maclaurin 6", TForm::Function, Kind::Maclaurin},
    {"--load-session", "", "FILE", TSection::Action,
     "load a session (*.dtfs): the list, N, the interval, the method,\n"
     "the styles, the summation, the series and the table's source",
     "--load-session s.dtfs", TForm::File, Kind::LoadSession},
    {"--save-session", "", "FILE", TSection::Action, "save all of those as a session (\".dtfs\")",
     "--save-session s.dtfs", TForm::File, Kind::SaveSession},
    {"--help", "-h", "", TSection::Action, "this text", "", TForm::Help},
    {"--version", "-v", "", TSection::Action, "show the version", "", TForm::Version},
};

// --help: what comes before and after the options, and the sections between them.
constexpr std::string_view kHelpHead = R"(Usage: dtf-batch [SETTING | ACTION]...

Runs the Fourier approximation of the window program without a window. The command line
is read left to right: settings fill the window's inputs with texts, actions do what a
button or a menu item does. With no action, the program runs once and prints the log.
Numbers are read with the program's own rules and the decimal separator of the system's
regional settings (see --decimal-separator).
)";

// The raw string opens with a line break on purpose: the last option's line has already ended, so
// this one leaves a blank line before the closing text.
constexpr std::string_view kHelpTail = R"(
Files are written as the window writes them and replace an existing file without a
question, once the new one is complete. Their names follow the window's rules: ".txt" is
added to a log or export name and ".lbx" to a coefficient file name without that
extension; a graph name is cut at its first dot and gets ".jpg" (".png" for PNG). A CSV
name gets ".csv", and the harmonics go to the same name with "-harmonics" before ".csv".
A FILE of "-" is the standard output (the standard input for --load-coeffs); a name that
is an existing device or FIFO gets no extension, and --export-csv writes both tables
into it, the harmonics after the points.

Every message the window would show in a box goes to standard error as one line: its kind
("error: ", "information: ", "message: " for a plain message), then its text with each
line break written as " / "; the call then goes on as the window would after OK.
File names in the messages and in the exports are absolute, as the window's file dialog
gives them.

Exit status: 0 success; 1 when any message other than an information was shown (an
error or a plain message: something was refused or failed), or the output failed; 2 for
an invalid option or value (nothing is done then).

Examples:
  dtf-batch
  dtf-batch --maclaurin 6 -n 64 --xb 0 --xe 1 --run --export-lumenar exp.txt --print-log
  dtf-batch --coeffs "0;0;1" --run --save-graph i parabola.jpg
)";

struct THelpSection {
    TSection section;
    std::string_view title;
    // Counted from the start of the output line, as kHelpColumn is, not from the start of the help
    // text.
    size_t exampleColumn;
};

// MakeHelpText and BatchOptions both walk this array and pick the options of each section, so its
// order is the order of the listing. An option whose section had no entry here would still be
// parsed but would be listed in neither.
constexpr THelpSection kHelpSections[] = {
    {TSection::Setting, "Settings:", 58},
    {TSection::Action, "Actions:", 65},
};

constexpr size_t kHelpColumn = 24;  // where the help lines start

// Writes one option as a head (name and argument), its help lines indented to kHelpColumn, and the
// example at the end. The pieces are appended without going back, so each width has to be worked
// out before the padding is written.
void AppendHelp(std::string& out, const TBatchOption& option, size_t exampleColumn) {
    std::string head = "  ";
    head += option.name;
    if (!option.argument.empty()) {
        head += ' ';
        head += option.argument;
    }
    out += head;
    // A head of up to 23 characters leaves at least one blank before the help. "  --xb TEXT" has
    // 11 and gets 13 blanks; "  --coeff-style cn-pn|an-bn" has 27, so its help starts on the next
    // line.
    if (head.size() < kHelpColumn) {
        out.append(kHelpColumn - head.size(), ' ');
    } else {
        out += '\n';
        out.append(kHelpColumn, ' ');
    }
    std::string_view help = option.help;
    // The length of the last help line without its indentation. It ends as 0 when the help closes
    // with a line break, which is how the example is told to stand on a line of its own.
    size_t lastLine = 0;
    for (;;) {
        const size_t nl = help.find('\n');
        // Without a further line break nl is npos, and substr then takes the rest of the text.
        const std::string_view line = help.substr(0, nl);
        out += line;
        lastLine = line.size();
        // Leaves before a line break is written, so that the example can still follow on the same
        // line.
        if (nl == std::string_view::npos) break;
        out += '\n';
        out.append(kHelpColumn, ' ');
        // After a closing line break this leaves an empty view. The next pass then handles an
        // empty line, sets lastLine to 0 and ends the loop.
        help.remove_prefix(nl + 1);
    }
    if (!option.example.empty()) {
        // After an empty last line the output already stands at kHelpColumn, so the example starts
        // there without more blanks.
        if (lastLine > 0) {
            const size_t at = kHelpColumn + lastLine;
            // The comparison comes first because the subtraction is unsigned and would wrap. For
            // --xb the 21 characters of help end at column 45, so 13 blanks reach column 58; the
            // help of --source ends at column 80 and gets the three blanks.
            out.append(at < exampleColumn ? exampleColumn - at : 3, ' ');
        }
        out += "example: ";
        out += option.example;
    }
    out += '\n';
}

std::string MakeHelpText() {
    std::string out{kHelpHead};
    for (const auto& section : kHelpSections) {
        // The text before it ends with a line break, so this one makes a blank line above each
        // section title.
        out += '\n';
        out += section.title;
        out += '\n';
        for (const auto& option : kOptions)
            if (option.section == section.section) AppendHelp(out, option, section.exampleColumn);
    }
    out += kHelpTail;
    return out;
}

// Gives a pointer into the constant table, valid for the whole program, or null for an unknown
// option.
const TBatchOption* FindOption(std::string_view arg) {
    // The alias is compared only when it is not empty. Otherwise an empty argument would match the
    // first row without an alias instead of being reported as unknown.
    for (const auto& option : kOptions)
        if (arg == option.name || (!option.alias.empty() && arg == option.alias)) return &option;
    return nullptr;
}

// A choice among names separated by '|'; the position among them is the item index.
bool PickName(std::string_view value, std::string_view names, int& index) {
    // Counts the names passed so far. For "simpson" in "trapezoid|simpson" the first pass fails,
    // cuts the ten characters up to and including the bar and makes this 1; the second pass
    // matches and returns index 1. Without a match, index keeps its old value.
    int i = 0;
    for (;;) {
        const size_t bar = names.find('|');
        // The whole name must be equal, including its case. For the last name bar is npos, and
        // substr gives all that is left.
        if (value == names.substr(0, bar)) {
            index = i;
            return true;
        }
        if (bar == std::string_view::npos) return false;
        names.remove_prefix(bar + 1);
        ++i;
    }
}

// A whole number of digits only, capped beyond any M; false for anything else.
bool ReadWhole(std::string_view text, long long& value) {
    // Needed because the loop below would accept an empty text as 0. This is what refuses a range
    // with an end left out, such as "5..".
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // Capping at every digit, not once at the end, keeps the product within long long however
        // many digits follow. It also lets callers cast the result to int: "2147483648" becomes
        // 2147483647.
        value = std::min<long long>(value * 10 + (c - '0'), std::numeric_limits<int>::max());
    }
    return true;
}

// An argument as shown in a one-line error message: control characters as \xNN.
std::string Shown(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Where char is signed, the bytes of UTF-8 letters are negative. Without this cast they
        // would count as control characters below 0x20 and give negative indexes into kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            // The high half of the byte, then the low half: a tab, 0x09, becomes \x09.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

bool IsDecimalSeparator(const std::string& v) {
    // The size is in bytes, so an empty value and a character that UTF-8 writes in several bytes
    // are both refused here. Reading v[0] below depends on this check.
    if (v.size() != 1) return false;
    // Digits, signs and the letter E are left out below because they already have a meaning inside
    // a number, where a separator of the same character could not be told apart.
    const auto c = static_cast<unsigned char>(v[0]);
    // Printable ASCII only: a tab or a line break would split the export's fields and the
    // log's lines; ";" splits the --coeffs list.
    return c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'e' && c != 'E' &&
           c != ';';
}

// The arguments left to read, and the error of the option being read.
class TArgReader {
public:
    // Keeps references only: both the arguments and the error text must outlive the reader, and
    // the arguments must not change while it is in use.
    TArgReader(const std::vector<std::string>& args, std::string& error) : args_(args), error_(error) {}

    bool AtEnd() const { return next_ >= args_.size(); }
    // Takes the next argument as an option and remembers it for Fail. It does not check the end
    // itself, so the caller must have seen AtEnd() return false.
    const std::string& Option() {
        option_ = &args_[next_++];
        return *option_;
    }
    // The option's next argument.
    bool Value(std::string& v) {
        // The next argument is taken whatever it looks like, even with a leading dash. That is
        // what makes "--xb -1" work without quoting or an equals sign.
        if (AtEnd()) return Fail("needs a value");
        v = args_[next_++];
        return true;
    }
    bool FileName(std::string& v) {
        if (!Value(v)) return false;
        // Fail returns false, so an empty name both sets the error and makes this expression
        // false.
        return !v.empty() || Fail("needs a file name");
    }
    // "option OPT " + what.
    bool Fail(const std::string& what) {
        // Names the option as it was typed, so "--n" is reported as --n although --help shows -n.
        // RunBatch puts the program's name before the text.
        error_ = "option " + Shown(*option_) + " " + what;
        return false;
    }

private:
    const std::vector<std::string>& args_;
    std::string& error_;
    // The index of the first argument not yet taken, shared by Option and Value, so a value is not
    // read again as an option.
    size_t next_ = 0;
    // Points into args_. It is null until Option has been called, and Fail reads through it, so
    // Option has to come first.
    const std::string* option_ = nullptr;
};

// Reads the values of one option according to its form. Forms that leave the switch with break add
// a step at the end; forms that concern the whole call store their value in out and return at
// once. A false return means that the reader has already set the error.
bool ReadOption(const TBatchOption& option, TArgReader& in, TBatchCommandLine& out) {
    TBatchStep step{option.kind};
    step.action = option.section == TSection::Action;
    switch (option.form) {
    // No step is added and parsing goes on, so an invalid option after --help still makes the call
    // fail.
    case TForm::Help: out.help = true; return true;
    case TForm::Version: out.version = true; return true;
    case TForm::Text:
        // The text is not judged here. "-n 12a" parses, and the number is read only when a run
        // needs it, in Calculate, which then names the option and its text.
        if (!in.Value(step.text)) return false;
        break;
    case TForm::List:
        if (!in.Value(step.text)) return false;
        // An empty argument gives an empty list, not an error; Calculate refuses it later if the
        // coefficient list is the source of the run.
        step.list = SplitCoefficientTexts(step.text);
        break;
    case TForm::Choice:
        if (!in.Value(step.text)) return false;
        if (!PickName(step.text, option.choices, step.index))
            return in.Fail("takes " + std::string(option.choices) + ", not '" + Shown(step.text) + "'");
        break;
    case TForm::Action: break;
    case TForm::File:
        if (!in.FileName(step.text)) return false;
        break;
    case TForm::Graph: {
        // A variable of its own, because step.text has to hold the file name that follows the
        // letter.
        std::string which;
        if (!in.Value(which)) return false;
        if (which != "p" && which != "i" && which != "d" && which != "s" && which != "c")
            return in.Fail("takes p|i|d|s|c and a file name, not '" + Shown(which) + "'");
        // The check above lets only one-letter texts through, so the first character is the whole
        // value.
        step.graph = which[0];
        if (!in.FileName(step.text)) return false;
        break;
    }
    case TForm::Harmonics: {
        if (!in.Value(step.text)) return false;
        if (step.text == "all") {
            // 0 can stand for all harmonics because a typed number below 1 is refused further
            // down.
            step.index = 0;
            break;
        }
        long long K = 0;
        // Starts false for an empty text, which the loop would otherwise let pass without looking
        // at a character.
        bool digits = !step.text.empty();
        for (char c : step.text) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            K = std::min<long long>(K * 10 + (c - '0'), std::numeric_limits<int>::max());  // beyond any M
        }
        // "0" consists of digits but is refused by K < 1, since an index of 0 would mean all.
        // Leading zeros do no harm: "007" gives 7.
        if (!digits || K < 1)
            return in.Fail("takes all or a whole number of at least 1, not '" + Shown(step.text) + "'");
        // The cap in the loop keeps K within int, so the cast loses nothing.
        step.index = static_cast<int>(K);
        break;
    }
    case TForm::Frames: {
        if (!in.Value(step.text)) return false;
        // DoStep passes both numbers on, and --save-animation takes the grid when the last one is
        // not above 0. An earlier range is therefore undone by a later "grid".
        if (step.text == "grid") break;  // index and last 0
        // The first pair of dots splits the text: "1..50" gives 1 and 50. In "1...5" the second
        // part is ".5", which ReadWhole refuses.
        const size_t dots = step.text.find("..");
        long long first = 0, last = 0;
        // The missing ".." must be tested first: npos + 2 would wrap around to a small position.
        // Once the dots are found, dots + 2 is at most the length of the text, so substr cannot
        // throw.
        if (dots == std::string::npos || !ReadWhole(std::string_view(step.text).substr(0, dots), first) ||
            !ReadWhole(std::string_view(step.text).substr(dots + 2), last) || first < 1 || last < first)
            return in.Fail("takes K1..K2 (whole numbers, 1 <= K1 <= K2) or grid, not '" + Shown(step.text) + "'");
        // Limits how many frames there are, not how large K is: 1..1000 and 101..1100 pass,
        // 1..1001 does not. Both ends are capped to int and held as long long, so the + 1 cannot
        // overflow.
        if (last - first + 1 > kMaxFrames)
            return in.Fail("takes at most " + std::to_string(kMaxFrames) + " frames, not '" + Shown(step.text) + "'");
        step.index = static_cast<int>(first);
        step.last = static_cast<int>(last);
        break;
    }
    case TForm::Function:
        if (!in.Value(step.text)) return false;
        // The length is tested before the character is read, so an empty text is refused without
        // an access, and so is "08".
        if (step.text.size() != 1 || step.text[0] < '0' || step.text[0] > '8')
            return in.Fail("takes a function number 0 to 8, not '" + Shown(step.text) + "'");
        step.index = step.text[0] - '0';
        break;
    case TForm::Separator: {
        // Read into a local first, so that out changes only after the check.
        std::string v;
        if (!in.Value(v)) return false;
        if (!IsDecimalSeparator(v))
            return in.Fail("takes one printable character that is not a digit, sign, E, ';' or blank");
        // A checked separator is a printable character and so not 0, which leaves 0 free to mean
        // that none was given. If the option is repeated, the last one counts.
        out.decimalSeparator = v[0];
        return true;
    }
    case TForm::DateText:
        if (!in.Value(out.dateText)) return false;
        // A flag of its own, because an empty text is accepted too and must differ from the option
        // not being given.
        out.hasDateText = true;
        return true;
    case TForm::Language: {
        std::string v;
        if (!in.Value(v)) return false;
        // Checked here in full, so RunBatch gets "ru", "en" or the empty text that stands for the
        // environment's language.
        if (v != "ru" && v != "en") return in.Fail("takes ru|en, not '" + Shown(v) + "'");
        out.language = v;
        return true;
    }
    }
    // Steps are kept in the order of the command line, and RunBatch carries them out in that
    // order, so a setting affects only the actions after it.
    out.steps.push_back(std::move(step));
    return true;
}

}  // namespace

std::vector<std::string> SplitCoefficientTexts(const std::string& text) {
    std::vector<std::string> list;
    // Without this, the loop would turn an empty argument into a list of one empty text.
    if (text.empty()) return list;
    size_t start = 0;
    for (;;) {
        // For "1;2;-3" the separators are found at 1 and 3 and then not at all, giving "1", "2"
        // and "-3". After a closing ';' start equals the length, find gives npos and an empty last
        // text is added, so "1;" makes two texts.
        const size_t semi = text.find(';', start);
        list.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return list;
}

bool ParseBatchCommandLine(const std::vector<std::string>& args, TBatchCommandLine& out, std::string& error) {
    // Clears whatever the caller's object held. After a failure it may hold the steps read before
    // the bad option, so it should be used only when the result is true.
    out = TBatchCommandLine{};
    TArgReader in(args, error);
    while (!in.AtEnd()) {
        const std::string& arg = in.Option();
        const TBatchOption* option = FindOption(arg);
        // An argument that stands where an option is expected also ends up here, such as a file
        // name without its action before it.
        if (!option) {
            error = "unknown option '" + Shown(arg) + "'";
            return false;
        }
        // The error text has been set by the reader, so nothing is added to it here.
        if (!ReadOption(*option, in, out)) return false;
    }
    return true;
}

// The names and examples are views of the table's string literals, so they stay valid after the
// returned vector is gone. Aliases are not passed on.
std::vector<TBatchOptionInfo> BatchOptions() {
    std::vector<TBatchOptionInfo> options;
    for (const auto& section : kHelpSections)
        for (const auto& option : kOptions)
            if (option.section == section.section)
                options.push_back({option.name, option.example, option.section == TSection::Action});
    return options;
}

// The three pieces are joined by the compiler, so DTF_VERSION has to be a string literal.
const char* BatchVersionText() { return "dtf-batch " DTF_VERSION "\n"; }

const char* BatchHelpText() {
    // Built once, at the first call. Being static, it keeps the returned pointer valid for later
    // callers.
    static const std::string text = MakeHelpText();
    return text.c_str();
}
