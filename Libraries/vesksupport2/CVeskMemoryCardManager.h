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
    // Puts the device in place of the one at an existing index (held from then on; null leaves
    // the index empty): the game's tests give the windows scripted devices this way.
    static void SetCard(int iIndex, CVeskMemoryCard* pkCard);
    // Releases the manager with its devices: at program exit, and between tests. Save games made
    // by a device must be gone before.
    static void Shutdown();

    ~CVeskMemoryCardManager() override;

private:
    CVeskMemoryCardManager();
    static CVeskMemoryCardManager* Get();

    CVeskArray<CVeskRCPtr<CVeskMemoryCard>> m_kCards;
};
