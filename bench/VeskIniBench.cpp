// INI files at the size of the game's largest tables (about 5 MB, 6,800 sections): opening and
// parsing beside read() of the file, and key look-ups beside a std::unordered_map of the same
// sections and keys. Beside them the game's own pattern: a set of small files, each opened,
// parsed and asked for every key once, section by section, beside the same files read into a
// std::map of sections of std::maps of keys. The texts are generated.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileReader.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "bench/BenchRatio.h"
#include "tests/support/TempDir.h"

namespace {

using namespace PelvorBench;

constexpr int kSections = 6800;
constexpr int kKeysPerSection = 27;
constexpr int kQueries = 20000;

// The framework opens files relative to its data roots: the files are read from the working
// folder, one for all the rows.
const TempDir& WorkFolder() {
    static const TempDir folder(true);
    return folder;
}

struct IniInput {
    std::string m_kPath;
    std::string m_kText;
    std::vector<std::pair<std::string, std::string>> m_kQueries;
};

std::string SectionName(int s) { return std::string("Vehicle_").append(std::to_string(s)).append("_Setup"); }
std::string KeyName(int k) { return std::string("Parameter").append(std::to_string(k)).append(k % 3 ? "Max" : "Scale"); }

const IniInput& Input() {
    static std::unique_ptr<IniInput> input;
    if (input) return *input;
    input = std::make_unique<IniInput>();
    Lcg random(104);
    std::string& text = input->m_kText;
    text = "// generated tuning table\r\n";
    for (int s = 0; s < kSections; ++s) {
        text.append("\r\n[").append(SectionName(s)).append("]\r\n");
        if (s % 10 == 0) text += "// tuned by hand\r\n";
        for (int k = 0; k < kKeysPerSection; ++k) {
            text.append(KeyName(k)).append(" = ").append(std::to_string(random.Below(100000)));
            if (k % 4 == 0) {
                text.append(".").append(std::to_string(random.Below(1000)));
                text.append(", ").append(std::to_string(random.Below(50)));
            }
            text.append("\r\n");
        }
    }
    input->m_kPath = "table.ini";
    WriteWholeFile(WorkFolder() / input->m_kPath, text);
    for (int q = 0; q < kQueries; ++q) {
        input->m_kQueries.emplace_back(SectionName(static_cast<int>(random.Below(kSections))),
                                       KeyName(static_cast<int>(random.Below(kKeysPerSection))));
    }
    return *input;
}

CVeskRCPtr<CVeskIniFile> OpenIni(const std::string& path) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFile(VeskString(path.c_str())));
    CVeskIniFileReader reader{VeskString(path.c_str())};
    file->Parse(reader);
    return file;
}

