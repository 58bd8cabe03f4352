/*
 * Keeps one lazily made, reference-counted manager that holds the platform's save devices in an
 * array of counted pointers. Every static call goes through Get, which builds the manager with its
 * single PC device on first use. SetCard swaps devices at indexes that already exist. Shutdown
 * drops the manager, so the next call starts afresh with a new device.
 */
#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"

#include "Libraries/vesksupport2/CVeskMemoryCardPC.h"

namespace {
// The one manager; plain so that nothing runs for it at exit after the allocator has gone.
constinit CVeskMemoryCardManager* g_pkManager = nullptr;
}  // namespace

// Puts the platform's one disk device at index 0. From here the array's counted pointer holds it,
// and destroying the manager releases it.
CVeskMemoryCardManager::CVeskMemoryCardManager() {
    CVeskMemoryCard* pkCard = new CVeskMemoryCardPC;
    if (pkCard) m_kCards.Add(CVeskRCPtr<CVeskMemoryCard>(pkCard));
}

CVeskMemoryCardManager::~CVeskMemoryCardManager() = default;

CVeskMemoryCardManager* CVeskMemoryCardManager::Get() {
    if (!g_pkManager) {
        g_pkManager = new CVeskMemoryCardManager;
        // This reference belongs to the global pointer, and Shutdown gives it back.
        if (g_pkManager) g_pkManager->AddRef();
    }
    return g_pkManager;
}

CVeskMemoryCard* CVeskMemoryCardManager::GetCard(int iIndex) {
    CVeskMemoryCardManager* pkManager = Get();
    // Any index outside 0 .. count-1 gets null rather than touching the array. On this platform
    // that means anything but 0.
    if (!pkManager || iIndex < 0 || iIndex >= pkManager->m_kCards.GetCount()) return nullptr;
    // Null when a test emptied the index.
    return pkManager->m_kCards[iIndex].Get();
}

int CVeskMemoryCardManager::GetCardCount() {
    CVeskMemoryCardManager* pkManager = Get();
    return pkManager ? pkManager->m_kCards.GetCount() : 0;
}

void CVeskMemoryCardManager::SetCard(int iIndex, CVeskMemoryCard* pkCard) {
    CVeskMemoryCardManager* pkManager = Get();
    // Only an existing slot is replaced, because the array never grows here. Assigning the new
    // counted pointer drops the array's reference to the device that was there before.
    if (pkManager && iIndex >= 0 && iIndex < pkManager->m_kCards.GetCount())
        pkManager->m_kCards[iIndex] = CVeskRCPtr<CVeskMemoryCard>(pkCard);
}

void CVeskMemoryCardManager::Shutdown() {
    CVeskMemoryCardManager* pkManager = g_pkManager;
    // The global is cleared before the release. Any call made afterwards therefore builds a new
    // manager with a fresh device instead of reaching the one being destroyed.
    g_pkManager = nullptr;
    if (pkManager) pkManager->Release();
}
