#pragma once
// Running the program as it ships, headless (SDL's dummy video driver, OpenGL offscreen through
// EGL), on the generated demo data in a process of its own, and reading what it leaves behind:
// screenshots and the debug log.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

namespace ProgramRun {

// A screenshot as RGB rows, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    std::array<double, 3> Mean(int x0, int x1, int y0, int y1) const {
        std::array<double, 3> sum{};
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                for (int c = 0; c < 3; ++c) sum[c] += rgb[static_cast<size_t>((y * width + x) * 3 + c)];
            }
        }
        const double n = static_cast<double>((x1 - x0) * (y1 - y0));
        for (double& v : sum) v /= n;
        return sum;
    }
    // The share of pixels whose channels are all above the level.
    double BrightShare(int x0, int x1, int y0, int y1, int level) const {
        int bright = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
                bright += p[0] > level && p[1] > level && p[2] > level;
            }
        }
        return static_cast<double>(bright) / static_cast<double>((x1 - x0) * (y1 - y0));
    }
};

// Uncompressed 24- or 32-bit TGA; an empty picture for anything else.
inline Picture ReadTga(const std::string& bytes) {
    Picture picture;
    if (bytes.size() < 18 || bytes[2] != 2) return picture;
    const auto u8 = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const int width = u8(12) | (u8(13) << 8);
    const int height = u8(14) | (u8(15) << 8);
    const int bytesPerPixel = u8(16) / 8;
    const bool topFirst = (u8(17) & 0x20) != 0;
    const size_t start = 18 + u8(0);
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) ||
        bytes.size() < start + static_cast<size_t>(width * height * bytesPerPixel)) {
        return picture;
    }
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
        const int row = topFirst ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const size_t in = start + static_cast<size_t>((row * width + x) * bytesPerPixel);
            uint8_t* out = &picture.rgb[static_cast<size_t>((y * width + x) * 3)];
            out[0] = u8(in + 2);
            out[1] = u8(in + 1);
            out[2] = u8(in);
        }
    }
    return picture;
}

// The user INI with the memory-card window's messages shown for a tenth of a second each, unless
// it sets them itself: the boot shows that window in every run, and its default of 3 seconds a
// message would make up most of a short run.
inline std::string WithShortCardMessages(const std::string& kUserIni) {
    if (kUserIni.find("[MemoryCardPC]") != std::string::npos) return kUserIni;
    return kUserIni + "\r\n[MemoryCardPC]\r\nMessageTime=0.10\r\nActionMessageTime=0.10\r\n\r\n";
}

// The generated "Pelvor.ini" for the runs of the text test menus: those menus in place of the
// game's ([Boot] "Menu Mode" 1) and no start-up clips ([General] "DisableIntro" 1). Empty when the
// generated file lacks a line this changes.
inline std::string GeneratedIniWithTextMenus() {
    std::string kIni = ReadWholeFile(std::string(PELVOR_DEMO_DATA_PATH) + "/Pelvor.ini");
    for (const auto& [kFrom, kTo] : {std::pair<std::string, std::string>{"Menu Mode=0\r\n", "Menu Mode=1\r\n"},
                                     std::pair<std::string, std::string>{"DisableIntro=0\r\n", "DisableIntro=1\r\n"}}) {
        const size_t uiAt = kIni.find(kFrom);
        if (uiAt == std::string::npos) return "";
        kIni.replace(uiAt, kFrom.size(), kTo);
    }
    return kIni;
}

// A started run: its process, -1 when it did not start.
struct Process {
    pid_t pid = -1;
};

