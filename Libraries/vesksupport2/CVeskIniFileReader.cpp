#include "Libraries/vesksupport2/CVeskIniFileReader.h"

#include <algorithm>
#include <cctype>

#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/CVeskLzssCodec.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace {

// The whole file in as few reads as the system allows.
constexpr int kPiece = 1 << 30;

// A block of the allocator table, freed with its size when the holder goes.
struct CBlock {
    explicit CBlock(int size) : iSize(size), pcBytes(size > 0 ? static_cast<char*>(VeskMem::Alloc(static_cast<size_t>(size))) : nullptr) {}
    ~CBlock() {
        if (pcBytes) VeskMem::Free(pcBytes, static_cast<size_t>(iSize));
    }
    CBlock(const CBlock&) = delete;
    CBlock& operator=(const CBlock&) = delete;
    int iSize;
    char* pcBytes;
};

// Reads up to size bytes; the bytes that came before a read yielded nothing.
int ReadUpTo(int handle, char* bytes, int size) {
    int total = 0;
    while (total < size) {
        const int want = size - total < kPiece ? size - total : kPiece;
        const int n = VeskFileRead(handle, bytes + total, want);
        if (n <= 0) break;
        total += n;
    }
    return total;
}

}  // namespace

CVeskIniFileReader::~CVeskIniFileReader() = default;

VeskString CVeskIniFileReader::SystemPath(const VeskString& path) {
    const char* text = path.GetText();
    const char* colon = nullptr;
    for (const char* p = text; *p; ++p) {
        if (*p == ':') {
            colon = p;
            break;
        }
    }
    const bool drive = colon == text + 1 && isalpha(static_cast<unsigned char>(text[0])) &&
                       (text[2] == '\\' || text[2] == '/');
    return (!colon || drive) ? VeskString("file:") + path : path;
}

bool CVeskIniFileReader::Open() {
    m_kText = VeskString();
    m_bRefused = false;
    const int handle = VeskFileOpen(SystemPath(m_kPath).GetText(), 0, -1);
    if (handle < 0) return false;
    // From here on the file is there: a false return refuses it.
    m_bRefused = true;
    const int stored = VeskFileGetSize(handle);
    const int unpacked = VeskFileGetSize2(handle);
    // A file of 2 GiB or more has no size in an int; read as nothing it would pass for empty.
    if (stored < 0 || unpacked < 0) {
        VeskErrorLog(VeskString::Format("INI file '%s': its length could not be taken; not read", m_kPath.GetText()).GetText());
        VeskFileClose(handle);
        return false;
    }
    // Refused before any room is asked for: the heap would end the program rather than say no.
    if (stored > MOST_TEXT_BYTES || unpacked > MOST_TEXT_BYTES) {
        VeskErrorLog(VeskString::Format("INI file '%s': its text of %d bytes is longer than the %d an INI file may hold; "
                                        "not read",
                                        m_kPath.GetText(), std::max(stored, unpacked), MOST_TEXT_BYTES)
                         .GetText());
        VeskFileClose(handle);
        return false;
    }
    bool ok = true;
    if (stored > 0 && unpacked == stored) {
        // Straight into the text.
        const int got = ReadUpTo(handle, m_kText.GetBufferSetLength(stored), stored);
        m_kText.SetAt(got, '\0');
    } else if (stored > 0) {
        CBlock raw(stored);
        ok = raw.pcBytes != nullptr;
        const int got = ok ? ReadUpTo(handle, raw.pcBytes, stored) : 0;
        // A packed archive entry: its code stream unpacks to the entry's second size, which is
        // not taken on trust before room is made for it.
        if (ok && !CVeskLzssCodec::CanYield(got, unpacked)) {
            VeskFileClose(handle);
            return false;
        }
        // An entry that claims to unpack to nothing is refused.
        ok = ok && unpacked > 0;
        if (ok) {
            CVeskLzssCodec codec;
            const int n = codec.Decode(m_kText.GetBufferSetLength(unpacked), unpacked, raw.pcBytes, got);
            ok = n >= 0;
            m_kText.SetAt(ok ? n : 0, '\0');
        }
    }
    VeskFileClose(handle);
    if (!ok) m_kText = VeskString();
    m_bRefused = !ok;
    return ok;
}
