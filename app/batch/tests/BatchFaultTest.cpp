// dtf-batch under faults and on extreme inputs, run as a process: saving the log, the
// coefficients, an export and a graph into a folder without write permission (the call runs
// as "nobody" through setpriv, since root ignores permissions), onto a name that is a
// folder, and with the file size limited to one block (ulimit -f 1, so the write fails
// midway). Each prints its failure message as one "error: " line and ends with status 1,
// and a file already there keeps its old bytes. Then point counts, coefficients and
// coefficient sources at the edges of the range, and a memory limit: a message or a table,
// never a crash.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "testing/ExpectedTexts.h"
#include "testing/FileFaults.h"
#include "testing/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using TArgs = std::vector<std::string>;

const std::string kOldBytes = "old bytes\r\n";
const char* const kSetpriv = "/usr/bin/setpriv";

struct TResult {
    int status = -1;   // the exit status, or -1 when the process did not end normally
    std::string out;
    std::string err;
};

// Runs the command (argv[0] a path) with LC_ALL=C, so that the system's error texts are
// the ones this test knows; standard output and error go to files in folder. Ends it after
// a minute.
TResult Spawn(const TArgs& command, const fs::path& folder) {
    const std::string outPath = (folder / "stdout").string();
    const std::string errPath = (folder / "stderr").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    else ADD_FAILURE() << "dtf-batch ended by signal " << WTERMSIG(wstatus);
    r.out = ReadAllBytes(outPath);
    r.err = ReadAllBytes(errPath);
    return r;
}

TArgs BatchCommand(const TArgs& args) {
    TArgs command = {DTF_BATCH_EXE, "--decimal-separator", ","};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// The command line that runs dtf-batch under the fault.
TArgs UnderFault(TFault fault, const TArgs& args) {
    const TArgs batch = BatchCommand(args);
    TArgs command;
    switch (fault) {
    case TFault::ReadOnlyFolder:
        // Root ignores the folder's permissions: the call runs as "nobody".
        if (::geteuid() == 0) command = {kSetpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
        break;
    case TFault::NameIsFolder:
        break;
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

const fs::perms kReadAndTraverse = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

class BatchFaultTest : public ::testing::Test {
protected:
    void SetUp() override { fs::permissions(dir.Path(), kReadAndTraverse | fs::perms::owner_write); }
    TTempDir dir;
};

TEST_F(BatchFaultTest, EverySaveReportsItsFailureAndKeepsTheOldFile) {
    if (::geteuid() == 0 && ::access(kSetpriv, X_OK) != 0) GTEST_SKIP() << "no setpriv to leave root";
    const std::string saveFailedTail = " / " + expected::OneLine(expected::kSaveFailureHint);
    std::string manyCoeffs = "1";
    for (int i = 0; i < 100; ++i) manyCoeffs += ";-1,25E-7";   // a file of 1 kB
    struct TCase {
        const char* what;
        TArgs before;          // what the save needs first
        TArgs save;            // the action; its file is appended
        std::string written;   // its file
        std::string (*message)(const std::string& path, TFault fault, const std::string& tail);
    };
    const TCase cases[] = {
        {"log", {"--run"}, {"--save-log"}, "report.txt",
         [](const std::string& p, TFault, const std::string& tail) {
             return "error: " + expected::OneLine(expected::kLogSaveError) + p + tail;
         }},
        {"coefficients", {"--coeffs", manyCoeffs}, {"--save-coeffs"}, "coeffs.lbx",
         [](const std::string& p, TFault, const std::string& tail) {
             return "error: " + expected::OneLine(expected::kCoeffSaveError) + p + tail;
         }},
        {"Lumenar export", {"--run"}, {"--export-lumenar"}, "spectrum.txt",
         [](const std::string& p, TFault, const std::string&) {
             return "error: " + expected::OneLine(expected::kSpectrumSaveError) + p;
         }},
        {"graph of the approximation", {"--run"}, {"--save-graph", "i"}, "dtf.jpg",
         [](const std::string& p, TFault f, const std::string&) { return "error: " + p + " / " + SystemText(f); }},
    };
    const TFault faults[] = {TFault::ReadOnlyFolder, TFault::NameIsFolder, TFault::SizeLimit};
    int number = 0;
    for (const TCase& c : cases)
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
            if (fault == TFault::ReadOnlyFolder) fs::permissions(folder, kReadAndTraverse);
            const auto before = Listing(folder);

            TArgs args = c.before;
            args.insert(args.end(), c.save.begin(), c.save.end());
            args.push_back(target.string());
            const TResult r = Spawn(UnderFault(fault, args), dir.Path());
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, c.message(target.string(), fault, saveFailedTail) + "\n");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(Listing(folder), before);
        }
}

// Without the faults the same calls write their files, bigger than the limit above.
TEST_F(BatchFaultTest, TheSameSavesSucceedWithoutTheFault) {
    const fs::path folder = dir.Path() / "fine";
    fs::create_directory(folder);
    const TResult r = Spawn(BatchCommand({"--run", "--save-log", (folder / "report.txt").string(), "--export-lumenar",
                                          (folder / "spectrum.txt").string(), "--save-graph", "i",
                                          (folder / "dtf.jpg").string()}),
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
        std::vector<std::string> outLines;   // lines that standard output holds, in order
    };
    const TCase cases[] = {
        {"N 1E12", {"-n", "1E12", "--run"}, 1, "error: " + expected::OneLine(expected::PointCountRangeMessage("1000000000000")) + "\n", {}},
        {"N 1E9", {"-n", "1E9", "--run"}, 1,
         "error: " + expected::OneLine(expected::PointCountMemoryMessage("1000000000")) + "\n", {}},
        {"N NAN", {"-n", "NAN", "--run"}, 0, "message: " + expected::kNotANumber + "\n", {}},
        {"N -5", {"-n", "-5", "--run", "--print-log"}, 0,
         kNoArray + kNoArray + kNoArray,
         {expected::kNoPolynomial}},
        {"coefficient 1E4000", {"--coeffs", "1E4000", "-n", "16", "--run", "--print-log"}, 1,
         "error: " + expected::OneLine(expected::kDTFOverflow) + "\n",
         {"  0        -1,0000000000000000                     1E4000"}},
        {"coefficient -1E4000", {"--coeffs", "-1E4000", "-n", "16", "--run", "--print-log"}, 1,
         "error: " + expected::OneLine(expected::kDTFOverflow) + "\n",
         {"  0        -1,0000000000000000                    -1E4000"}},
        {"interval [-1E4000; 1E4000]",
         {"--coeffs", "1", "-n", "17", "--xb", "-1E4000", "--xe", "1E4000", "--run", "--print-log"}, 0, "",
         {"  0                    -1E4000         1,0000000000000000",
          " 16                     1E4000         1,0000000000000000", expected::kLargestErrorIndex + "0"}},
        {"NUL in the first line", {"--load-coeffs", zeros, "-n", "16", "--run", "--print-log"}, 0, "",
         {"  0        -1,0000000000000000         1,5000000000000000"}},
        {"/dev/zero", {"--load-coeffs", "/dev/zero", "--run", "--print-log"}, 0, "", {}},
        {"100 000 coefficients", {"--load-coeffs", hundredThousand, "-n", "129", "--run", "--print-log"}, 0, "",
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

}  // namespace
