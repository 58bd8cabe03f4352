#pragma once
// The render state in force for an object: one property per type, slot i holding a property whose
// Type is i. States are shared by reference: an object that adds no properties of its own uses its
// parent's state. A state made by these operations never holds an empty slot.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgRefObject.h"
#include "Libraries/SgSDK/render/SgProperty.h"

class SgAlphaProperty;
class SgDitherProperty;
class SgFogProperty;
class SgMaterialProperty;
class SgRendererSpecificProperty;
class SgShadeProperty;
class SgSpecularProperty;
class SgStencilProperty;
class SgTexturingProperty;
class SgVertexColorProperty;
class SgWireframeProperty;
class SgZBufferProperty;
class SgFadeProperty;

class SgPropertyState : public SgRefObject {
public:
    static constexpr int MAX_TYPES = SgProperty::MAX_TYPES;

    // Every slot at the default property of its type.
    SgPropertyState();
    // A state whose slots name the same properties as the given one's.
    SgPropertyState(const SgPropertyState& kState);
    SgPropertyState& operator=(const SgPropertyState&) = delete;
    // Releases the slots from the last type down to the first.
    ~SgPropertyState() override;

    // Points every slot, in type order, at the default property of its type.
    void SetToDefaults();
    // Stores the property in the slot of its type; null is ignored. The new property gets its
    // reference before the old one loses its own, so storing the property already held is safe.
    void SetProperty(SgProperty* pkProperty);

    // Null for an index outside 0 to MAX_TYPES - 1.
    SgProperty* GetProperty(int iType) const {
        return iType >= 0 && iType < MAX_TYPES ? m_aspProps[iType].Get() : nullptr;
    }
    SgProperty* operator[](int iType) const { return GetProperty(iType); }

    SgAlphaProperty* GetAlpha() const;
    SgDitherProperty* GetDither() const;
    SgFogProperty* GetFog() const;
    SgMaterialProperty* GetMaterial() const;
    SgRendererSpecificProperty* GetRendererSpecific() const;
    SgShadeProperty* GetShade() const;
    SgSpecularProperty* GetSpecular() const;
    SgStencilProperty* GetStencil() const;
    SgTexturingProperty* GetTexturing() const;
    SgVertexColorProperty* GetVertexColor() const;
    SgWireframeProperty* GetWireframe() const;
    SgZBufferProperty* GetZBuffer() const;
    SgFadeProperty* GetFade() const;

    // The default property of a type, made together with the others on first need; null for an
    // index outside the types. Every new state points at these.
    static SgProperty* GetDefaultProperty(int iType);
    // Made at engine start-up; released at shutdown (and by the tests' reset). States that still
    // hold a default property keep it alive.
    static void CreateDefaultProperties();
    static void ReleaseDefaultProperties();

private:
    SgPointer<SgProperty> m_aspProps[MAX_TYPES];
};
