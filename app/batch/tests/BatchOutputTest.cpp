// SPDX-License-Identifier: GPL-3.0-or-later
// Every output of dtf-batch over a matrix of runs, byte for byte against digests made from
// an earlier build of the program (OutputDigests.inc, made by
// tools/make_output_digests.py): the printed and the saved log, both spectrum exports,
// both CSV files, the JPEG and PNG pictures, the error stream and the exit status. Both
// methods, both report styles, both coefficient styles, the sweep and the transform, N
// from 6 to 2000001. Each run is held to one core, two cores or every allowed core (its
// affinity), so the same digests also show that the outputs do not depend on the number
// of threads; the largest runs are made on each. (One case was made again with this
// program: at N = 2000001 the transforms are taken in four steps with the program's own
// twiddle factors, which round some results differently in their last bits; the digests
// of every other case are the earlier build's.)

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct TDigest {
    const char* output;  // "stdout", "stderr", "log", "lumenar", ... (the generator's names)
    const char* sha256;
};

struct TOutputCase {
    const char* name;
    bool large;
    std::vector<const char*> settings;
    int status;
    std::vector<TDigest> digests;
};

const std::vector<TOutputCase>& Cases() {
    static const std::vector<TOutputCase> cases = {
#include "app/batch/tests/OutputDigests.inc"
    };
    return cases;
}

// The actions that write each output, and its file (as the generator has them).
struct TOutputFile {
    const char* output;
    std::vector<const char*> actions;
    const char* file;
};
const TOutputFile kOutputFiles[] = {
    {"stdout", {}, "stdout"},
    {"stderr", {}, "stderr"},
    {"log", {"--save-log", "log.txt"}, "log.txt"},
    {"lumenar", {"--export-lumenar", "lumenar.txt"}, "lumenar.txt"},
    {"vexilor", {"--export-vexilor", "vexilor.txt"}, "vexilor.txt"},
    {"csv", {"--export-csv", "table"}, "table.csv"},
    {"csv-harmonics", {}, "table-harmonics.csv"},
    {"jpg-p", {"--save-graph", "p", "p.jpg"}, "p.jpg"},
    {"jpg-i", {"--save-graph", "i", "i.jpg"}, "i.jpg"},
    {"jpg-d", {"--save-graph", "d", "d.jpg"}, "d.jpg"},
    {"png-p", {"--save-graph-png", "p", "p"}, "p.png"},
    {"png-i", {"--save-graph-png", "i", "i"}, "i.png"},
    {"png-d", {"--save-graph-png", "d", "d"}, "d.png"},
};

// ---- SHA-256 (FIPS 180-4) -----------------------------------------------------------------

