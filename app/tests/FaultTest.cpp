// Saving under faults, through the window's buttons and menu items with scripted dialogs:
// the log, the coefficient file, the spectrum export and a graph image, each into a folder
// without write permission, onto a name that is a folder, and past a file-size limit that
// stops the write midway. Every save shows its own failure message, the log and the list
// stay as they were, and a file already there keeps its old bytes (no stray temporary file
// is left beside it). Loading a coefficient file that cannot be read, or that is larger
// than the memory left, shows the load message and keeps the list.
//
// The tests run as root, which ignores permissions: the write attempt runs with the
// effective user id of "nobody" (the real id stays 0, so the test can take root back).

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

#include <cerrno>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/SpectrumExport.h"
#include "app/MainWindow.h"
#include "app/tests/FormTest.h"
#include "calc/NumberText.h"
#include "platform/TextFile.h"
#include "testing/ExpectedTexts.h"
#include "testing/FindControl.h"
#include "testing/FileFaults.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr rlim_t kOneBlock = 512;   // ulimit -f 1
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
        textfile::IgnoreFileSizeLimitSignal();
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
public:   // the cases' actions drive the fixture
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
            WriteAllBytes(target.string(), kOldBytes);
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
            return CannotCreateIn(folder);
        case TFault::NameIsFolder:
            fs::create_directory(target);
            WriteAllBytes((target / "inside").string(), kOldBytes);
            return true;
        case TFault::SizeLimit:
            WriteAllBytes(target.string(), kOldBytes);
            return true;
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
    // The save, under the fault.
    void SaveUnder(TFault fault, const std::function<void()>& save) {
        switch (fault) {
        case TFault::ReadOnlyFolder: {
            TEffectiveUser nobody;
            save();
            break;
        }
        case TFault::NameIsFolder:
            save();
            break;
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
    std::string chosen;                          // the name given to the dialog
    std::string written;                         // the file the save writes
    bool asksBeforeReplacing;                    // the overwrite question comes before writing
    std::function<void(FaultTest&)> prepare;     // content larger than one block
    std::function<void(FaultTest&)> save;
    std::function<std::string(const std::string& path, TFault)> message;
};

TEST_F(FaultTest, EverySaveReportsItsFailureAndKeepsTheOldFile) {
    const std::string saveFailedTail = "\r\n" + expected::kSaveFailureHint;
    const std::vector<TSaveCase> saves = {
        {"log", "report.txt", "report.txt", true,
         [](FaultTest& t) { t.Run(); },   // some 300 lines
         [](FaultTest& t) {
             t.W<QComboBox>("CBoxReportCmd")->setCurrentIndex(2);   // "Сохранить журнал в файл"
             t.Press("SpButRunReportFunc");
         },
         [&](const std::string& path, TFault) { return expected::kLogSaveError + path + saveFailedTail; }},
        {"coefficients", "coeffs", "coeffs.lbx", true,
         [](FaultTest& t) {
             auto* list = t.W<QListWidget>("ListBoxCoeff");
             for (int i = 0; i < 100; ++i) list->addItem(QStringLiteral("-1,25E-7"));   // 1 kB
         },
         [](FaultTest& t) { t.Press("SpButSaveCoeff"); },
         [&](const std::string& path, TFault) {
             return expected::kCoeffSaveError + path + saveFailedTail;
         }},
        {"Lumenar export", "spectrum", "spectrum.txt", true,
         [](FaultTest& t) { t.Run(); },   // 42 lines
         [](FaultTest& t) { t.W<QAction>("Lumenar1")->trigger(); },
         [](const std::string& path, TFault) { return expected::kSpectrumSaveError + path; }},
        {"Vexilor export", "spectrum.TXT", "spectrum.TXT", true,
         [](FaultTest& t) { t.Run(); },
         [](FaultTest& t) { t.W<QAction>("Vexilor1")->trigger(); },
         [](const std::string& path, TFault) { return expected::kSpectrumSaveError + path; }},
        {"graph of P", "poly.bmp", "poly.jpg", false,
         [](FaultTest& t) { t.Run(); },
         [](FaultTest& t) { t.Press("SpButSavePolinomGraphic"); },
         [](const std::string& path, TFault f) { return path + "\r\n" + SystemText(f); }},
        {"graph of the error", "error", "error.jpg", false,
         [](FaultTest& t) { t.Run(); },
         [](FaultTest& t) { t.Press("SpButSaveAbsErrorGraphic"); },
         [](const std::string& path, TFault f) { return path + "\r\n" + SystemText(f); }},
    };
    const TFault faults[] = {TFault::ReadOnlyFolder, TFault::NameIsFolder, TFault::SizeLimit};

    int folderNumber = 0;
    for (const TSaveCase& c : saves) {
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
            continue;   // the sanitizer's allocator ends the process instead of failing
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

// A source that never ends: the text ends at its first NUL byte, which is its first byte.
TEST_F(FaultTest, LoadingFromADeviceEndsAtTheFirstNul) {
    dialogs.QueueFileName("/dev/zero");
    Press("SpButLoadCoeff");
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
    EXPECT_EQ(W<QListWidget>("ListBoxCoeff")->count(), 0);
    EXPECT_EQ(W<QLabel>("StaticTextCoffCount")->text().toStdString(), "0");
    EXPECT_EQ(W<QLabel>("StaticTextFileName")->text().toStdString(), "zero");
}

}  // namespace