// Both sides are timed up to the text in memory; freeing it afterwards is not part of the row.
void BM_IniOpenAndParse(benchmark::State& state) {
    const IniInput& input = Input();
    RunAgainstMeasured(
        state, Ratio::Speed,
        [&] {
            CVeskRCPtr<CVeskIniFile> file;
            const double seconds = Seconds([&] { file = OpenIni(input.m_kPath); });
            if (file->GetSectionCount() != kSections) state.SkipWithError("wrong section count");
            return seconds;
        },
        [&] {
            // Plain read() into a buffer that nothing fills first, as the parser's text is.
            std::unique_ptr<char[]> bytes;
            const double seconds = Seconds([&] {
                const size_t size = input.m_kText.size();
                const int fd = open(input.m_kPath.c_str(), O_RDONLY);
                bytes.reset(new char[size]);
                const ssize_t n = fd >= 0 ? read(fd, bytes.get(), size) : -1;
                if (fd >= 0) close(fd);
                if (n != static_cast<ssize_t>(size)) state.SkipWithError("short read");
                benchmark::DoNotOptimize(bytes.get());
            });
            return seconds;
        });
    state.counters["file_MB"] = static_cast<double>(input.m_kText.size()) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.m_kText.size()));
}
BENCHMARK(BM_IniOpenAndParse)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IniKeyLookup(benchmark::State& state) {
    const IniInput& input = Input();
    CVeskRCPtr<CVeskIniFile> file = OpenIni(input.m_kPath);
    // The same sections and keys with their value texts, spelled as the file spells them.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> map;
    for (int s = 0; s < file->GetSectionCount(); ++s) {
        const CVeskIniSection* section = file->GetSection(s);
        auto& keys = map[section->GetName().GetText()];
        for (int e = 0; e < section->GetEntryCount(); ++e) {
            const std::string entry = section->GetEntry(e)->GetText();
            const size_t eq = entry.find('=');
            keys.emplace(entry.substr(0, eq), entry.substr(eq + 1));
        }
    }
    long long iniSum = 0, mapSum = 0;
    RunAgainst(
        state, Ratio::Time,
        [&] {
            for (const auto& [section, key] : input.m_kQueries) iniSum += file->GetInt(section.c_str(), key.c_str(), -1);
        },
        [&] {
            for (const auto& [section, key] : input.m_kQueries) {
                const auto s = map.find(section);
                const auto k = s == map.end() ? decltype(s->second.end())() : s->second.find(key);
                mapSum += (s != map.end() && k != s->second.end()) ? atoi(k->second.c_str()) : -1;
            }
        });
    if (iniSum != mapSum) state.SkipWithError("the INI file and the map disagree");
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_IniKeyLookup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The game's INI files: 91 small files of about 104 KB in all, the largest about 6 KB, sections
// of about 8 keys (from 1 to 15), every key a name of two words, values numbers and lists.
constexpr int kSmallFiles = 91;

struct SmallFile {
    std::string m_kPath;
    // Every key of the file once: section by section in file order, the keys of a section in
    // an order of their own (the game asks in its code's order, not the file's).
    std::vector<std::pair<std::string, std::string>> m_kQueries;
};

struct SmallFileSet {
    std::vector<SmallFile> m_kFiles;
    size_t m_uiBytes = 0;
    size_t m_uiLargest = 0;
};

const SmallFileSet& SmallFiles() {
    static std::unique_ptr<SmallFileSet> set;
    if (set) return *set;
    set = std::make_unique<SmallFileSet>();
    static const char* const kWords[] = {"Max",   "Min",   "Start", "Speed",  "Turn",   "Rate",   "Scale",
                                         "Color", "Offset", "Radius", "Sound", "Volume", "Delay",  "Time",
                                         "Count", "Width",  "Height", "Mass",  "Grip",   "Fade",   "Light"};
    constexpr uint32_t kWordCount = sizeof kWords / sizeof kWords[0];
    Lcg random(160);
    std::filesystem::create_directories(WorkFolder() / "data/ini");
    for (int f = 0; f < kSmallFiles; ++f) {
        SmallFile file;
        file.m_kPath = std::string("data/ini/Setting").append(std::to_string(f)).append(".ini");
        // Most files hold a few sections; every fifteenth is one of the large tables.
        const int sections = f % 15 == 7 ? 26 + static_cast<int>(random.Below(8)) : 1 + static_cast<int>(random.Below(9));
        std::string text = "// generated settings\r\n";
        for (int s = 0; s < sections; ++s) {
            const std::string section = std::string(kWords[random.Below(kWordCount)]).append("_").append(std::to_string(s));
            text.append("\r\n[").append(section).append("]\r\n");
            const int keys = 1 + static_cast<int>(random.Below(15));
            std::vector<std::string> names;
            while (static_cast<int>(names.size()) < keys) {
                std::string key = std::string(kWords[random.Below(kWordCount)]).append(kWords[random.Below(kWordCount)]);
                if (std::find(names.begin(), names.end(), key) == names.end()) names.push_back(key);
            }
            for (const std::string& key : names) {
                text.append(key).append(" = ").append(std::to_string(random.Below(2000)));
                if (random.Below(3) == 0) text.append(".").append(std::to_string(random.Below(100)));
                if (random.Below(5) == 0) text.append(", ").append(std::to_string(random.Below(50)));
                text.append("\r\n");
            }
            for (size_t k = names.size(); k > 1; --k) std::swap(names[k - 1], names[random.Below(static_cast<uint32_t>(k))]);
            for (const std::string& key : names) file.m_kQueries.emplace_back(section, key);
        }
        WriteWholeFile(WorkFolder() / file.m_kPath, text);
        set->m_uiBytes += text.size();
        set->m_uiLargest = std::max(set->m_uiLargest, text.size());
        set->m_kFiles.push_back(std::move(file));
    }
    return *set;
}

using NestedMap = std::map<std::string, std::map<std::string, std::string>>;

// The same syntax read into the nested map: blanks around names and values dropped, comments and
// other lines skipped, the first of duplicate keys kept.
void ParseIntoMap(std::string_view text, NestedMap& map) {
    std::map<std::string, std::string>* section = nullptr;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const auto trim = [&](std::string_view v) {
        while (!v.empty() && isBlank(v.front())) v.remove_prefix(1);
        while (!v.empty() && isBlank(v.back())) v.remove_suffix(1);
        return v;
    };
    while (!text.empty()) {
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end);
        while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
        if (line.empty() || line.front() == '/') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close != std::string_view::npos) section = &map[std::string(trim(line.substr(1, close - 1)))];
            continue;
        }
        const size_t equals = line.find('=');
        if (!section || equals == std::string_view::npos) continue;
        section->emplace(std::string(trim(line.substr(0, equals))), std::string(trim(line.substr(equals + 1))));
    }
}

