#include "bench/BenchChild.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Libraries/SgSDK/core/SgStream.h"
#include "bench/BenchRatio.h"

namespace PelvorBench {

namespace {

constexpr const char* kReadFile = "--child=read-file";
constexpr const char* kSceneLoad = "--child=scene-load";
constexpr const char* kReadFileWarm = "--child=read-file-warm";
constexpr const char* kSceneLoadWarm = "--child=scene-load-warm";
constexpr const char* kFixedDatabase = "--child=fixed-database";

// A field of /proc/self/status in bytes.
double StatusBytes(const char* field) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kib = 0;
    const size_t n = strlen(field);
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, field, n) == 0 && line[n] == ':') {
            kib = atof(line + n + 1);
            break;
        }
    }
    fclose(f);
    return kib * 1024;
}

// Lets VmHWM start again from the present resident size.
void ResetPeak() {
    const int fd = open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0) return;
    if (write(fd, "5", 1) != 1) perror("clear_refs");
    close(fd);
}

bool ReadAll(int fd, char* bytes, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, bytes + got, size - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got == size;
}

// The 2 MiB pages the loader's heap asks the kernel for (x86-64's large page).
constexpr size_t kLargePageBytes = size_t(2) << 20;

// Memory of the kind the loader's heap gets: an anonymous region on 2 MiB boundaries that the
// kernel is advised to back with large pages (madvise(MADV_HUGEPAGE)), as the heap advises its
// reservation. With malloc's small pages a fresh read() took a fault every 4 KiB and spent nearly
// all its time in the kernel, which the loader does not: the ratio then measured the page size.
class LargePageBuffer {
public:
    ~LargePageBuffer() {
        if (m_pvRegion) munmap(m_pvRegion, m_uiLength);
    }
    // Null when the region cannot be mapped; the advice is only advice, as it is for the heap.
    char* Allocate(size_t size) {
        m_uiLength = (size + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
        // Mapped a large page longer, then trimmed to start on a large page's boundary.
        const size_t mapped = m_uiLength + kLargePageBytes;
        void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return nullptr;
        const uintptr_t start = reinterpret_cast<uintptr_t>(p);
        const uintptr_t aligned = (start + kLargePageBytes - 1) & ~(uintptr_t(kLargePageBytes) - 1);
        if (aligned > start) munmap(p, aligned - start);
        const size_t tail = start + mapped - (aligned + m_uiLength);
        if (tail > 0) munmap(reinterpret_cast<void*>(aligned + m_uiLength), tail);
        m_pvRegion = reinterpret_cast<void*>(aligned);
        madvise(m_pvRegion, m_uiLength, MADV_HUGEPAGE);
        return static_cast<char*>(m_pvRegion);
    }

private:
    void* m_pvRegion = nullptr;
    size_t m_uiLength = 0;
};

// The file's bytes with read(), into fresh memory or (warm) into memory that an earlier read of
// the same file has faulted in, of the page kind the loader's heap has. The bytes are kept until
// the peak is read, as the loaded scene is.
class FileRead {
public:
    FileRead(const char* path, bool warm) : m_bWarm(warm), m_iFd(open(path, O_RDONLY)) {
        struct stat st;
        m_bOk = m_iFd >= 0 && fstat(m_iFd, &st) == 0;
        m_uiSize = m_bOk ? static_cast<size_t>(st.st_size) : 0;
        if (m_bOk && warm) {
            m_pcBytes = m_kMemory.Allocate(m_uiSize);
            m_bOk = m_pcBytes && ReadAll(m_iFd, m_pcBytes, m_uiSize) && lseek(m_iFd, 0, SEEK_SET) == 0;
        }
    }
    ~FileRead() {
        if (m_iFd >= 0) close(m_iFd);
    }
    bool Timed() {
        if (!m_bWarm && m_bOk) m_pcBytes = m_kMemory.Allocate(m_uiSize);
        m_bOk = m_bOk && m_pcBytes && ReadAll(m_iFd, m_pcBytes, m_uiSize);
        benchmark::DoNotOptimize(m_pcBytes);
        return m_bOk;
    }

private:
    bool m_bWarm;
    int m_iFd;
    bool m_bOk = false;
    size_t m_uiSize = 0;
    LargePageBuffer m_kMemory;
    char* m_pcBytes = nullptr;
};

// The file loaded as a scene; warm, a first load is made and freed before the timed one, so that
// the heap holds the memory the timed one needs.
class SceneLoad {
public:
    SceneLoad(const char* path, bool warm) : m_pcPath(path) {
        if (warm) {
            SgStream first;
            m_bOk = first.Load(path) && first.GetTopLevelObjectCount() > 0;
        }
    }
    bool Timed() { return m_bOk && m_kStream.Load(m_pcPath) && m_kStream.GetTopLevelObjectCount() > 0; }

private:
    const char* m_pcPath;
    bool m_bOk = true;
    SgStream m_kStream;
};

// The game's database from the table files in the folder, kept loaded until the process ends.
class DatabaseLoad {
public:
    bool Timed() { return LoadFixedDatabaseTables(); }
};

struct KernelWork {
    double m_dFaults = 0;
    double m_dSystemSeconds = 0;
};

KernelWork KernelWorkSoFar() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return KernelWork{static_cast<double>(usage.ru_minflt + usage.ru_majflt),
                      static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) * 1e-6};
}

