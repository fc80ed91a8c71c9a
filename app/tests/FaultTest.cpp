// SPDX-License-Identifier: GPL-3.0-or-later
// Saving under faults, through the window's buttons and menu items with scripted dialogs:
// the log, the coefficient file, the spectrum export and a graph image, each into a folder
// without write permission, onto a name that is a folder, and past a file-size limit that
// stops the write midway. Every save shows its own failure message, the log and the list
// stay as they were, and a file already there keeps its old bytes (no stray temporary file
// is left beside it). Loading a coefficient file that cannot be read, that is no regular
// file (a FIFO, a device), or that is larger than the memory left, shows the load message
// at once and keeps the list. Threads that the system refuses to start change no result.
//
// In the folder without write permission the old file is read-only too: one's own writable
// file there is written in place, and that save succeeds with the same bytes as anywhere.
// Run as root, which ignores permissions, the write attempt runs with the effective user id
// of "nobody" (the real id stays 0, so the test can take root back).

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "run/SpectrumExport.h"
#include "app/MainWindow.h"
#include "app/tests/FormTest.h"
#include "numtext/NumberText.h"
#include "dtf/FourierEngine.h"
#include "platform/Parallel.h"
#include "platform/FileSave.h"
#include "platform/TextFile.h"
#include "testing/SameBits.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/PlatformTexts.h"
#include "testing/expected/PolyTexts.h"
#include "testing/FindControl.h"
#include "testing/FileFaults.h"
#include "testing/OtherUser.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = kNobodyUid;
constexpr rlim_t kOneBlock = 512;  // ulimit -f 1
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const std::string kOldBytes = "old bytes\r\n";
const std::string kDate = "30.12.2026 12:34:56";

// Runs as "nobody" while alive (only when the test runs as root; otherwise the test's own
// user already lacks the permissions that the folder withholds).
class TEffectiveUser {
public:
    TEffectiveUser() {
        if (::geteuid() == 0) dropped_ = ::seteuid(kNobody) == 0;
    }
    ~TEffectiveUser() {
        if (dropped_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    TEffectiveUser(const TEffectiveUser&) = delete;
    TEffectiveUser& operator=(const TEffectiveUser&) = delete;

private:
    bool dropped_ = false;
};

// Files of at most kOneBlock bytes while alive; a write past it fails with EFBIG instead of
// the signal ending the process (as the program's main arranges).
class TFileSizeLimit {
public:
    TFileSizeLimit() {
        ::sigaction(SIGXFSZ, nullptr, &oldAction_);
        filesave::IgnoreFileSizeLimitSignal();
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = kOneBlock;
        set_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~TFileSizeLimit() {
        if (set_) {
            EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &old_), 0);
        }
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    bool Set() const { return set_; }

private:
    rlimit old_{};
    struct sigaction oldAction_ {};
    bool set_ = false;
};

// At most `headroom` bytes more address space while alive, so that a large allocation fails
// (std::bad_alloc) as it would on a machine whose memory is used up.
class TAddressSpaceLimit {
public:
    explicit TAddressSpaceLimit(rlim_t headroom) {
        ::getrlimit(RLIMIT_AS, &old_);
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0) {
                rlimit small = old_;
                small.rlim_cur = static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024 + headroom;
                set_ = ::setrlimit(RLIMIT_AS, &small) == 0;
            }
    }
    ~TAddressSpaceLimit() {
        if (set_) {
            EXPECT_EQ(::setrlimit(RLIMIT_AS, &old_), 0);
        }
    }
    TAddressSpaceLimit(const TAddressSpaceLimit&) = delete;
    TAddressSpaceLimit& operator=(const TAddressSpaceLimit&) = delete;
    bool Set() const { return set_; }

private:
    rlimit old_{};
    bool set_ = false;
};

// Every entry below a folder with its bytes ("<dir>" for a folder).
std::map<std::string, std::string> Listing(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        entries[name] = e.is_directory() ? "<dir>" : ReadAllBytes(e.path().string());
    }
    return entries;
}