// The game's pattern over its small files: each file opened, parsed and asked for every key once,
// then dropped. Both sides are timed whole, freeing included.
void BM_IniSmallFilesAskedOnce(benchmark::State& state) {
    const SmallFileSet& set = SmallFiles();
    long long iniSum = 0, mapSum = 0;
    RunAgainst(
        state, Ratio::Time,
        [&] {
            for (const SmallFile& small : set.m_kFiles) {
                CVeskRCPtr<CVeskIniFile> file = OpenIni(small.m_kPath);
                for (const auto& [section, key] : small.m_kQueries) iniSum += file->GetInt(section.c_str(), key.c_str(), -1);
            }
        },
        [&] {
            for (const SmallFile& small : set.m_kFiles) {
                NestedMap map;
                const int fd = open(small.m_kPath.c_str(), O_RDONLY);
                struct stat st {};
                if (fd < 0 || fstat(fd, &st) != 0) {
                    state.SkipWithError("cannot open a small file");
                    if (fd >= 0) close(fd);
                    return;
                }
                const size_t size = static_cast<size_t>(st.st_size);
                std::unique_ptr<char[]> bytes(new char[size]);
                const ssize_t n = read(fd, bytes.get(), size);
                close(fd);
                ParseIntoMap(std::string_view(bytes.get(), n > 0 ? static_cast<size_t>(n) : 0), map);
                for (const auto& [section, key] : small.m_kQueries) {
                    const auto s = map.find(section);
                    const auto k = s == map.end() ? decltype(s->second.end())() : s->second.find(key);
                    mapSum += (s != map.end() && k != s->second.end()) ? atoi(k->second.c_str()) : -1;
                }
            }
        });
    if (iniSum != mapSum) state.SkipWithError("the INI files and the maps disagree");
    state.counters["files_KB"] = static_cast<double>(set.m_uiBytes) / 1e3;
    state.counters["largest_KB"] = static_cast<double>(set.m_uiLargest) / 1e3;
    size_t queries = 0;
    for (const SmallFile& small : set.m_kFiles) queries += small.m_kQueries.size();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries));
}
BENCHMARK(BM_IniSmallFilesAskedOnce)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
