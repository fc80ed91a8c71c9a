// SPDX-License-Identifier: GPL-3.0-or-later
// dtf-batch under faults and on extreme inputs, run as a process: saving the log, the
// coefficients, an export and a graph into a folder without write permission (the call runs
// as "nobody" through setpriv, since root ignores permissions: a copy of dtf-batch in the
// test's folder, which that user can reach wherever the build is), onto a name that is a
// folder, and with the file size limited to one block (ulimit -f 1, so the write fails
// midway). Each prints its failure message as one "error: " line and ends with status 1,
// and a file already there keeps its old bytes. (The old file in the read-only folder is
// read-only too: one's own writable file there is written in place, and that call succeeds.) Then point counts, coefficients and
// coefficient sources at the edges of the range, and a memory limit: a message or a table,
// never a crash.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/TextFile.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/GraphTexts.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/expected/PlatformTexts.h"
#include "testing/expected/PolyTexts.h"
#include "testing/FileFaults.h"
#include "testing/OtherUser.h"
#include "testing/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using TArgs = std::vector<std::string>;

const std::string kOldBytes = "old bytes\r\n";
const char* const kSetpriv = "/usr/bin/setpriv";
const char* const kPrlimit = "/usr/bin/prlimit";

struct TResult {
    int status = -1;  // the exit status, or -1 when the process did not end normally
    std::string out;
    std::string err;
};

// Runs the command (argv[0] a path) with LC_ALL=C, so that the system's error texts are
// the ones this test knows; standard output and error go to files in folder. Ends it after
// a minute.
// Where standard output goes: a file of the test, a pipe whose reader has gone (as after
// head -1), or /dev/full (every write fails with ENOSPC).
enum class TOutput { File, ClosedPipe, FullDevice };
TResult Spawn(const TArgs& command, const fs::path& folder, TOutput output = TOutput::File) {
    const bool closedOutput = output == TOutput::ClosedPipe;
    const std::string outPath = (folder / "stdout").string();
    const std::string errPath = (folder / "stderr").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    int pipeEnds[2] = {-1, -1};
    if (closedOutput) {
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
            return {};
        }
        ::close(pipeEnds[0]);
        posix_spawn_file_actions_adddup2(&files, pipeEnds[1], 1);
    } else if (output == TOutput::FullDevice) {
        posix_spawn_file_actions_addopen(&files, 1, "/dev/full", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "LANGUAGE=", 9) != 0) env.emplace_back(*e);
    env.emplace_back("LC_ALL=C");
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    TArgs args = command;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    TResult r;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (closedOutput) ::close(pipeEnds[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << command[0] << ": " << std::strerror(spawned);
        return r;
    }
    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "dtf-batch did not end within a minute";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    else
        ADD_FAILURE() << "dtf-batch ended by signal " << WTERMSIG(wstatus);
    if (output == TOutput::File) r.out = ReadAllBytes(outPath);
    r.err = ReadAllBytes(errPath);
    return r;
}