class TSha256 {
public:
    void Add(const unsigned char* p, size_t n) {
        length_ += n;
        while (n > 0) {
            const size_t take = std::min(n, size_t{64} - used_);
            std::memcpy(block_.data() + used_, p, take);
            used_ += take;
            p += take;
            n -= take;
            if (used_ == 64) {
                Compress();
                used_ = 0;
            }
        }
    }
    std::string Hex() {
        const uint64_t bits = length_ * 8;
        const unsigned char one = 0x80, zero = 0;
        Add(&one, 1);
        while (used_ != 56) Add(&zero, 1);
        for (int i = 7; i >= 0; --i) {
            const auto b = static_cast<unsigned char>(bits >> (8 * i));
            Add(&b, 1);
        }
        std::string hex;
        char part[9];
        for (uint32_t v : h_) {
            std::snprintf(part, sizeof part, "%08x", v);
            hex += part;
        }
        return hex;
    }

private:
    static uint32_t Rot(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
    void Compress() {
        static constexpr uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t{block_[4 * i]} << 24 | uint32_t{block_[4 * i + 1]} << 16 |
                   uint32_t{block_[4 * i + 2]} << 8 | uint32_t{block_[4 * i + 3]};
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = Rot(w[i - 15], 7) ^ Rot(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = Rot(w[i - 2], 17) ^ Rot(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = h + (Rot(e, 6) ^ Rot(e, 11) ^ Rot(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 = (Rot(a, 2) ^ Rot(a, 13) ^ Rot(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const uint32_t add[8] = {a, b, c, d, e, f, g, h};
        for (int i = 0; i < 8; ++i) h_[i] += add[i];
    }

    std::array<uint32_t, 8> h_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<unsigned char, 64> block_{};
    size_t used_ = 0;
    uint64_t length_ = 0;
};

std::string Sha256(const std::string& bytes) {
    TSha256 s;
    s.Add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return s.Hex();
}

#ifndef DTF_LARGE_OUTPUT_CASES
TEST(Sha256Test, KnownDigests) {
    const struct {
        std::string text;
        const char* digest;
    } rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& r : rows) EXPECT_EQ(Sha256(r.text), r.digest) << r.text.size();
}
#endif

// ---- Running dtf-batch -------------------------------------------------------------------

// The cores this process may use, and the first `count` of them (0: all).
cpu_set_t FirstCores(int count) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ::sched_getaffinity(0, sizeof all, &all);
    if (count == 0) return all;
    cpu_set_t some;
    CPU_ZERO(&some);
    int taken = 0;
    for (int c = 0; c < CPU_SETSIZE && taken < count; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &some);
            ++taken;
        }
    return some;
}

// Runs dtf-batch in folder with LC_ALL=C on the given cores; standard output and error go
// to files there. The exit status, or -1 when it did not end normally (within ten minutes).
int RunBatch(const std::vector<std::string>& args, const fs::path& folder, int cores) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "LANGUAGE=", 9) != 0) env.emplace_back(*e);
    env.emplace_back("LC_ALL=C");
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all = args;
    all.insert(all.begin(), DTF_BATCH_EXE);
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string dir = folder.string();
    const std::string out = (folder / "stdout").string(), err = (folder / "stderr").string();
    const cpu_set_t mask = FirstCores(cores);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls that are safe after a fork in a threaded process.
        const int in = ::open("/dev/null", O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 ||
            ::chdir(dir.c_str()) != 0 || ::sched_setaffinity(0, sizeof mask, &mask) != 0)
            ::_exit(127);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0) return -1;
    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// The digest of a file with every occurrence of the folder's name replaced by @DIR@.
std::string FileDigest(const fs::path& file, const std::string& folder) {
    std::string bytes = ReadAllBytes(file.string());
    const std::string token = "@DIR@";
    for (size_t at = bytes.find(folder); at != std::string::npos; at = bytes.find(folder, at + token.size()))
        bytes.replace(at, folder.size(), token);
    return Sha256(bytes);
}

const TOutputFile* FileOf(const std::string& output) {
    for (const TOutputFile& f : kOutputFiles)
        if (output == f.output) return &f;
    return nullptr;
}

// One run of a case on the given cores, every output against its digest.
void CheckCase(const TOutputCase& c, int cores) {
    SCOPED_TRACE(cores == 0 ? std::string("every core") : std::to_string(cores) + " core(s)");
    TTempDir dir;
    const std::string folder = fs::canonical(dir.Path()).string();
    std::vector<std::string> args = {"--date-text", "30.12.2026 12:00:00"};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    args.insert(args.end(), {"--run", "--print-log"});
    for (const TDigest& d : c.digests) {
        const TOutputFile* f = FileOf(d.output);
        ASSERT_NE(f, nullptr) << d.output;
        args.insert(args.end(), f->actions.begin(), f->actions.end());
    }
    ASSERT_EQ(RunBatch(args, folder, cores), c.status);
    for (const TDigest& d : c.digests) {
        const fs::path file = fs::path(folder) / FileOf(d.output)->file;
        ASSERT_TRUE(fs::exists(file)) << d.output;
        EXPECT_EQ(FileDigest(file, folder), d.sha256) << d.output << " differs";
    }
}

class BatchOutputTest : public testing::TestWithParam<size_t> {};

TEST_P(BatchOutputTest, SameBytesAsBefore) {
    const TOutputCase& c = Cases()[GetParam()];
#if defined(__SANITIZE_ADDRESS__)
    if (c.large) GTEST_SKIP() << "too long under the sanitizers";
#endif
    if (c.large) {
        for (int cores : {1, 2, 0}) CheckCase(c, cores);
    } else {
        // One core, two cores or all of them, in turn.
        CheckCase(c, std::array{1, 2, 0}[GetParam() % 3]);
    }
}

std::vector<size_t> CaseIndices(bool large) {
    std::vector<size_t> indices;
    for (size_t i = 0; i < Cases().size(); ++i)
        if (Cases()[i].large == large) indices.push_back(i);
    return indices;
}

std::string CaseName(const testing::TestParamInfo<size_t>& info) { return Cases()[info.param].name; }

#ifdef DTF_LARGE_OUTPUT_CASES
INSTANTIATE_TEST_SUITE_P(Large, BatchOutputTest, testing::ValuesIn(CaseIndices(true)), CaseName);
#else
INSTANTIATE_TEST_SUITE_P(Runs, BatchOutputTest, testing::ValuesIn(CaseIndices(false)), CaseName);
#endif

}  // namespace
