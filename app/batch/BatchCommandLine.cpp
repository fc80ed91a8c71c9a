#include "app/batch/BatchCommandLine.h"

#include <array>
#include <string_view>

namespace {

using Kind = TBatchStep::Kind;

// A choice among named values; the position in names is the item index.
bool PickName(std::string_view value, std::initializer_list<std::string_view> names, int& index) {
    int i = 0;
    for (auto name : names) {
        if (value == name) {
            index = i;
            return true;
        }
        ++i;
    }
    return false;
}

// An argument as shown in a one-line error message: control characters as \xNN.
std::string Shown(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> SplitCoefficientTexts(const std::string& text) {
    std::vector<std::string> list;
    if (text.empty()) return list;
    size_t start = 0;
    for (;;) {
        const size_t semi = text.find(';', start);
        list.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return list;
}

bool ParseBatchCommandLine(const std::vector<std::string>& args, TBatchCommandLine& out, std::string& error) {
    out = TBatchCommandLine{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + Shown(opt) + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        auto choice = [&](Kind kind, std::initializer_list<std::string_view> names) {
            std::string v;
            if (!value(v)) return false;
            TBatchStep step{kind, v};
            if (!PickName(v, names, step.index)) {
                std::string list;
                for (auto n : names) {
                    if (!list.empty()) list += '|';
                    list += n;
                }
                error = "option " + Shown(opt) + " takes " + list + ", not '" + Shown(v) + "'";
                return false;
            }
            out.steps.push_back(step);
            return true;
        };
        auto text = [&](Kind kind) {
            TBatchStep step{kind, ""};
            if (!value(step.text)) return false;
            out.steps.push_back(step);
            return true;
        };
        auto fileAction = [&](Kind kind) {
            TBatchStep step{kind, ""};
            if (!value(step.text)) return false;
            if (step.text.empty()) {
                error = "option " + Shown(opt) + " needs a file name";
                return false;
            }
            out.steps.push_back(step);
            return true;
        };
        bool ok = true;
        if (opt == "--help" || opt == "-h") {
            out.help = true;
        } else if (opt == "--coeffs") {
            TBatchStep step{Kind::Coeffs, ""};
            ok = value(step.text);
            if (ok) {
                step.list = SplitCoefficientTexts(step.text);
                out.steps.push_back(step);
            }
        } else if (opt == "-n" || opt == "--n") {
            ok = text(Kind::N);
        } else if (opt == "--xb") {
            ok = text(Kind::Xb);
        } else if (opt == "--xe") {
            ok = text(Kind::Xe);
        } else if (opt == "--method") {
            ok = choice(Kind::Method, {"trapezoid", "simpson"});
        } else if (opt == "--degrees") {
            ok = choice(Kind::Degrees, {"off", "on"});
        } else if (opt == "--coeff-style") {
            ok = choice(Kind::CoeffStyle, {"cn-pn", "an-bn"});
        } else if (opt == "--report") {
            ok = choice(Kind::Report, {"sums", "errors"});
        } else if (opt == "--run") {
            out.steps.push_back({Kind::Run, ""});
        } else if (opt == "--print-log") {
            out.steps.push_back({Kind::PrintLog, ""});
        } else if (opt == "--clear-log") {
            out.steps.push_back({Kind::ClearLog, ""});
        } else if (opt == "--save-log") {
            ok = fileAction(Kind::SaveLog);
        } else if (opt == "--export-lumenar") {
            ok = fileAction(Kind::ExportLumenar);
        } else if (opt == "--export-vexilor") {
            ok = fileAction(Kind::ExportVexilor);
        } else if (opt == "--load-coeffs") {
            ok = fileAction(Kind::LoadCoeffs);
        } else if (opt == "--save-coeffs") {
            ok = fileAction(Kind::SaveCoeffs);
        } else if (opt == "--save-graph") {
            std::string which;
            ok = value(which);
            if (ok && which != "p" && which != "i" && which != "d") {
                error = "option --save-graph takes p|i|d and a file name, not '" + Shown(which) + "'";
                ok = false;
            }
            if (ok) {
                TBatchStep step{Kind::SaveGraph, ""};
                step.graph = which[0];
                ok = value(step.text);
                if (ok && step.text.empty()) {
                    error = "option --save-graph needs a file name";
                    ok = false;
                }
                if (ok) out.steps.push_back(step);
            }
        } else if (opt == "--maclaurin") {
            std::string v;
            ok = value(v);
            if (ok) {
                if (v.size() != 1 || v[0] < '0' || v[0] > '8') {
                    error = "option --maclaurin takes a function number 0 to 8, not '" + Shown(v) + "'";
                    ok = false;
                } else {
                    TBatchStep step{Kind::Maclaurin, v};
                    step.index = v[0] - '0';
                    out.steps.push_back(step);
                }
            }
        } else if (opt == "--decimal-separator") {
            std::string v;
            ok = value(v);
            if (ok && (v.size() != 1 || static_cast<unsigned char>(v[0]) >= 0x80 ||
                       (v[0] >= '0' && v[0] <= '9') || v[0] == ' ' || v[0] == '+' || v[0] == '-' ||
                       v[0] == 'e' || v[0] == 'E')) {
                error = "option --decimal-separator takes one character that is not a digit, sign, E or blank";
                ok = false;
            }
            if (ok) out.decimalSeparator = v[0];
        } else if (opt == "--date-text") {
            ok = value(out.dateText);
            out.hasDateText = ok;
        } else {
            error = "unknown option '" + Shown(opt) + "'";
            ok = false;
        }
        if (!ok) {
            if (error.empty()) error = "bad option " + Shown(opt);
            return false;
        }
    }
    return true;
}

const char* BatchHelpText() {
    return R"(Usage: dtf-batch [SETTING | ACTION]...

Runs the Fourier approximation of the window program without a window. The command line
is read left to right: settings fill the window's inputs with texts, actions do what a
button or a menu item does. With no action, the program runs once and prints the log.
Numbers are read with the program's own rules and the decimal separator of the system's
regional settings (see --decimal-separator).

Settings:
  --coeffs TEXTS        the coefficient list, texts separated by ';' (C0;C1;C2...)
                        example: --coeffs "0,8;1,2;-3"
  -n TEXT               the number of points N            example: -n 128
  --xb TEXT             the interval start Xb             example: --xb -1
  --xe TEXT             the interval end Xe               example: --xe "3,5"
  --method trapezoid|simpson
                        the quadrature                    example: --method simpson
  --degrees on|off      phase in degrees                  example: --degrees on
  --coeff-style cn-pn|an-bn
                        the harmonics table's columns     example: --coeff-style an-bn
  --report sums|errors  the report after the harmonics    example: --report sums
  --decimal-separator C the decimal separator for the whole call
                        example: --decimal-separator .
  --date-text TEXT      the date-time line of the exports for the whole call, for
                        reproducible files
                        example: --date-text "30.12.2026 12:00:00"

Actions:
  --run                 the approximation run (the DTF button)   example: --run
  --print-log           print the log to standard output (UTF-8) example: --print-log
  --clear-log           empty the log                            example: --clear-log
  --save-log FILE       save the log (Windows-1251, CR LF)       example: --save-log log.txt
  --export-lumenar FILE export the harmonics, Lumenar format     example: --export-lumenar s.txt
  --export-vexilor FILE export the harmonics, Vexilor format     example: --export-vexilor v.txt
  --save-graph p|i|d FILE
                        save a graph as JPEG: p polynomial, i approximation, d error
                        example: --save-graph i dtf.jpg
  --load-coeffs FILE    load a coefficient file (*.lbx)          example: --load-coeffs c.lbx
  --save-coeffs FILE    save the coefficient list (*.lbx)        example: --save-coeffs c.lbx
  --maclaurin K         the Maclaurin coefficients of function K: 0 Sin, 1 Si, 2 Sin(X)/X,
                        3 Sh, 4 Cos, 5 Ch, 6 Exp, 7 ArcSin, 8 ArcTg   example: --maclaurin 6
  --help                this text

Files are written as the window writes them and replace an existing file without a
question, once the new one is complete. Their names follow the window's rules: ".txt" is
added to a log or export name and ".lbx" to a coefficient file name without that
extension; a graph name is cut at its first dot and gets ".jpg".

Every message the window would show in a box goes to standard error as one line: its kind
("error: ", "information: ", "message: " for a plain message), then its text with each
line break written as " / "; the call then goes on as the window would after OK.
Exit status: 0 success, 1 when an error message was shown or the output failed, 2 for an
invalid option or value (nothing is done then).

Examples:
  dtf-batch
  dtf-batch --maclaurin 6 -n 64 --xb 0 --xe 1 --run --export-lumenar exp.txt --print-log
  dtf-batch --coeffs "0;0;1" --run --save-graph i parabola.jpg
)";
}
