#pragma once
// The save devices of the platform, made on first use: on this platform one CVeskMemoryCardPC at
// index 0.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskMemoryCard.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVeskMemoryCardManager : public CVeskRC {
public:
    // The device at an index (the same one on every call), or null outside the devices; makes the
    // manager with its devices on first use.
    static CVeskMemoryCard* GetCard(int iIndex);
    static int GetCardCount();
    // Releases the manager with its devices: at program exit, and between tests. Save games made
    // by a device must be gone before.
    static void Shutdown();

    ~CVeskMemoryCardManager() override;

private:
    CVeskMemoryCardManager();
    static CVeskMemoryCardManager* Get();

    CVeskArray<CVeskRCPtr<CVeskMemoryCard>> m_kCards;
};