// program: how dtf-batch is started (its path, after an env setting when needed).
TArgs BatchCommand(const TArgs& args, const TArgs& program = {DTF_BATCH_EXE}) {
    TArgs command = program;
    command.insert(command.end(), {"--decimal-separator", ","});
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// How dtf-batch runs as a user whom permissions and process limits bind: as "nobody" when
// the test runs as root, else as the test's own user.
struct TUnprivileged {
    TArgs changeUser;              // setpriv and its options, or nothing
    TArgs program{DTF_BATCH_EXE};  // a copy that the user can start
};

// The command line that runs dtf-batch under the fault.
TArgs UnderFault(TFault fault, const TArgs& args, const TUnprivileged& user) {
    const TArgs batch = BatchCommand(args, fault == TFault::ReadOnlyFolder ? user.program : TArgs{DTF_BATCH_EXE});
    TArgs command;
    switch (fault) {
    case TFault::ReadOnlyFolder: command = user.changeUser; break;
    case TFault::NameIsFolder: break;
    case TFault::SizeLimit:
        // In sh the limit counts blocks of 512 bytes.
        command = {"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\" \"$@\""};
        break;
    }
    command.insert(command.end(), batch.begin(), batch.end());
    return command;
}

std::map<std::string, std::string> Listing(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        entries[fs::relative(e.path(), folder).string()] = e.is_directory() ? "<dir>" : ReadAllBytes(e.path().string());
    return entries;
}

const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const fs::perms kReadAndTraverse = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

class BatchFaultTest : public ::testing::Test {
protected:
    void SetUp() override { fs::permissions(dir.Path(), kReadAndTraverse | fs::perms::owner_write); }

    // Makes `user`: as root, setpriv to "nobody" and a copy of dtf-batch (with what it loads
    // from folders closed to that user) in the test's folder. False, with the reason in
    // skipReason, when that cannot be done here.
    bool PrepareUnprivileged() {
        if (!RunsAsRoot()) return true;
        if (::access(kSetpriv, X_OK) != 0) {
            skipReason = "no setpriv to leave root";
            return false;
        }
        const fs::path folder = dir.Path() / "program";
        fs::create_directory(folder);
        fs::permissions(folder, kReadAndTraverse | fs::perms::owner_write);
        std::string libraries;
        const std::string copy = ProgramCopyForNobody(DTF_BATCH_EXE, folder, &libraries, &skipReason);
        if (copy.empty()) return false;
        user.changeUser = {kSetpriv, "--reuid=" + std::to_string(kNobodyUid), "--regid=" + std::to_string(kNobodyGid),
                           "--clear-groups"};
        user.program = {copy};
        if (!libraries.empty()) user.program = {"/usr/bin/env", "LD_LIBRARY_PATH=" + libraries, copy};
        return true;
    }

    TTempDir dir;
    TUnprivileged user;
    std::string skipReason;
};

// One save of dtf-batch, its content larger than one block, and the message of its failure.
struct TSaveCase {
    const char* what;
    TArgs before;         // what the save needs first
    TArgs save;           // the action; its file is appended
    std::string written;  // its file
    std::string (*message)(const std::string& path, TFault fault, const std::string& tail);
};

std::vector<TSaveCase> SaveCases() {
    std::string manyCoeffs = "1";
    for (int i = 0; i < 100; ++i) manyCoeffs += ";-1,25E-7";  // a file of 1 kB
    return {
        {"log",
         {"--run"},
         {"--save-log"},
         "report.txt",
         [](const std::string& p, TFault, const std::string& tail) {
             return "error: " + expected::OneLine(expected::kLogSaveError) + p + tail;
         }},
        {"coefficients",
         {"--coeffs", manyCoeffs},
         {"--save-coeffs"},
         "coeffs.lbx",
         [](const std::string& p, TFault, const std::string& tail) {
             return "error: " + expected::OneLine(expected::kCoeffSaveError) + p + tail;
         }},
        {"Lumenar export",
         {"--run"},
         {"--export-lumenar"},
         "spectrum.txt",
         [](const std::string& p, TFault, const std::string&) {
             return "error: " + expected::OneLine(expected::kSpectrumSaveError) + p;
         }},
        {"graph of the approximation",
         {"--run"},
         {"--save-graph", "i"},
         "dtf.jpg",
         [](const std::string& p, TFault f, const std::string&) { return "error: " + p + " / " + SystemText(f); }},
    };
}

TEST_F(BatchFaultTest, EverySaveReportsItsFailureAndKeepsTheOldFile) {
    if (!PrepareUnprivileged()) GTEST_SKIP() << skipReason;
    const std::string saveFailedTail = " / " + expected::OneLine(expected::kSaveFailureHint);
    const TFault faults[] = {TFault::ReadOnlyFolder, TFault::NameIsFolder, TFault::SizeLimit};
    int number = 0;
    for (const TSaveCase& c : SaveCases())
        for (TFault fault : faults) {
            SCOPED_TRACE(std::string(c.what) + ", " + FaultName(fault));
            const fs::path folder = dir.Path() / ("case" + std::to_string(++number));
            const fs::path target = folder / c.written;
            fs::create_directory(folder);
            if (fault == TFault::NameIsFolder) {
                fs::create_directory(target);
                WriteAllBytes((target / "inside").string(), kOldBytes);
            } else {
                WriteAllBytes(target.string(), kOldBytes);
            }
            if (fault == TFault::ReadOnlyFolder) {
                // A file that the saving user may not write either (as root the call runs as
                // "nobody"; one's own file is read-only): no replacement, no write in place.
                fs::permissions(target, kReadOnly);
                fs::permissions(folder, kReadAndTraverse);
            }
            const auto before = Listing(folder);

            TArgs args = c.before;
            args.insert(args.end(), c.save.begin(), c.save.end());
            args.push_back(target.string());
            const TResult r = Spawn(UnderFault(fault, args, user), dir.Path());
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, c.message(target.string(), fault, saveFailedTail) + "\n");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(Listing(folder), before);
        }
}

