// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of dtf-approx: --help and --version print and end with 0 (without a
// display), a bad option or argument prints what is wrong and the usage and ends with 2,
// one coefficient file is taken by the rule of the window's drops.

#include <gtest/gtest.h>

#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

#include "app/DesktopFiles.h"
#include "testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using TKind = TStartRequest::TKind;

// Opens the help and stands inside every refusal, so a change of this line shows in both sets of
// expected texts.
const std::string kUsage = "Usage: dtf-approx [OPTION]... [FILE.lbx]\n";
// The raw string starts with a line break, which gives the blank line after the usage line. The
// whole text is compared byte for byte, both with the parsed answer and with the program's output.
const std::string kHelp = kUsage + R"(
Opens the window of the Fourier series approximation of a tabulated polynomial. With
FILE.lbx, a coefficient file (a name that ends in .lbx, in any letter case), the window
starts with that file loaded, as if it had been chosen in the load dialog. A file of
another name is refused, here as when it is dropped on the window.

Options:
  -h, --help     show this text and exit
  -v, --version  show the version and exit
  --language ru|en
                 the language of the window and its texts (the default: the
                 environment's, LANGUAGE or LC_MESSAGES; Russian unless English)
  --             every argument after it is a file name, even one that starts with "-"

The toolkit's own options (-platform NAME, -style NAME, -reverse, ...) are taken too.

Exit status: 0 when the window is closed; 2 for an invalid option or argument (the
window does not open then).
)";
// The macro has to be a quoted string literal, since it is joined to its neighbours at compile
// time.
const std::string kVersion = "dtf-approx " DTF_PROJECT_VERSION "\n";

// The complete error text: the reason, the usage line and the hint, each ending its own line.
std::string Refusal(const std::string& what) { return "dtf-approx: " + what + "\n" + kUsage + "Try 'dtf-approx --help'.\n"; }

// Resolves against the test's current folder without needing the file to exist; a name that is
// already absolute keeps its folder.
std::string Absolute(const std::string& name) { return fs::absolute(name).string(); }

// Puts the program's name first, as in a real argument list, so the parser has to skip it.
QStringList Arguments(const std::vector<std::string>& args) {
    QStringList list{QStringLiteral("dtf-approx")};
    for (const std::string& a : args) list << QString::fromStdString(a);
    return list;
}

TEST(StartArgumentsTest, EachCommandLineGetsItsAnswer) {
    struct TCase {
        std::vector<std::string> args;
        TKind kind;
        std::string file;
        std::string text;
        // True just for the rows refused over an unknown option: it may belong to the toolkit, so
        // that refusal is not yet final.
        bool toolkitMayTakeIt;
    };
    // The rows also fix the precedence. Help and version win over a wrong name, an unknown option
    // or too many files, wherever they stand. After "--" even "--help" is a file name and is
    // refused for its ending. With three files the message counts all of them but names two.
    const TCase cases[] = {
        {{}, TKind::Window, "", "", false},
        {{"c.lbx"}, TKind::Window, Absolute("c.lbx"), "", false},
        {{"/a b/D.LBX"}, TKind::Window, "/a b/D.LBX", "", false},
        {{"--", "-c.lbx"}, TKind::Window, Absolute("-c.lbx"), "", false},
        {{"--help"}, TKind::Help, "", kHelp, false},
        {{"-h"}, TKind::Help, "", kHelp, false},
        {{"-help"}, TKind::Help, "", kHelp, false},
        {{"notes.txt", "--bogus", "--help"}, TKind::Help, "", kHelp, false},
        {{"--version"}, TKind::Version, "", kVersion, false},
        {{"a.lbx", "b.lbx", "-v"}, TKind::Version, "", kVersion, false},
        {{"--bogus"}, TKind::Refused, "", Refusal("unknown option '--bogus'"), true},
        {{"c.lbx", "-bogus=2"}, TKind::Refused, "", Refusal("unknown option '-bogus=2'"), true},
        {{"a.lbx", "b.lbx"}, TKind::Refused, "", Refusal("one coefficient file at most, not 2 ('a.lbx', 'b.lbx')"), false},
        {{"a.lbx", "b.lbx", "c.lbx"},
         TKind::Refused,
         "",
         Refusal("one coefficient file at most, not 3 ('a.lbx', 'b.lbx', ...)"),
         false},
        {{"notes.txt"}, TKind::Refused, "", Refusal("'notes.txt' is no coefficient file (its name must end in .lbx)"), false},
        {{"c.lbx.txt"}, TKind::Refused, "", Refusal("'c.lbx.txt' is no coefficient file (its name must end in .lbx)"), false},
        {{""}, TKind::Refused, "", Refusal("'' is no coefficient file (its name must end in .lbx)"), false},
        {{"--", "--help"}, TKind::Refused, "", Refusal("'--help' is no coefficient file (its name must end in .lbx)"), false},
    };
    for (const TCase& c : cases) {
        // The brackets make an empty argument visible: {""} is traced as "dtf-approx []", no
        // arguments as "dtf-approx".
        std::string shown;
        for (const std::string& a : c.args) shown += " [" + a + "]";
        SCOPED_TRACE("dtf-approx" + shown);
        const TStartRequest r = ReadStartArguments(Arguments(c.args));
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.toolkitMayTakeIt, c.toolkitMayTakeIt);
    }
}

