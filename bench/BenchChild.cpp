#include "bench/BenchChild.h"

#include <fcntl.h>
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

bool ReadWholeFileFresh(const char* path) {
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    char* bytes = ok ? static_cast<char*>(malloc(static_cast<size_t>(st.st_size))) : nullptr;
    size_t got = 0;
    while (bytes && got < static_cast<size_t>(st.st_size)) {
        const ssize_t n = read(fd, bytes + got, static_cast<size_t>(st.st_size) - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ok = bytes && got == static_cast<size_t>(st.st_size);
    benchmark::DoNotOptimize(bytes);
    close(fd);
    // Kept until the peak is read, as the loaded scene is.
    return ok;
}

}  // namespace

bool IsChildCommand(const char* argument) {
    return strcmp(argument, kReadFile) == 0 || strcmp(argument, kSceneLoad) == 0 || strcmp(argument, kFixedDatabase) == 0;
}

int RunChild(int argc, char** argv) {
    if (argc < 3) return 2;
    const bool scene = strcmp(argv[1], kSceneLoad) == 0;
    const bool database = strcmp(argv[1], kFixedDatabase) == 0;
    ResetPeak();
    const double before = StatusBytes("VmRSS");
    bool ok = false;
    SgStream stream;
    const double seconds = Seconds([&] {
        ok = database ? LoadFixedDatabaseTables()
             : scene  ? stream.Load(argv[2]) && stream.GetTopLevelObjectCount() > 0
                      : ReadWholeFileFresh(argv[2]);
    });
    const double peak = StatusBytes("VmHWM");
    if (!ok) {
        fprintf(stderr, "%s failed on %s: %s\n", argv[1], argv[2], scene ? SgStream::LastErrorText() : "read");
        return 1;
    }
    printf("%.9f %.0f\n", seconds, peak - before);
    fflush(stdout);
    // The process ends here; tearing the scene down is no part of the measurement.
    _exit(0);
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
                   sscanf(text, "%lf %lf", &result.m_dSeconds, &result.m_dPeakGrowthBytes) == 2;
    return result;
}

}  // namespace PelvorBench