// Times one side's step and prints what it measured; a warm side's first pass, made when the side
// is built, is no part of the figures.
template <class Side>
int TimeStep(Side& side, const char* command, const char* path, bool scene) {
    ResetPeak();
    const double residentBefore = StatusBytes("VmRSS");
    const KernelWork before = KernelWorkSoFar();
    bool ok = false;
    const double seconds = Seconds([&] { ok = side.Timed(); });
    const double peak = StatusBytes("VmHWM");
    const KernelWork after = KernelWorkSoFar();
    if (!ok) {
        fprintf(stderr, "%s failed on %s: %s\n", command, path, scene ? SgStream::LastErrorText() : "read");
        return 1;
    }
    printf("%.9f %.0f %.0f %.6f\n", seconds, peak - residentBefore, after.m_dFaults - before.m_dFaults,
           after.m_dSystemSeconds - before.m_dSystemSeconds);
    fflush(stdout);
    // The process ends here; tearing the scene down is no part of the measurement.
    _exit(0);
}

}  // namespace

bool IsChildCommand(const char* argument) {
    for (const char* command : {kReadFile, kSceneLoad, kReadFileWarm, kSceneLoadWarm, kFixedDatabase}) {
        if (strcmp(argument, command) == 0) return true;
    }
    return false;
}

int RunChild(int argc, char** argv) {
    if (argc < 3) return 2;
    const char* command = argv[1];
    if (strcmp(command, kFixedDatabase) == 0) {
        DatabaseLoad side;
        return TimeStep(side, command, argv[2], false);
    }
    const bool warm = strcmp(command, kReadFileWarm) == 0 || strcmp(command, kSceneLoadWarm) == 0;
    if (strcmp(command, kSceneLoad) == 0 || strcmp(command, kSceneLoadWarm) == 0) {
        SceneLoad side(argv[2], warm);
        return TimeStep(side, command, argv[2], true);
    }
    FileRead side(argv[2], warm);
    return TimeStep(side, command, argv[2], false);
}

ChildResult RunInFreshProcess(const char* command, const std::string& folder, const std::string& name) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (chdir(folder.c_str()) == 0)
            execl("/proc/self/exe", "pelvor_bench", command, name.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char text[128] = {};
    size_t got = 0;
    for (ssize_t n; got + 1 < sizeof text && (n = read(fds[0], text + got, sizeof text - 1 - got)) > 0;) {
        got += static_cast<size_t>(n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.m_bOk = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                   sscanf(text, "%lf %lf %lf %lf", &result.m_dSeconds, &result.m_dPeakGrowthBytes, &result.m_dPageFaults,
                          &result.m_dSystemSeconds) == 4;
    return result;
}

}  // namespace PelvorBench
