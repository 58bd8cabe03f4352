#pragma once
// Render state that only one kind of renderer understands, carried as an owned data object. No
// object of this system attaches data; the flags are streamed but not interpreted.
#include "Libraries/SgSDK/render/SgProperty.h"

class SgRendererSpecificProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    // The renderer's own data: deleted with the property, cloned with it, never streamed or
    // compared.
    class RendererData : public CVeskHeapObject {
    public:
        RendererData() = default;
        virtual ~RendererData();
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;
        // A new copy; null when none can be made.
        virtual RendererData* Clone() const = 0;
    };

    SgRendererSpecificProperty() = default;
    ~SgRendererSpecificProperty() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // The named-object comparison only: neither the flags nor the data take part.
    bool IsEqual(const SgObject* pkObject) const override;
    int Type() const override { return RENDERER_SPECIFIC; }

    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Takes ownership; the data held before is deleted.
    void SetRendererData(RendererData* pkData);

private:
    RendererData* m_pkRendererData = nullptr;
};
