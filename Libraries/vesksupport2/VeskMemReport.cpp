// The heap-usage report: a table of allocation sites with the blocks and bytes each holds.
#include <cstring>
#include <strings.h>
#include <vector>

#include "Libraries/vesksupport2/VeskHeap.h"
#include "Libraries/vesksupport2/VeskHeapTable.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace {

// One row of the report: a site name and line, with the usable bytes and block count of the blocks
// counted against it.
struct Site {
    const char* m_pcName = "";
    int m_iLine = 0;
    uint64_t m_uiBytes = 0;
    uint64_t m_uiBlocks = 0;
};

// Site name without regard to case, then line.
int CompareSites(const char* name, int line, const Site& site) {
    const int byName = strcasecmp(name, site.m_pcName);
    if (byName != 0) return byName;
    return line < site.m_iLine ? -1 : (line > site.m_iLine ? 1 : 0);
}

// The table lives in the C run time's heap: the walk must not allocate in the heaps it walks.
struct Table {
    std::vector<Site> m_kSites;

    // The binary search keeps m_kSites sorted by CompareSites. A match adds to its row; otherwise
    // low ends at the insertion point, so each name and line pair has exactly one row.
    void Add(const char* name, int line, uint64_t bytes) {
        size_t low = 0;
        size_t high = m_kSites.size();
        while (low < high) {
            const size_t mid = (low + high) / 2;
            const int c = CompareSites(name, line, m_kSites[mid]);
            if (c == 0) {
                m_kSites[mid].m_uiBytes += bytes;
                ++m_kSites[mid].m_uiBlocks;
                return;
            }
            if (c < 0) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        m_kSites.insert(m_kSites.begin() + static_cast<std::ptrdiff_t>(low), Site{name, line, bytes, 1});
    }
};

void CountBlock(void* block, void* context) {
    const uint32_t word = VeskHeap::ReadHeader(block);
    // Blocks carry no site, so every block lands in the row ("", 0). The bytes are the header's
    // units less the 4-byte header: 3 units count 44 bytes.
    static_cast<Table*>(context)->Add("", 0, VeskHeapUsedBlock::UsableBytes(VeskHeapUsedBlock::Units(word)));
}

}  // namespace

namespace VeskMem {

CReportOptions* GetReportOptions() {
    static CReportOptions options;
    return &options;
}

CUsageTotals ReportUsage(const CReportOptions* options) {
    // A null options pointer selects every heap id. Bit id of the mask selects heap id, so a mask
    // of 0x1 walks only the default heap.
    const uint32_t mask = options ? options->m_uiHeapMask : 0xFFFFFFFFu;
    Table table;
    const VeskHeapTable* heaps = VeskHeapTable::Get();
    for (uint32_t id = 0; heaps && id < VeskHeapTable::kMaxHeaps; ++id) {
        // Ids without a registered handle are skipped before the walk.
        if ((mask & (1u << id)) && heaps->GetHandle(id)) ForEachUsedBlock(id, CountBlock, &table);
    }
    CUsageTotals totals;
    totals.m_uiSites = static_cast<uint32_t>(table.m_kSites.size());
    for (const Site& site : table.m_kSites) {
        totals.m_uiBlocks += site.m_uiBlocks;
        totals.m_uiBytes += site.m_uiBytes;
    }
    return totals;
}

}  // namespace VeskMem
