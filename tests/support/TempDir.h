#pragma once
// A temporary folder for one test, removed with everything in it when the object dies. With
// enter = true the working folder moves into it for the object's lifetime (the logs are written
// to the working folder).
#include <string>

class TempDir {
public:
    explicit TempDir(bool enter = false);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of a name inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
    std::string m_previous;
};

// Whole contents of a file ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);
// Writes the bytes to the file, replacing it; false on failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
