// Writes the demo data set into the folder given as the only argument (the build runs it when its
// sources change).
#include <cstdio>

#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "tools/demodata/PelvorDemoData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    VeskSupportStartup();
    SgEngineStartup();
    const bool bWritten = PelvorDemoData::WriteAll(argv[1]);
    SgEngineShutdown();
    VeskSupportShutdown();
    if (!bWritten) fprintf(stderr, "%s: the demo data could not be written into %s\n", argv[0], argv[1]);
    return bWritten ? 0 : 1;
}
