#pragma once
// Switches the look of damaged car parts. A car's scene pairs texture-change nodes (nodes whose INI
// text has [general] "texturechange" true) of its normal tree with same-named nodes of its damaged
// tree; each pair becomes an item that collects damage near its node and, above its threshold,
// gives the normal node's geometry the damaged node's properties (texturing copied, its
// coordinate sets appended to the geometry, decals dropped) and back.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/render/SgDynamicEffect.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVeskPropertyChangeItem : public CVeskRC {
public:
    // The item for the pair; its threshold is the normal node's [TextureChange] "changeValue".
    CVeskPropertyChangeItem(SgNode* pkNormal, SgNode* pkChanged, uint8_t ucFlag);
    ~CVeskPropertyChangeItem() override;

    // Gives the switched geometry the property set of the current state (and the normal node its
    // effects, where the damaged node has fewer).
    void Apply();
    // Adds the amount (the value never falls below 0) and switches when the state changes; true
    // when it did.
    bool AddDamage(float fAmount);

    float GetValue() const { return m_fValue; }
    float GetThreshold() const { return m_fThreshold; }
    bool IsChanged() const { return m_ucChanged != 0; }
    bool EffectsDiffer() const { return m_ucEffectsDiffer != 0; }
    const SgPoint3& GetPosition() const { return m_kPosition; }
    int GetEffectKind() const { return m_iEffectKind; }
    SgGeometry* GetGeometry() const { return m_spGeometry; }
    const CVeskArray<SgPointer<SgProperty>>& GetChangedSet() const { return m_kChangedSet; }
    const CVeskArray<SgPointer<SgProperty>>& GetNormalSet() const { return m_kNormalSet; }

private:
    void BuildChangedSet(SgGeometry* pkChangedGeometry);

    float m_fValue = 0.0f;
    float m_fThreshold = 0.2f;
    CVeskArray<SgPointer<SgProperty>> m_kChangedSet;
    CVeskArray<SgPointer<SgProperty>> m_kNormalSet;
    CVeskArray<SgPointer<SgDynamicEffect>> m_kNormalEffects;
    SgPointer<SgGeometry> m_spGeometry;
    SgPointer<SgNode> m_spNormalNode;
    uint8_t m_ucChanged = 0;
    uint8_t m_ucEffectsDiffer = 0;
    SgPoint3 m_kPosition{0, 0, 0};
    uint8_t m_ucFlag = 0;
    int m_iEffectKind = 17;
};

class CVeskPropertyChanger : public CVeskRC {
public:
    // A hit: damage within the squared radius of the point adds the amount.
    struct CDamagePoint {
        SgPoint3 m_kPosition{0, 0, 0};
        float m_fRadiusSquared = 0.0f;
        float m_fAmount = 0.0f;
    };

    CVeskPropertyChanger();
    ~CVeskPropertyChanger() override;

    // One item per normal texture-change node that has a same-named (any case) changed one.
    void Build(SgNode* pkNormalRoot, SgNode* pkChangedRoot);
    void ApplyDamage(const CDamagePoint* pkPoints, int iCount);

    int GetItemCount() const { return m_kItems.GetCount(); }
    CVeskPropertyChangeItem* GetItem(int iIndex) const { return m_kItems[iIndex].Get(); }
    bool IsChanged() const { return m_ucChanged != 0; }
    void SetChanged(bool bChanged) { m_ucChanged = bChanged ? 1 : 0; }

private:
    CVeskArray<CVeskRCPtr<CVeskPropertyChangeItem>> m_kItems;
    uint8_t m_ucChanged = 0;
};
