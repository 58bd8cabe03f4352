#pragma once
// The scene-file node that carries precompiled collision surfaces by name (the tools store them
// under the level's "PhysicsRoot"). The level moves each surface into its physics world as a
// geometry of that name.
#include <memory>
#include <vector>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "platform/physkit/PkSurface.h"

class SgVeskPhysicsStreamable : public SgAVObject {
    SG_DECLARE_RTTI

public:
    struct Entry {
        // Null once the level has taken the surface out.
        std::unique_ptr<PkSurface> pkSurface;
        VeskString kName;
    };

    SgVeskPhysicsStreamable() = default;
    ~SgVeskPhysicsStreamable() override;

    static SgObject* CreateObject();
    static void RegisterLoader();

    int GetEntryCount() const { return static_cast<int>(m_kEntries.size()); }
    Entry* GetEntry(int iIndex);
    void AddEntry(std::unique_ptr<PkSurface> pkSurface, const VeskString& kName);

    // Record after the node's own part: the entry count, then per entry the surface's byte size,
    // the kit's stored surface (its byte size also in the size word at byte 28) and the name as a
    // 4-byte length and characters. Sizes and lengths are checked against the bytes left and the
    // surface's own header; a surface the kit refuses fails the load as damaged.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Same entries, entry by entry the same surface object and the same name.
    bool IsEqual(const SgObject* pkObject) const override;

private:
    std::vector<Entry> m_kEntries;
};