// Starts the program with the folder's "user" folder as user data root and its "work" folder as
// working folder, the run length and the screenshot frames; a user INI text, when given, stands
// in front of the generated "Pelvor.ini". Extra variables are set after those (an empty value
// counts as unset for the program); with bOwnData the run reads a copy of the generated data in
// the folder's "data" folder, which the caller may change before the run. The program's standard
// output goes to the folder's "stdout.txt", and with bKeepStderr its standard error to
// "stderr.txt" (otherwise it stays the test's, where sanitizer reports show).
using Variables = std::vector<std::pair<std::string, std::string>>;
inline Process Start(const TempDir& kDir, const char* pcRunFrames, const char* pcShotFrames, const std::string& kUserIni,
                     const Variables& kExtra = {}, bool bOwnData = false, bool bKeepStderr = false) {
    const std::string user = kDir / "user";
    const std::string work = kDir / "work";
    const std::string output = kDir / "stdout.txt";
    const std::string errors = kDir / "stderr.txt";
    const char* program = PELVOR_PROGRAM_PATH;
    const std::string dataCopy = kDir / "data";
    if (bOwnData && !std::filesystem::exists(dataCopy)) {
        std::error_code error;
        std::filesystem::copy(PELVOR_DEMO_DATA_PATH, dataCopy, std::filesystem::copy_options::recursive, error);
        if (error) return {};
    }
    const std::string data = bOwnData ? dataCopy : std::string(PELVOR_DEMO_DATA_PATH);
    // A user folder prepared by the caller (a save of an earlier run) is used as it is.
    if ((mkdir(user.c_str(), 0755) != 0 && errno != EEXIST) || mkdir(work.c_str(), 0755) != 0) return {};
    if (!kUserIni.empty() && !WriteWholeFile(user + "/Pelvor.ini", WithShortCardMessages(kUserIni))) return {};
    // The child's environment is made before the fork: runs go on parallel threads, and a child
    // of a threaded process may only call async-signal-safe functions until it runs the program
    // (an allocation there can wait for ever on a lock another thread held at the fork).
    Variables kVariables = {{"SDL_VIDEODRIVER", "dummy"},
                            // The silent output, paced by the program's clock: no sound card, and
                            // no device thread.
                            {"PELVOR_SOUND_OUTPUT", "null"},
                            {"PELVOR_DATA", data},
                            {"PELVOR_USER_DIR", user},
                            {"PELVOR_RUN_FRAMES", pcRunFrames},
                            {"PELVOR_SHOT_FRAMES", pcShotFrames}};
    kVariables.insert(kVariables.end(), kExtra.begin(), kExtra.end());
    std::vector<std::string> kEnvironment;
    for (char** ppcEntry = environ; *ppcEntry; ++ppcEntry) {
        const std::string kEntry = *ppcEntry;
        const std::string kName = kEntry.substr(0, kEntry.find('='));
        bool bReplaced = false;
        for (const auto& [name, value] : kVariables) bReplaced = bReplaced || name == kName;
        if (!bReplaced) kEnvironment.push_back(kEntry);
    }
    // A later setting of the same name wins, as setenv in order would give.
    for (size_t i = 0; i < kVariables.size(); ++i) {
        bool bLater = false;
        for (size_t j = i + 1; j < kVariables.size(); ++j) bLater = bLater || kVariables[j].first == kVariables[i].first;
        if (!bLater) kEnvironment.push_back(kVariables[i].first + "=" + kVariables[i].second);
    }
    std::vector<char*> kEnvp;
    for (std::string& kEntry : kEnvironment) kEnvp.push_back(kEntry.data());
    kEnvp.push_back(nullptr);
    char* apcArgv[] = {const_cast<char*>(program), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(work.c_str()) != 0) _exit(126);
        const int iOutput = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (iOutput < 0 || dup2(iOutput, 1) < 0) _exit(126);
        close(iOutput);
        if (bKeepStderr) {
            const int iErrors = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (iErrors < 0 || dup2(iErrors, 2) < 0) _exit(126);
            close(iErrors);
        }
        execve(program, apcArgv, kEnvp.data());
        _exit(127);
    }
    return {child};
}

// Waits for the run's end. Returns the wait status, -1 when it did not run.
inline int Wait(const Process& kProcess) {
    int status = -1;
    if (kProcess.pid > 0 && waitpid(kProcess.pid, &status, 0) != kProcess.pid) status = -1;
    return status;
}

// Start and Wait in one.
inline int Run(const TempDir& kDir, const char* pcRunFrames, const char* pcShotFrames, const std::string& kUserIni,
               const Variables& kExtra = {}, bool bOwnData = false) {
    return Wait(Start(kDir, pcRunFrames, pcShotFrames, kUserIni, kExtra, bOwnData));
}

// The screenshot of that number the run wrote.
inline Picture Shot(const TempDir& kDir, int number) {
    char name[64];
    snprintf(name, sizeof name, "user/data/ScreenShots/ScreenShot%04d.tga", number);
    return ReadTga(ReadWholeFile(kDir / name));
}

// An INI text written by the program (its report, its data files) as section to key to value maps.
using Section = std::map<std::string, std::string>;
inline std::map<std::string, Section> ParseReport(const std::string& kText) {
    std::map<std::string, Section> kSections;
    std::istringstream kLines(kText);
    std::string kLine;
    Section* pkSection = nullptr;
    while (std::getline(kLines, kLine)) {
        if (!kLine.empty() && kLine.back() == '\r') kLine.pop_back();
        if (kLine.size() > 2 && kLine.front() == '[' && kLine.back() == ']') {
            pkSection = &kSections[kLine.substr(1, kLine.size() - 2)];
        } else if (const size_t uiEq = kLine.find('='); pkSection && uiEq != std::string::npos) {
            (*pkSection)[kLine.substr(0, uiEq)] = kLine.substr(uiEq + 1);
        }
    }
    return kSections;
}

// A key's value as a number, -1 when the key is missing.
inline int Int(const Section& kSection, const std::string& kKey) {
    const auto it = kSection.find(kKey);
    return it == kSection.end() ? -1 : std::stoi(it->second);
}

inline double Real(const Section& kSection, const std::string& kKey) {
    const auto it = kSection.find(kKey);
    return it == kSection.end() ? -1.0 : std::stod(it->second);
}

}  // namespace ProgramRun
