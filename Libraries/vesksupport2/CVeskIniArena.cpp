#include "Libraries/vesksupport2/CVeskIniArena.h"

#include <mutex>

namespace {

// Blocks whose texts were still shared when their arena went, newest first.
std::mutex g_kKeptLock;
void* g_pKept = nullptr;

}  // namespace

CVeskIniArena::~CVeskIniArena() {
    while (Room* room = m_pkRooms) {
        m_pkRooms = room->pkNext;
        VeskMem::Free(room, sizeof(Room) + room->uiBytes);
    }
    CloseBlock();
    std::lock_guard<std::mutex> lock(g_kKeptLock);
    // Blocks kept by earlier arenas go once their last shared text has gone.
    Block** link = reinterpret_cast<Block**>(&g_pKept);
    while (Block* block = *link) {
        if (InUse(block)) {
            link = &block->pkNext;
        } else {
            *link = block->pkNext;
            FreeBlock(block);
        }
    }
    while (Block* block = m_pkBlocks) {
        m_pkBlocks = block->pkNext;
        if (InUse(block)) {
            block->pkNext = static_cast<Block*>(g_pKept);
            g_pKept = block;
        } else {
            FreeBlock(block);
        }
    }
}

int CVeskIniArena::GetKeptBlockCount() {
    std::lock_guard<std::mutex> lock(g_kKeptLock);
    int count = 0;
    for (Block* block = static_cast<Block*>(g_pKept); block; block = block->pkNext) ++count;
    return count;
}

void* CVeskIniArena::MakeRoom(size_t bytes) {
    if (bytes > SIZE_MAX - sizeof(Room)) return nullptr;
    Room* room = static_cast<Room*>(VeskMem::Alloc(sizeof(Room) + bytes));
    if (!room) return nullptr;
    room->pkNext = m_pkRooms;
    room->uiBytes = bytes;
    m_pkRooms = room;
    return room + 1;
}

void CVeskIniArena::Expect(size_t bytes) {
    if (bytes > static_cast<size_t>(m_pcLimit - m_pcFree) && bytes > m_uiNextSize)
        m_uiNextSize = bytes < kLargestBlock ? bytes : kLargestBlock;
}

bool CVeskIniArena::InUse(Block* block) {
    const char* at = DataOf(block);
    const char* end = at + block->uiUsed;
    while (at < end) {
        const auto* buffer = reinterpret_cast<const VeskString::Buffer*>(at + sizeof(VeskString));
        if (buffer->refCount != 1) return true;
        at += kHeader + buffer->capacity;
    }
    return false;
}

void CVeskIniArena::FreeBlock(Block* block) { VeskMem::Free(block, sizeof(Block) + block->uiSize + kWideStep); }

void CVeskIniArena::CloseBlock() {
    if (m_pkBlocks) m_pkBlocks->uiUsed = static_cast<size_t>(m_pcFree - DataOf(m_pkBlocks));
}

bool CVeskIniArena::NewBlock(size_t size) {
    const size_t room = size > m_uiNextSize ? size : m_uiNextSize;
    Block* block = static_cast<Block*>(VeskMem::Alloc(sizeof(Block) + room + kWideStep));
    if (!block) return false;
    CloseBlock();
    block->pkNext = m_pkBlocks;
    block->uiSize = room;
    block->uiUsed = 0;
    m_pkBlocks = block;
    m_pcFree = DataOf(block);
    m_pcLimit = m_pcFree + room;
    // Each block twice the last, up to a bound: a file's entries then take a few blocks, and a
    // small file does not take much more room than its entries.
    m_uiNextSize = room < kLargestBlock / 2 ? room * 2 : kLargestBlock;
    return true;
}