// In a folder without write permission, a file that the calling user may write (their own)
// is written in place: no new file can be made there, but the call succeeds with the bytes
// that the same call writes into a folder open to it, and nothing else appears beside it.
TEST_F(BatchFaultTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    if (!PrepareUnprivileged()) GTEST_SKIP() << skipReason;
    const TArgs sameDate = {"--date-text", "30.12.2026 12:00:00"};
    int number = 0;
    for (const TSaveCase& c : SaveCases()) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir.Path() / ("own" + std::to_string(++number));
        const fs::path target = folder / c.written;
        fs::create_directory(folder);
        TArgs args = sameDate;
        args.insert(args.end(), c.before.begin(), c.before.end());
        args.insert(args.end(), c.save.begin(), c.save.end());
        args.push_back(target.string());
        // The bytes this call writes, while the folder is still open.
        TResult r = Spawn(BatchCommand(args), dir.Path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string bytes = ReadAllBytes(target.string());
        ASSERT_GT(bytes.size(), 512u);

        // The calling user's own file (as root: "nobody"'s), in a folder closed to them.
        WriteAllBytes(target.string(), kOldBytes);
        if (RunsAsRoot()) {
            ASSERT_EQ(::chown(target.c_str(), kNobodyUid, kNobodyGid), 0);
        }
        fs::permissions(folder, kReadAndTraverse);
        struct stat before {};
        ASSERT_EQ(::stat(target.c_str(), &before), 0);

        TArgs command = user.changeUser;
        const TArgs batch = BatchCommand(args, user.program);
        command.insert(command.end(), batch.begin(), batch.end());
        r = Spawn(command, dir.Path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Listing(folder), (std::map<std::string, std::string>{{c.written, bytes}}));
        // The same file, written in place: its inode and owner are those it had.
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    }
}

