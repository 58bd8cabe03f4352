#pragma once
// The entries of one INI file, made in a few large blocks instead of two heap requests each: an
// entry's holder (the VeskString), its buffer's header and its text lie side by side in a block,
// in the order they were made.
//
// The arena keeps one reference on every buffer it made, so VeskString never frees such a buffer
// and never writes into it (it copies a shared buffer first): setting an entry's value gives the
// entry a buffer of its own, and the old text stays where it was until the arena goes. Holders
// are never freed one by one; their owner only destroys them (~VeskString) before the arena goes.
//
// Copies of an entry share its buffer like any copy of a string and may outlive the file. A block
// whose buffers are still shared when the arena goes is therefore kept, on a list of such blocks,
// and freed by a later arena once no copy of its texts is left.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniArena : public CVeskObjectNoCopy {
public:
    CVeskIniArena() = default;
    ~CVeskIniArena();

    // About this many bytes of entries are coming: the next block is made large enough for them
    // (a parser knows the size of its text).
    void Expect(size_t bytes);

    // A holder of the text key "=" value, or null without memory. In line: parsers make one per
    // line.
    VeskString* MakeEntry(std::string_view key, std::string_view value) { return Make<false>(key, value); }
    // The same for a key and a value that lie in one text, with the '=' or more between them,
    // and may be read in steps of 16 bytes: the 16 bytes from the start of each and the 15 past
    // the end of each must be readable too. The steps write past the entry into the block's free
    // room, which the next entry overwrites.
    VeskString* MakeEntryWide(std::string_view key, std::string_view value) { return Make<true>(key, value); }
    // A string of the text, its buffer in the arena (its holder's room stays unused; on the heap
    // when the arena has no memory).
    VeskString MakeText(std::string_view text) {
        char* at = Lay(text.size());
        if (!at) return VeskString(text.data(), 0, static_cast<int>(text.size()));
        VeskString::Buffer* buffer = BufferAt(at);
        char* out = VeskString::TextOf(buffer);
        VeskString::CopyPiece(out, text.data(), text.size());
        out[text.size()] = '\0';
        return VeskString(buffer);
    }

    // Room for bytes of the owner's own objects (8-byte aligned), freed with the arena and never
    // kept with shared blocks (it holds no texts); null without memory. The owner destroys what it
    // made there before the arena goes. A file lays its sections and their entry lists there.
    void* MakeRoom(size_t bytes);
    // Room for count entry pointers: a parser's list of entries, each section's entries one run
    // of it.
    VeskString** MakeList(size_t count) {
        if (count > SIZE_MAX / sizeof(VeskString*)) return nullptr;
        return static_cast<VeskString**>(MakeRoom(count * sizeof(VeskString*)));
    }

    // Blocks kept for texts still shared (tests).
    static int GetKeptBlockCount();

private:
    struct Block {
        Block* pkNext;
        size_t uiSize;  // bytes of entries the block has room for
        size_t uiUsed;
    };

    // Holder and buffer header; every entry starts on an 8-byte boundary.
    static constexpr size_t kHeader = sizeof(VeskString) + sizeof(VeskString::Buffer);
    // Room past a block's end for the last wide steps of its last entry.
    static constexpr size_t kWideStep = 16;
    static constexpr size_t kSmallestBlock = 4096 - sizeof(Block) - kWideStep;
    static constexpr size_t kLargestBlock = (size_t(1) << 20) - sizeof(Block) - kWideStep;
    static_assert(sizeof(VeskString) == 8 && sizeof(VeskString::Buffer) == 12);

    static size_t EntrySize(size_t length) { return (kHeader + length + 1 + 7) & ~size_t(7); }
    static VeskString::Buffer* BufferAt(char* at) {
        return reinterpret_cast<VeskString::Buffer*>(at + sizeof(VeskString));
    }
    // Room for a holder and a buffer of length characters and its NUL, the buffer's header
    // written (one reference for its string, one for the arena); null without memory.
    // checked: false when the length is known to fit a string.
    template <bool kChecked = true>
    char* Lay(uint64_t length) {
        if (kChecked && length > VeskString::kMaxLength) VeskString::TooLong();
        const size_t size = EntrySize(static_cast<size_t>(length));
        if (size > static_cast<size_t>(m_pcLimit - m_pcFree) && !NewBlock(size)) return nullptr;
        char* at = m_pcFree;
        m_pcFree += size;
        __builtin_prefetch(at + 512, 1);
        VeskString::Buffer* buffer = BufferAt(at);
        buffer->refCount = 2;
        buffer->capacity = static_cast<uint32_t>(size - kHeader);
        buffer->length = static_cast<uint32_t>(length);
        return at;
    }
    template <bool kWide>
    VeskString* Make(std::string_view key, std::string_view value) {
        const uint64_t length = uint64_t(key.size()) + 1 + value.size();
        // A wide entry's text is no longer than the text it comes from.
        char* at = Lay<!kWide>(length);
        if (!at) return nullptr;
        VeskString::Buffer* buffer = BufferAt(at);
        char* out = VeskString::TextOf(buffer);
        Copy<kWide>(out, key);
        out[key.size()] = '=';
        Copy<kWide>(out + key.size() + 1, value);
        out[length] = '\0';
        return ::new (at) VeskString(buffer);
    }
    // The piece's bytes: exactly, or in whole steps of 16 (at least one).
    template <bool kWide>
    static void Copy(char* out, std::string_view piece) {
        if constexpr (kWide) {
            memcpy(out, piece.data(), kWideStep);
            for (size_t i = kWideStep; i < piece.size(); i += kWideStep) memcpy(out + i, piece.data() + i, kWideStep);
        } else {
            VeskString::CopyPiece(out, piece.data(), piece.size());
        }
    }

    static char* DataOf(Block* block) { return reinterpret_cast<char*>(block + 1); }
    // True while a text of the block is still held by a string other than the arena.
    static bool InUse(Block* block);
    static void FreeBlock(Block* block);

    // A block with room for at least size bytes; false without memory.
    bool NewBlock(size_t size);
    // The bytes used of the newest block.
    void CloseBlock();

    struct Room {
        Room* pkNext;
        size_t uiBytes;
    };

    Block* m_pkBlocks = nullptr;  // newest first
    Room* m_pkRooms = nullptr;    // newest first
    char* m_pcFree = nullptr;
    char* m_pcLimit = nullptr;
    size_t m_uiNextSize = kSmallestBlock;
};
