#include "platform/win32/Win32Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// A folder's names, grouped by their lower-case form.
struct Listing {
    std::unordered_map<std::string, std::vector<std::string>> byFolded;
    timespec modified{};
    // The folder changed so shortly before it was read that a later change may carry the same
    // time stamp (time stamps are coarse); a miss then always reads the folder again.
    bool unsure = true;
};

struct PathCache {
    std::unordered_map<std::string, Listing> listings;  // by the folder's absolute real path
};

PathCache& Cache() {
    static PathCache cache;
    return cache;
}

std::string FoldCase(const std::string& s) {
    std::string f = s;
    for (char& c : f) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return f;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder == "/") return "/" + name;
    return folder + "/" + name;
}

void AddName(Listing& listing, const std::string& name) {
    std::vector<std::string>& names = listing.byFolded[FoldCase(name)];
    auto at = std::lower_bound(names.begin(), names.end(), name);
    if (at == names.end() || *at != name) names.insert(at, name);
}

void RemoveName(Listing& listing, const std::string& name) {
    auto it = listing.byFolded.find(FoldCase(name));
    if (it == listing.byFolded.end()) return;
    auto& names = it->second;
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    if (names.empty()) listing.byFolded.erase(it);
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Reads the folder afresh; false when it cannot be listed.
bool Scan(const std::string& folder, Listing& listing) {
    DIR* d = opendir(folder.c_str());
    if (!d) return false;
    struct stat st {};
    // The time stamp is taken before the names, so that a change made while reading shows later.
    if (fstat(dirfd(d), &st) != 0) {
        closedir(d);
        return false;
    }
    listing.byFolded.clear();
    listing.modified = st.st_mtim;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    listing.unsure = now.tv_sec - st.st_mtim.tv_sec < 2;
    while (dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        AddName(listing, e->d_name);
    }
    closedir(d);
    return true;
}

bool Lookup(const Listing& listing, const std::string& name, std::string* real) {
    auto it = listing.byFolded.find(FoldCase(name));
    if (it == listing.byFolded.end()) return false;
    const auto& names = it->second;
    *real = std::binary_search(names.begin(), names.end(), name) ? name : names.front();
    return true;
}

// Finds the real spelling of name inside folder (an absolute real path).
bool FindComponent(const std::string& folder, const std::string& name, std::string* real) {
    PathCache& cache = Cache();
    auto it = cache.listings.find(folder);
    if (it == cache.listings.end()) {
        Listing fresh;
        if (!Scan(folder, fresh)) {
            // A folder that may be entered but not listed still opens names spelled exactly.
            struct stat st {};
            if (lstat(Join(folder, name).c_str(), &st) != 0) return false;
            *real = name;
            return true;
        }
        it = cache.listings.emplace(folder, std::move(fresh)).first;
    }
    Listing& listing = it->second;
    if (Lookup(listing, name, real)) return true;

    // Not in the listing: spelled exactly it may have appeared since; otherwise look again when
    // the folder changed.
    struct stat st {};
    if (lstat(Join(folder, name).c_str(), &st) == 0) {
        AddName(listing, name);
        *real = name;
        return true;
    }
    if (stat(folder.c_str(), &st) != 0) {
        cache.listings.erase(it);
        return false;
    }
    if (!listing.unsure && SameTime(st.st_mtim, listing.modified)) return false;
    if (!Scan(folder, listing)) {
        cache.listings.erase(it);
        return false;
    }
    return Lookup(listing, name, real);
}

// Splits an absolute or relative path into its components, relative ones after the working
// folder's; "." is dropped, ".." removes the component before it.
bool Components(const char* path, std::vector<std::string>* parts) {
    std::string whole;
    if (path[0] != '/' && path[0] != '\\') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return false;
        whole = cwd;
        whole += '/';
    }
    whole += path;
    std::string part;
    auto flush = [&]() {
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            if (!parts->empty()) parts->pop_back();
        } else {
            parts->push_back(part);
        }
        part.clear();
    };
    for (char c : whole) {
        if (c == '/' || c == '\\') {
            flush();
        } else {
            part += c;
        }
    }
    flush();
    return true;
}

std::string FolderOf(const std::string& realPath) {
    const size_t slash = realPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return realPath.substr(0, slash);
}

}  // namespace

bool Win32ResolvePath(const char* path, Win32PathMode mode, char* out, size_t outSize,
                      bool* existed) {
    if (existed) *existed = false;
    if (!path || !out || outSize == 0) return false;
    std::vector<std::string> parts;
    if (!Components(path, &parts)) return false;

    std::string real = "/";
    bool found = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string name;
        if (!FindComponent(real, parts[i], &name)) {
            const bool last = i + 1 == parts.size();
            if (!last || mode != Win32PathMode::ForCreate) return false;
            name = parts[i];
            found = false;
        }
        real = Join(real, name);
    }
    if (real.size() + 1 > outSize) return false;
    memcpy(out, real.c_str(), real.size() + 1);
    if (existed) *existed = found;
    return true;
}

void Win32PathLearn(const char* realPath) {
    if (!realPath) return;
    const std::string real = realPath;
    auto it = Cache().listings.find(FolderOf(real));
    if (it == Cache().listings.end()) return;
    AddName(it->second, real.substr(real.find_last_of('/') + 1));
}

void Win32PathForget(const char* realPath) {
    if (!realPath) return;
    const std::string real = realPath;
    PathCache& cache = Cache();
    auto it = cache.listings.find(FolderOf(real));
    if (it != cache.listings.end()) RemoveName(it->second, real.substr(real.find_last_of('/') + 1));
    // A removed folder takes its own listing and those below it along.
    const std::string below = real + "/";
    for (auto l = cache.listings.begin(); l != cache.listings.end();) {
        if (l->first == real || l->first.compare(0, below.size(), below) == 0) {
            l = cache.listings.erase(l);
        } else {
            ++l;
        }
    }
}

void Win32PathForgetFolders(const char* realPath) {
    if (!realPath || realPath[0] != '/') return;
    std::string folder = realPath;
    PathCache& cache = Cache();
    while (true) {
        cache.listings.erase(folder);
        if (folder == "/") break;
        folder = FolderOf(folder);
    }
}

void Win32PathResetCache() { Cache().listings.clear(); }
