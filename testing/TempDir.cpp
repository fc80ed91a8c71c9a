// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Makes a uniquely named folder for a test and removes it with its contents when the object ends.
// mkdtemp writes the final name over the X's in the template, and that name is kept in path_. The
// destructor works with error codes, so a failed cleanup does not throw. The two functions at the
// end read and write whole files in binary mode, so line breaks stay as they are.
TTempDir::TTempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "dtf-test-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TTempDir::~TTempDir() {
    std::error_code ec;
    // Give back write permission first, in case a test took it away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty string, the same result as an empty file.
std::string ReadAllBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAllBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