class FaultTest : public TFormTest {
public:  // the cases' actions drive the fixture
    void SetUp() override {
        SetDateTimeTextOverride(&kDate);
        // "nobody" must reach the folders below the temporary one.
        fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        TFormTest::SetUp();
    }
    void TearDown() override {
        TFormTest::TearDown();
        SetDateTimeTextOverride(nullptr);
    }

    // Prepares the folder for the fault; target is the file that the save writes. Returns
    // false when the fault cannot be made here.
    bool PrepareFault(TFault fault, const fs::path& folder, const fs::path& target) {
        fs::create_directory(folder);
        switch (fault) {
        case TFault::ReadOnlyFolder:
            // A file that the saving user may not write either (as root the save runs as
            // "nobody"; one's own file is read-only), so that neither a replacement nor a
            // write in place can be made.
            WriteAllBytes(target.string(), kOldBytes);
            fs::permissions(target, kReadOnly);
            fs::permissions(folder, kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
            return CannotCreateIn(folder) && CannotWrite(target);
        case TFault::NameIsFolder:
            fs::create_directory(target);
            WriteAllBytes((target / "inside").string(), kOldBytes);
            return true;
        case TFault::SizeLimit: WriteAllBytes(target.string(), kOldBytes); return true;
        }
        return false;
    }
    // Whether a file can no longer be created there under the lowered user.
    static bool CannotCreateIn(const fs::path& folder) {
        TEffectiveUser nobody;
        const std::string probe = (folder / "probe").string();
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    // Whether the file cannot be opened for writing under the lowered user.
    static bool CannotWrite(const fs::path& file) {
        TEffectiveUser nobody;
        const int fd = ::open(file.c_str(), O_WRONLY);
        if (fd < 0) return true;
        ::close(fd);
        return false;
    }
    // The save, under the fault.
    void SaveUnder(TFault fault, const std::function<void()>& save) {
        switch (fault) {
        case TFault::ReadOnlyFolder: {
            TEffectiveUser nobody;
            save();
            break;
        }
        case TFault::NameIsFolder: save(); break;
        case TFault::SizeLimit: {
            TFileSizeLimit limit;
            ASSERT_TRUE(limit.Set());
            save();
            break;
        }
        }
    }

    TTempDir dir;
};

// One save of the window: what it writes, how it is started and the message of its failure.
struct TSaveCase {
    const char* what;
    std::string chosen;                       // the name given to the dialog
    std::string written;                      // the file the save writes
    bool asksBeforeReplacing;                 // the overwrite question comes before writing
    std::function<void(FaultTest&)> prepare;  // content larger than one block
    std::function<void(FaultTest&)> save;
    std::function<std::string(const std::string& path, TFault)> message;
};

// Every save of the window, with content larger than one block.
std::vector<TSaveCase> SaveCases() {
    const std::string saveFailedTail = "\r\n" + expected::kSaveFailureHint;
    return {
        {"log", "report.txt", "report.txt", true, [](FaultTest& t) { t.Run(); },  // some 300 lines
         [](FaultTest& t) {
             t.W<QComboBox>("CBoxReportCmd")->setCurrentIndex(2);  // "Сохранить журнал в файл"
             t.Press("SpButRunReportFunc");
         },
         [=](const std::string& path, TFault) { return expected::kLogSaveError + path + saveFailedTail; }},
        {"coefficients", "coeffs", "coeffs.lbx", true,
         [](FaultTest& t) {
             auto* list = t.W<QListWidget>("ListBoxCoeff");
             for (int i = 0; i < 100; ++i) list->addItem(QStringLiteral("-1,25E-7"));  // 1 kB
         },
         [](FaultTest& t) { t.Press("SpButSaveCoeff"); },
         [=](const std::string& path, TFault) { return expected::kCoeffSaveError + path + saveFailedTail; }},
        {"Lumenar export", "spectrum", "spectrum.txt", true, [](FaultTest& t) { t.Run(); },  // 42 lines
         [](FaultTest& t) { t.W<QAction>("Lumenar1")->trigger(); },
         [](const std::string& path, TFault) { return expected::kSpectrumSaveError + path; }},
        {"Vexilor export", "spectrum.TXT", "spectrum.TXT", true, [](FaultTest& t) { t.Run(); },
         [](FaultTest& t) { t.W<QAction>("Vexilor1")->trigger(); },
         [](const std::string& path, TFault) { return expected::kSpectrumSaveError + path; }},
        {"graph of P", "poly.bmp", "poly.jpg", false, [](FaultTest& t) { t.Run(); },
         [](FaultTest& t) { t.Press("SpButSavePolinomGraphic"); },
         [](const std::string& path, TFault f) { return path + "\r\n" + SystemText(f); }},
        {"graph of the error", "error", "error.jpg", false, [](FaultTest& t) { t.Run(); },
         [](FaultTest& t) { t.Press("SpButSaveAbsErrorGraphic"); },
         [](const std::string& path, TFault f) { return path + "\r\n" + SystemText(f); }},
    };
}

TEST_F(FaultTest, EverySaveReportsItsFailureAndKeepsTheOldFile) {
    // As root the saves into the folder without write permission run as "nobody", who must
    // reach the folder to find the old file there (and ask before replacing it).
    if (!NobodyCanReach(dir.Path())) GTEST_SKIP() << UnreachableReason(dir.Path());
    const TFault faults[] = {TFault::ReadOnlyFolder, TFault::NameIsFolder, TFault::SizeLimit};

    int folderNumber = 0;
    for (const TSaveCase& c : SaveCases()) {
        form = std::make_unique<TForm1>();
        c.prepare(*this);
        for (TFault fault : faults) {
            SCOPED_TRACE(std::string(c.what) + ", " + FaultName(fault));
            const fs::path folder = dir.Path() / ("case" + std::to_string(++folderNumber));
            const fs::path target = folder / c.written;
            if (!PrepareFault(fault, folder, target)) {
                GTEST_SKIP() << "the folder's permissions do not hold for user " << kNobody;
            }
            const auto filesBefore = Listing(folder);
            const auto logBefore = form->Log().Lines();
            auto* fileNameText = W<QLabel>("StaticTextFileName");
            fileNameText->setText(QStringLiteral("before.lbx"));

            dialogs.Clear();
            dialogs.QueueFileName((folder / c.chosen).string());
            const bool fileThere = fault != TFault::NameIsFolder;
            if (c.asksBeforeReplacing && fileThere) dialogs.QueueAnswer(mrYes);
            SaveUnder(fault, [&] { c.save(*this); });

            // The dialog, the question when a file is there, and the error box last.
            const auto& boxes = dialogs.Boxes();
            ASSERT_EQ(boxes.size(), c.asksBeforeReplacing && fileThere ? 3u : 2u);
            EXPECT_EQ(boxes.front().kind, TRecordedBox::Kind::SaveDialog);
            EXPECT_EQ(boxes.back().kind, TRecordedBox::Kind::MessageDlg);
            EXPECT_EQ(boxes.back().text, c.message(target.string(), fault));
            EXPECT_EQ(boxes.back().type, mtError);
            EXPECT_EQ(boxes.back().buttons, TMsgDlgButtons{mbOK});

            // Nothing lost, nothing left behind.
            EXPECT_EQ(Listing(folder), filesBefore);
            EXPECT_EQ(form->Log().Lines(), logBefore);
            EXPECT_EQ(fileNameText->text().toStdString(), "before.lbx");
        }
    }
}

// In a folder without write permission, a file that the saving user may write (their own)
// is written in place: no new file can be made there, but the save succeeds with the same
// bytes as a save into a folder open to them, and nothing else appears beside it.
TEST_F(FaultTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    if (!NobodyCanReach(dir.Path())) GTEST_SKIP() << UnreachableReason(dir.Path());
    int folderNumber = 0;
    for (const TSaveCase& c : SaveCases()) {
        SCOPED_TRACE(c.what);
        form = std::make_unique<TForm1>();
        c.prepare(*this);
        const fs::path folder = dir.Path() / ("own" + std::to_string(++folderNumber));
        const fs::path target = folder / c.written;
        fs::create_directory(folder);
        // The bytes this save writes, saved while the folder is still open.
        dialogs.Clear();
        dialogs.QueueFileName((folder / c.chosen).string());
        c.save(*this);
        ASSERT_EQ(dialogs.Messages(), std::vector<std::string>{});
        const std::string bytes = ReadAllBytes(target.string());
        ASSERT_GT(bytes.size(), kOneBlock);

        // The saving user's own file (as root: "nobody"'s), in a folder closed to them.
        WriteAllBytes(target.string(), kOldBytes);
        if (RunsAsRoot()) {
            ASSERT_EQ(::chown(target.c_str(), kNobodyUid, kNobodyGid), 0);
        }
        fs::permissions(folder, kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
        ASSERT_TRUE(CannotCreateIn(folder));
        struct stat before {};
        ASSERT_EQ(::stat(target.c_str(), &before), 0);
        const auto logBefore = form->Log().Lines();

        dialogs.Clear();
        dialogs.QueueFileName((folder / c.chosen).string());
        if (c.asksBeforeReplacing) dialogs.QueueAnswer(mrYes);
        SaveUnder(TFault::ReadOnlyFolder, [&] { c.save(*this); });

        // The dialog, the question before replacing, and no error.
        const auto& boxes = dialogs.Boxes();
        ASSERT_EQ(boxes.size(), c.asksBeforeReplacing ? 2u : 1u);
        EXPECT_EQ(boxes.front().kind, TRecordedBox::Kind::SaveDialog);
        if (c.asksBeforeReplacing) {
            EXPECT_EQ(boxes.back().kind, TRecordedBox::Kind::MessageDlg);
            EXPECT_EQ(boxes.back().type, mtInformation);  // the window's question box
            EXPECT_EQ(boxes.back().buttons.count(mbYes), 1u);
        }
        EXPECT_EQ(Listing(folder), (std::map<std::string, std::string>{{c.written, bytes}}));
        // The same file, written in place: its inode and owner are those it had.
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(form->Log().Lines(), logBefore);
        fs::permissions(folder, fs::perms::owner_write, std::filesystem::perm_options::add);
    }
}

// The same saves succeed once the fault is gone: the faults above are the only reason they
// failed, and the limit really was below the size of what they write.
TEST_F(FaultTest, TheSameSavesSucceedWithoutTheFault) {
    Run();
    const fs::path folder = dir.Path() / "fine";
    fs::create_directory(folder);
    struct TCase {
        std::function<void()> save;
        std::string written;
    };
    const TCase cases[] = {
        {[&] {
             W<QComboBox>("CBoxReportCmd")->setCurrentIndex(2);
             Press("SpButRunReportFunc");
         },
         "report.txt"},
        {[&] { Press("SpButSaveCoeff"); }, "coeffs.lbx"},
        {[&] { W<QAction>("Lumenar1")->trigger(); }, "spectrum.txt"},
        {[&] { Press("SpButSavePolinomGraphic"); }, "poly.jpg"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.written);
        dialogs.Clear();
        dialogs.QueueFileName((folder / c.written).string());
        c.save();
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
        ASSERT_TRUE(textfile::FileExists((folder / c.written).string()));
        if (c.written != "coeffs.lbx") {
            EXPECT_GT(fs::file_size(folder / c.written), kOneBlock);
        }
    }
    EXPECT_EQ(ReadAllBytes((folder / "coeffs.lbx").string()), "0,8\r\n1,2\r\n-3\r\n-0,8\r\n1\r\n-0,4\r\n");
}

// ---- Loading -----------------------------------------------------------------------------

TEST_F(FaultTest, LoadingAFileThatCannotBeReadKeepsTheList) {
    const std::string unreadable = dir.File("secret.lbx");
    WriteAllBytes(unreadable, "1\r\n2\r\n");
    fs::permissions(unreadable, fs::perms::none);
    fs::create_directory(dir.Path() / "folder.lbx");
    const std::string fifo = dir.File("fifo.lbx");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Larger than the memory the load may still take (below): no NUL, so all of it is text.
    const std::string huge = dir.File("huge.lbx");
    {
        std::ofstream out(huge, std::ios::binary);
        const std::string block(1 << 20, '7');
        for (int i = 0; i < 64; ++i) out << block << "\r\n";
    }
    enum class TAs { Root, Nobody, LittleMemory };
    struct TCase {
        const char* what;
        std::string path;
        TAs as;
    };
    const TCase cases[] = {
        {"no read permission", unreadable, TAs::Nobody},
        {"a folder", dir.File("folder.lbx"), TAs::Root},
        {"no such file", dir.File("missing.lbx"), TAs::Root},
        {"a FIFO that no one writes", fifo, TAs::Root},
        {"a device that never ends", "/dev/zero", TAs::Root},
        {"64 MB with 16 MB of memory left", huge, TAs::LittleMemory},
    };
    const std::vector<std::string> list = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
    auto items = [&] {
        std::vector<std::string> texts;
        auto* box = W<QListWidget>("ListBoxCoeff");
        for (int i = 0; i < box->count(); ++i) texts.push_back(box->item(i)->text().toStdString());
        return texts;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.as == TAs::LittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
            continue;  // the sanitizer's allocator ends the process instead of failing
#endif
        }
        dialogs.Clear();
        dialogs.QueueFileName(c.path);
        switch (c.as) {
        case TAs::Root: Press("SpButLoadCoeff"); break;
        case TAs::Nobody: {
            TEffectiveUser nobody;
            Press("SpButLoadCoeff");
            break;
        }
        case TAs::LittleMemory: {
            TAddressSpaceLimit limit(16 << 20);
            ASSERT_TRUE(limit.Set());
            Press("SpButLoadCoeff");
            break;
        }
        }
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::kCoeffLoadError + c.path});
        EXPECT_EQ(dialogs.Boxes().back().type, mtError);
        EXPECT_EQ(items(), list);
        EXPECT_EQ(W<QLabel>("StaticTextCoffCount")->text().toStdString(), "6");
    }
}