// Without the faults the same calls write their files, bigger than the limit above.
TEST_F(BatchFaultTest, TheSameSavesSucceedWithoutTheFault) {
    const fs::path folder = dir.Path() / "fine";
    fs::create_directory(folder);
    const TResult r =
        Spawn(BatchCommand({"--run", "--save-log", (folder / "report.txt").string(), "--export-lumenar",
                            (folder / "spectrum.txt").string(), "--save-graph", "i", (folder / "dtf.jpg").string()}),
              dir.Path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* name : {"report.txt", "spectrum.txt", "dtf.jpg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::is_regular_file(folder / name));
        EXPECT_GT(fs::file_size(folder / name), 512u);
    }
}

// ---- Extreme inputs ----------------------------------------------------------------------

TEST_F(BatchFaultTest, ExtremeInputsGiveAMessageOrATable) {
    const std::string fifo = dir.File("fifo.lbx");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string zeros = dir.File("zeros.lbx");
    WriteAllBytes(zeros, std::string("1,5\0junk\r\n2\r\n", 13));
    // One argument holds at most 128 kB: the long list comes from a file.
    const std::string hundredThousand = dir.File("long.lbx");
    {
        std::string bytes;
        for (int i = 0; i < 100000; ++i) bytes += "1\r\n";
        WriteAllBytes(hundredThousand, bytes);
    }
    const std::string kNoArray = "message: " + expected::kGraphNoArray + "\n";
    struct TCase {
        const char* what;
        TArgs args;
        int status;
        std::string err;
        std::vector<std::string> outLines;  // lines that standard output holds, in order
    };
    const TCase cases[] = {
        {"N 1E12",
         {"-n", "1E12", "--run"},
         1,
         "error: " + expected::OneLine(expected::PointCountRangeMessage("1000000000000")) + "\n",
         {}},
        {"N 1E9",
         {"-n", "1E9", "--run"},
         1,
         "error: " + expected::OneLine(expected::PointCountMemoryMessage("1000000000")) + "\n",
         {}},
        {"N NAN", {"-n", "NAN", "--run"}, 1, "dtf-batch: -n 'NAN': message: " + expected::kNotANumber + "\n", {}},
        {"N -5", {"-n", "-5", "--run", "--print-log"}, 1, kNoArray + kNoArray + kNoArray, {expected::kNoPolynomial}},
        {"coefficient 1E4000",
         {"--coeffs", "1E4000", "-n", "16", "--run", "--print-log"},
         1,
         "error: " + expected::OneLine(expected::kDTFOverflow) + "\n",
         {"  0        -1,0000000000000000                     1E4000"}},
        {"coefficient -1E4000",
         {"--coeffs", "-1E4000", "-n", "16", "--run", "--print-log"},
         1,
         "error: " + expected::OneLine(expected::kDTFOverflow) + "\n",
         {"  0        -1,0000000000000000                    -1E4000"}},
        {"interval [-1E4000; 1E4000]",
         {"--coeffs", "1", "-n", "17", "--xb", "-1E4000", "--xe", "1E4000", "--run", "--print-log"},
         0,
         "",
         {"  0                    -1E4000         1,0000000000000000",
          " 16                     1E4000         1,0000000000000000", expected::kLargestErrorIndex + "0"}},
        {"NUL in the first line",
         {"--load-coeffs", zeros, "-n", "16", "--run", "--print-log"},
         0,
         "",
         {"  0        -1,0000000000000000         1,5000000000000000"}},
        {"/dev/zero",
         {"--load-coeffs", "/dev/zero", "-n", "16", "--run", "--print-log"},
         1,
         "error: " + expected::OneLine(expected::kCoeffLoadError) + "/dev/zero\n",
         {"  0        -1,0000000000000000        -1,2000000000000000"}},
        {"FIFO without a writer",
         {"--load-coeffs", fifo, "-n", "16", "--run", "--print-log"},
         1,
         "error: " + expected::OneLine(expected::kCoeffLoadError) + fifo + "\n",
         {"  0        -1,0000000000000000        -1,2000000000000000"}},
        {"100 000 coefficients",
         {"--load-coeffs", hundredThousand, "-n", "129", "--run", "--print-log"},
         0,
         "",
         {"  0        -1,0000000000000000         0,0000000000000000",
          "128         1,0000000000000000    100000,0000000000000000"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TResult r = Spawn(BatchCommand(c.args), dir.Path());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(r.out.substr(start, end - start));
        auto at = lines.begin();
        for (const std::string& line : c.outLines) {
            at = std::find(at, lines.end(), line);
            ASSERT_NE(at, lines.end()) << line;
        }
        EXPECT_EQ(r.out.find("INF"), std::string::npos);
        EXPECT_EQ(r.out.find("NAN"), std::string::npos);
    }
}

// Under a limit of 4 GB of address space (ulimit -v) the table's arrays would still fit but
// not the lines of its log: the memory message, at once, instead of an end half-way.
TEST_F(BatchFaultTest, MemoryLimitGivesTheMemoryMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized program cannot start under an address-space limit";
#endif
    TArgs command = {"/bin/sh", "-c", "ulimit -v 4000000 && exec \"$0\" \"$@\""};
    for (const std::string& a : BatchCommand({"-n", "20000000", "--run"})) command.push_back(a);
    const TResult r = Spawn(command, dir.Path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: " + expected::OneLine(expected::PointCountMemoryMessage("20000000")) + "\n");
    EXPECT_EQ(r.out, "");
}

// A coefficient file of ten million empty lines is more than the list box can hold in a
// gigabyte or two of address space: the load gives its message and ends normally, never
// with a signal or the text of an exception.
TEST_F(BatchFaultTest, AListTooLargeForTheMemoryGivesTheLoadMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized program cannot start under an address-space limit";
#endif
    const std::string path = dir.File("huge.lbx");
    WriteAllBytes(path, std::string(20000000, '\n'));
    for (const char* limit : {"1048576", "2097152"}) {
        SCOPED_TRACE(std::string("ulimit -v ") + limit);
        TArgs command = {"/bin/sh", "-c", std::string("ulimit -v ") + limit + " && exec \"$0\" \"$@\""};
        for (const std::string& a : BatchCommand({"--load-coeffs", path, "--print-log"})) command.push_back(a);
        const TResult r = Spawn(command, dir.Path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "error: " + expected::OneLine(expected::kCoeffLoadError + path) + "\n");
    }
}

// ---- Threads -----------------------------------------------------------------------------

// A limit on the processes of the user (ulimit -u, which counts threads too) refuses every
// thread, or all but a few: the run goes on with those that started, down to the calling
// thread alone, and prints the same log as without the limit. (The limit binds an ordinary
// user only: as root the call runs as "nobody".)
TEST_F(BatchFaultTest, ThreadsThatCannotStartGiveTheSameLog) {
    if (::access(kPrlimit, X_OK) != 0) GTEST_SKIP() << "no prlimit";
    if (!PrepareUnprivileged()) GTEST_SKIP() << skipReason;
    const TArgs args = {"-n", "4001", "--method", "simpson", "--run", "--print-log"};
    const TResult normal = Spawn(BatchCommand(args), dir.Path());
    ASSERT_EQ(normal.status, 0);
    ASSERT_GT(normal.out.size(), 100000u);
    for (const char* processes : {"1", "2", "4"}) {
        SCOPED_TRACE(std::string("ulimit -u ") + processes);
        TArgs command = user.changeUser;
        command.insert(command.end(), {kPrlimit, std::string("--nproc=") + processes});
        for (const std::string& a : BatchCommand(args, user.program)) command.push_back(a);
        const TResult r = Spawn(command, dir.Path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out == normal.out) << "the log differs from the run with every thread";
    }
}

// Under a limit of 500 MB of address space the threads' stacks and the allocator's arenas
// for them would take it all: the normal log, or the memory message, never an end by a
// signal (Spawn fails the test then).
TEST_F(BatchFaultTest, SmallAddressSpaceGivesTheLogOrTheMemoryMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized program cannot start under an address-space limit";
#endif
    for (const char* points : {"5000", "20001"}) {
        SCOPED_TRACE(std::string("N = ") + points);
        const TArgs args = {"-n", points, "--run", "--print-log"};
        const TResult normal = Spawn(BatchCommand(args), dir.Path());
        ASSERT_EQ(normal.status, 0);
        TArgs command = {"/bin/sh", "-c", "ulimit -v 500000 && exec \"$0\" \"$@\""};
        for (const std::string& a : BatchCommand(args)) command.push_back(a);
        const TResult r = Spawn(command, dir.Path());
        if (r.status == 0) {
            EXPECT_EQ(r.err, "");
            // Without room for the transform's arrays the harmonics are swept instead: then the
            // log is the sweep's, as with --fft off.
            if (r.out != normal.out) {
                TArgs sweepArgs = args;
                sweepArgs.insert(sweepArgs.end(), {"--fft", "off"});
                const TResult sweep = Spawn(BatchCommand(sweepArgs), dir.Path());
                ASSERT_EQ(sweep.status, 0);
                EXPECT_TRUE(r.out == sweep.out) << "the log is neither the transform's nor the sweep's";
            }
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "error: " + expected::OneLine(expected::PointCountMemoryMessage(points)) + "\n");
        }
    }
}

// ---- Saves onto devices, FIFOs and links -------------------------------------------------

// A link to the null device (a node made in the test's folder, as root only: the real /dev
// is never touched) is written through and stays a link to a device; the full device gives
// the save message; a FIFO that nobody reads fails at once instead of waiting.
TEST_F(BatchFaultTest, SavesOntoDevicesAndFifosWriteInPlace) {
    const std::string saveFailed = "error: " + expected::OneLine(expected::kLogSaveError);
    const std::string tail = " / " + expected::OneLine(expected::kSaveFailureHint) + "\n";
    const std::string fifo = dir.File("fifo.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct TCase {
        const char* what;
        std::string target;  // what x.txt points to
        int status;
        std::string err;
    };
    std::vector<TCase> cases = {{"FIFO without a reader", fifo, 1, saveFailed + dir.File("x.txt") + tail}};
    if (::geteuid() == 0) {
        const std::string null = dir.File("null"), full = dir.File("full");
        ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        cases.push_back({"null device", null, 0, ""});
        cases.push_back({"full device", full, 1, saveFailed + dir.File("x.txt") + tail});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string link = dir.File("x.txt");
        fs::remove(link);
        ASSERT_EQ(::symlink(c.target.c_str(), link.c_str()), 0);
        struct stat before {};
        ASSERT_EQ(::lstat(c.target.c_str(), &before), 0);
        const TResult r = Spawn(BatchCommand({"--run", "--save-log", link}), dir.Path());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        struct stat after {};
        ASSERT_EQ(::lstat(c.target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

// ---- The command line's inputs and outputs -----------------------------------------------

// A decimal separator must be one printable character that cannot be part of a number: a
// tab would split an export's fields, a line break the log's lines. Anything else is a bad
// option, and nothing is done.
TEST_F(BatchFaultTest, OnlyAPrintableDecimalSeparatorIsTaken) {
    const std::string log = dir.File("log.txt");
    const std::string refused =
        "dtf-batch: option --decimal-separator takes one printable character that is not "
        "a digit, sign, E, ';' or blank\nTry 'dtf-batch --help'.\n";
    for (const std::string bad :
         {"\t", "\n", "\r", "\x01", "\x1F", "\x7F", " ", "7", "+", "-", "e", "E", "ä", ";;", ";"}) {
        SCOPED_TRACE("separator byte " + std::to_string(static_cast<unsigned char>(bad[0])));
        const TResult r = Spawn(BatchCommand({"--decimal-separator", bad, "--run", "--save-log", log}), dir.Path());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, refused);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(log));
    }
    for (const std::string good : {".", ",", "_", "'", "~"}) {
        SCOPED_TRACE("separator " + good);
        const TResult r =
            Spawn(BatchCommand({"--decimal-separator", good, "-n", "8", "--run", "--print-log"}), dir.Path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("        -1" + good + "0000000000000000"), std::string::npos);
    }
}

// File names that a save must refuse or treat with care, and file names echoed in messages:
// a control character of a name reaches the error stream as \xNN; a name ending in "/" is
// refused with the save message; the CSV pair is checked before either file is written; a
// link to this process's own standard output gets the log there, in its place, as a device.
TEST_F(BatchFaultTest, FileNamesThatASaveRefusesOrEchoes) {
    const std::string folder = dir.Path().string();
    fs::create_directory(dir.Path() / "d.txt");
    ASSERT_EQ(::symlink("/dev/stdout", dir.File("out.txt").c_str()), 0);
    // A folder whose points file "t.csv" has a path that fits, while the harmonics file's
    // "t-harmonics.csv" does not.
    std::string deep = folder;
    const size_t points = PATH_MAX - 1 - 5;  // the folder's length that leaves "/t.csv" one byte to spare
    while (deep.size() + 1 + 200 < points - 1) {
        deep += "/" + std::string(200, 'd');
        ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0) << std::strerror(errno);
    }
    deep += "/" + std::string(points - 1 - deep.size() - 1, 'e');
    ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0) << std::strerror(errno);
    const std::string csv = deep + "/t.csv", harmonics = deep + "/t-harmonics.csv";
    ASSERT_LT(csv.size(), size_t{PATH_MAX});
    ASSERT_GE(harmonics.size(), size_t{PATH_MAX});

    const struct {
        const char* what;
        TArgs args;
        int status;
        std::string err;
        std::string out;
    } cases[] = {
        {"a control sequence in a name",
         {"--load-coeffs", folder + "/x\033[2Jy"},
         1,
         "error: " + expected::OneLine(expected::kCoeffLoadError + folder + "/x\\x1B[2Jy") + "\n",
         ""},
        {"a name ending in a slash",
         {"-n", "8", "--run", "--save-log", folder + "/d.txt/"},
         1,
         "error: " + expected::OneLine(expected::kLogSaveError + folder + "/d.txt/\r\n" + expected::kSaveFailureHint) +
             "\n",
         ""},
        {"a CSV pair whose second name is too long",
         {"-n", "8", "--run", "--export-csv", csv},
         1,
         "error: " + expected::OneLine(expected::kSpectrumSaveError + harmonics) + "\n",
         ""},
        {"a link to the standard output",
         {"--coeffs", "1", "-n", "8", "--run", "--save-log", dir.File("out.txt"), "--print-log"},
         0,
         "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TResult r = Spawn(BatchCommand(c.args), dir.Path());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(fs::is_empty(dir.Path() / "d.txt"));
        EXPECT_TRUE(fs::is_empty(deep));
        EXPECT_TRUE(fs::is_symlink(dir.File("out.txt")));
        if (c.status == 0) {
            // The log's Windows-1251 lines, then the same log printed in UTF-8.
            const TResult log = Spawn(BatchCommand({"--coeffs", "1", "-n", "8", "--run", "--print-log"}), dir.Path());
            std::string cp1251;
            for (size_t start = 0, end; (end = log.out.find('\n', start)) != std::string::npos; start = end + 1)
                cp1251 += textfile::Utf8ToCp1251(log.out.substr(start, end - start)) + "\r\n";
            EXPECT_EQ(r.out, cp1251 + log.out);
        }
    }
}

// A line break or a tab in the export's file name is written as "?" in its second line, so
// that every header line still starts with "//".
TEST_F(BatchFaultTest, ControlCharactersInAnExportNameKeepTheHeader) {
    const std::string name = "har\nmonics\t\r\x01.txt";
    const std::string path = dir.File(name);
    for (const char* format : {"--export-lumenar", "--export-vexilor"}) {
        SCOPED_TRACE(format);
        const TResult r = Spawn(BatchCommand({"--run", format, path}), dir.Path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string bytes = ReadAllBytes(path);
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(bytes.substr(start, end - start));
        ASSERT_GT(lines.size(), 10u);
        for (size_t i = 0; i < 8; ++i) EXPECT_EQ(lines[i].substr(0, 2), "//") << "line " << i + 1;
        const std::string shown = " : " + dir.File("har?monics???.txt");
        EXPECT_EQ(lines[1].substr(lines[1].size() - shown.size()), shown);
        EXPECT_EQ(lines.back(), "// \xCA\xCE\xCD\xC5\xD6");  // "// КОНЕЦ" in Windows-1251
        const size_t fields = std::string(format) == "--export-vexilor" ? 3 : 2;
        for (size_t i = 8; i + 2 < lines.size(); ++i)
            ASSERT_EQ(static_cast<size_t>(std::count(lines[i].begin(), lines[i].end(), '\t')), fields - 1) << lines[i];
    }
}

// A closed standard output (dtf-batch ... --print-log | head -1) ends the call quietly, as
// other commands end in a pipe: no message, the later actions still run, and the exit
// status is that of the rest of the call. Standard output on a full disk is a failure: one
// message, and status 1.
TEST_F(BatchFaultTest, AClosedStandardOutputEndsQuietlyAndTheRestRuns) {
    const std::string log = dir.File("log.txt");
    const std::string missing = dir.File("missing.lbx");
    const std::string cannotWrite = "dtf-batch: cannot write the standard output\n";
    const std::string loadError = "error: " + expected::OneLine(expected::kCoeffLoadError) + missing + "\n";
    const struct {
        const char* what;
        TArgs args;
        TOutput output;
        int status;
        std::string err;
    } cases[] = {
        {"a closed pipe", {"--run", "--print-log", "--print-log", "--save-log", log}, TOutput::ClosedPipe, 0, ""},
        {"a closed pipe and a refusal",
         {"--load-coeffs", missing, "--run", "--print-log", "--save-log", log},
         TOutput::ClosedPipe,
         1,
         loadError},
        {"the default run into a closed pipe", {}, TOutput::ClosedPipe, 0, ""},
        {"--help into a closed pipe", {"--help"}, TOutput::ClosedPipe, 0, ""},
        {"--version into a closed pipe", {"--version"}, TOutput::ClosedPipe, 0, ""},
        {"a full disk", {"--run", "--print-log", "--save-log", log}, TOutput::FullDevice, 1, cannotWrite},
        {"--help on a full disk", {"--help"}, TOutput::FullDevice, 1, cannotWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(log);
        const TResult r = Spawn(BatchCommand(c.args), dir.Path(), c.output);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        if (std::find(c.args.begin(), c.args.end(), "--save-log") != c.args.end()) {
            ASSERT_TRUE(fs::is_regular_file(log));
            EXPECT_GT(fs::file_size(log), 10000u);
        }
    }
}

}  // namespace
