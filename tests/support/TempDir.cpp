/*
 * Makes a temporary folder per test and removes it, and reads or writes whole files in binary. The
 * constructor sets m_path only when mkdtemp succeeds. The destructor goes back to the previous
 * working folder before it removes anything, so the process is never left inside a deleted folder.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

TempDir::TempDir(bool enter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelvor-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in the buffer itself. On failure m_path stays empty, so
    // nothing is entered and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data())) m_path = made;
    if (enter && !m_path.empty()) {
        m_previous = std::filesystem::current_path().string();
        std::filesystem::current_path(m_path);
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // Errors go into ec here and below, so a failed step cannot throw out of the destructor.
    if (!m_previous.empty()) std::filesystem::current_path(m_previous, ec);
    if (m_path.empty()) return;
    // Give back write permission a test may have taken away, so that removal works.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives the same empty string as an empty file.
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