// ---- Memory ------------------------------------------------------------------------------

// A run whose arrays the memory left would hold, but not the lines of its reports: the
// memory message before anything changes (not an end of the program half-way through the
// log).
TEST_F(FaultTest, RunThatTheMemoryLeftWouldNotHold) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process instead of failing";
#endif
    Press("SpButCalcDTF");
    const auto logBefore = form->Log().Lines();
    const size_t points = form->Run().ArrP.size();
    dialogs.Clear();
    W<QLineEdit>("EditNumP")->setText(QStringLiteral("1500000"));
    {
        // 1.5 million points: some 220 MB of arrays, some 2 GB with the log and the memo.
        TAddressSpaceLimit limit(256 << 20);
        ASSERT_TRUE(limit.Set());
        Press("SpButCalcDTF");
    }
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::PointCountMemoryMessage("1500000")});
    EXPECT_EQ(form->Log().Lines(), logBefore);
    EXPECT_EQ(form->Run().ArrP.size(), points);
}

// ---- Threads -----------------------------------------------------------------------------

// The number of worker threads the system lets start; the ones after it are refused as a
// process at its limit of threads sees it.
std::atomic<int> gThreadsAllowed{-1};

void RefuseThreadsPastTheLimit(size_t started) {
    if (static_cast<int>(started) >= gThreadsAllowed.load())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// Refused threads while alive: at most `allowed` start per computation.
class TThreadsRefused {
public:
    explicit TThreadsRefused(int allowed) {
        gThreadsAllowed = allowed;
        SetThreadStartHook(RefuseThreadsPastTheLimit);
    }
    ~TThreadsRefused() { SetThreadStartHook(nullptr); }
    TThreadsRefused(const TThreadsRefused&) = delete;
    TThreadsRefused& operator=(const TThreadsRefused&) = delete;
};

// Told how far the computation is; never cancels.
class TWatch : public IProgress {
public:
    bool Continue(int, int64_t, int64_t) override {
        ++calls;
        return true;
    }
    int calls = 0;
};

// The engine's harmonics and series of one table, with or without an observer.
struct TEngineResult {
    TDTFHarmonicArr harmonics;
    std::vector<Extended> series;
};

TEngineResult EngineRun(uint8_t method, bool watched) {
    TDTF03 engine;
    engine.MethodIndex = method;
    engine.SetXEnd(2.5L);
    engine.SetXBegin(-1.25L);
    const int n = 4001;
    std::vector<Extended> xs(n), y(n);
    for (int i = 0; i < n; ++i) {
        const Extended x = static_cast<Extended>(i) * (engine.XEnd - engine.XBegin) / (n - 1) + engine.XBegin;
        xs[static_cast<size_t>(i)] = x;
        y[static_cast<size_t>(i)] = ((0.4L * x - 1.2L) * x + 3) * x * x + 0.8L;
    }
    TWatch watch;
    TEngineResult r;
    EXPECT_TRUE(engine.Calculate(y, watched ? &watch : nullptr));
    r.harmonics = engine.Harmonics;
    r.series.resize(xs.size());
    EXPECT_TRUE(engine.SeriesValues(xs, r.series, watched ? &watch : nullptr));
    if (watched) {
        EXPECT_GT(watch.calls, 0);
    }
    return r;
}

// Threads the system refuses to start (all of them, or all but one or three) leave the work
// to those that started, at worst the calling thread alone: the same bits as a run with
// every thread, and the window's run the same log and curves.
TEST_F(FaultTest, ThreadsThatCannotStartLeaveTheWorkToTheOthers) {
    SetThreadCount(8);
    std::vector<TEngineResult> normal;
    for (uint8_t method : {uint8_t{0}, uint8_t{1}})
        for (bool watched : {false, true}) normal.push_back(EngineRun(method, watched));
    Set("EditNumP", "4001");
    Run();
    const auto normalLog = Log();
    const TGraphArr normalSeries(form->Run().ArrDTF.begin(), form->Run().ArrDTF.end());
    ASSERT_EQ(normalSeries.size(), 4001u);

    for (int allowed : {0, 1, 3}) {
        SCOPED_TRACE(std::to_string(allowed) + " threads may start");
        TThreadsRefused refused(allowed);
        size_t k = 0;
        for (uint8_t method : {uint8_t{0}, uint8_t{1}})
            for (bool watched : {false, true}) {
                SCOPED_TRACE("method " + std::to_string(method) + (watched ? ", watched" : ""));
                const TEngineResult r = EngineRun(method, watched);
                const TEngineResult& e = normal[k++];
                ASSERT_EQ(r.harmonics.size(), e.harmonics.size());
                for (size_t n = 0; n < e.harmonics.size(); ++n) {
                    const auto& a = r.harmonics[n];
                    const auto& b = e.harmonics[n];
                    ASSERT_TRUE(SameBits(a.An, b.An) && SameBits(a.Bn, b.Bn) && SameBits(a.Cn, b.Cn) &&
                                SameBits(a.Pn, b.Pn))
                        << "harmonic " << n;
                }
                for (size_t i = 0; i < e.series.size(); ++i) ASSERT_TRUE(SameBits(r.series[i], e.series[i])) << i;
            }
        form = std::make_unique<TForm1>();
        dialogs.Clear();
        Set("EditNumP", "4001");
        Run();
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
        EXPECT_EQ(Log(), normalLog);
        const TCurveView& series = form->Run().ArrDTF;
        ASSERT_EQ(series.size(), normalSeries.size());
        for (size_t i = 0; i < series.size(); ++i)
            ASSERT_TRUE(SameBits(series[i].Y, normalSeries[i].Y)) << "point " << i;
    }
    SetThreadCount(0);
}

}  // namespace