// A name that the command line takes is one whose drop is taken, and no other.
TEST(StartArgumentsTest, TheCommandLineAndTheDropTakeTheSameFiles) {
    TTempDir dir;
    // No expected answer is listed, because the test demands agreement between the three checks.
    // The names probe the edges: other letter case, nothing before the dot, something after the
    // ending, no dot at all.
    for (const char* name : {"c.lbx", "c.LBX", "c.Lbx", ".lbx", "c.txt", "c.lbx.txt", "c.lbx~", "c", "clbx"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        WriteAllBytes(path, "1\r\n");
        QMimeData drop;
        // A local file URL is the form in which Qt hands over a file dropped from a file manager.
        drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        const bool dropTaken = !DroppedCoefficientFile(&drop).empty();
        const TStartRequest r = ReadStartArguments(Arguments({path}));
        EXPECT_EQ(r.kind == TKind::Window, dropTaken);
        EXPECT_EQ(r.file, dropTaken ? path : "");
        // This check gets the bare name and the other two the full path, so the folder must not
        // influence the answer.
        EXPECT_EQ(IsCoefficientFileName(QString::fromLatin1(name)), dropTaken);
    }
}

// The built program: the answers that need no display come without one; the others once
// the toolkit has started (here on the offscreen platform). The window never opens.
TEST(StartArgumentsTest, TheProgramPrintsAndEndsWithItsStatus) {
    TTempDir runtime;  // the toolkit's runtime folder, so that it has nothing to say
    // Qt warns on the error stream when the runtime folder is open to others, and that would break
    // the exact comparison of that stream.
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    struct TCase {
        std::vector<std::string> args;
        bool display;  // on the offscreen platform, or with no platform that could start
        int status;
        std::string out, err;
    };
    // An unknown option needs the display, as the toolkit must first take out its own options. In
    // the last row it removes "-platform offscreen" and leaves "notes.txt" to be refused.
    const TCase cases[] = {
        {{"--help"}, false, 0, kHelp, ""},
        {{"-v"}, false, 0, kVersion, ""},
        {{"notes.txt"}, false, 2, "", Refusal("'notes.txt' is no coefficient file (its name must end in .lbx)")},
        {{"a.lbx", "b.lbx"}, false, 2, "", Refusal("one coefficient file at most, not 2 ('a.lbx', 'b.lbx')")},
        {{"--bogus"}, true, 2, "", Refusal("unknown option '--bogus'")},
        {{"-platform", "offscreen", "notes.txt"}, true, 2, "",
         Refusal("'notes.txt' is no coefficient file (its name must end in .lbx)")},
    };
    for (const TCase& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " " + a;
        SCOPED_TRACE("dtf-approx" + shown);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Whatever display or platform the test itself runs with must not reach the program, or
        // the rows without a display would prove nothing.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
        if (c.display) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.Path().string()));
        QProcess program;
        program.setProcessEnvironment(env);
        QStringList args = Arguments(c.args);
        // QProcess supplies the program's name itself; left in the list, "dtf-approx" would arrive
        // as a file name and be refused.
        args.removeFirst();
        program.start(QStringLiteral(DTF_APPROX_EXE), args);
        // Also fails when the program cannot be started. Leaving the test here destroys the
        // QProcess, which kills a program still running.
        ASSERT_TRUE(program.waitForFinished(60000)) << "dtf-approx did not end within a minute";
        // The exit code below means something only after a normal exit, not after a crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status);
        // Both streams are compared whole, so a stray toolkit message, or an answer sent to the
        // wrong stream, fails the row.
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), c.out);
        EXPECT_EQ(program.readAllStandardError().toStdString(), c.err);
    }
}

}  // namespace
