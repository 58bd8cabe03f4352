#pragma once
// Base of the render-state properties. Every property belongs to one of thirteen types; a property
// state (SgPropertyState) holds one property per type, and the renderer reads the slot of each
// type. The flags word carries each kind's switches and small enumerations; kinds that need more
// add members of their own.
#include "Libraries/SgSDK/core/SgColor.h"
#include "Libraries/SgSDK/core/SgObjectNET.h"
#include "Libraries/SgSDK/core/SgPointer.h"

class SgProperty : public SgObjectNET {
    SG_DECLARE_RTTI
public:
    // The type indices; also the slot numbers of SgPropertyState.
    enum PropertyType : int {
        ALPHA = 0,
        DITHER = 1,
        FOG = 2,
        MATERIAL = 3,
        RENDERER_SPECIFIC = 4,
        SHADE = 5,
        SPECULAR = 6,
        STENCIL = 7,
        TEXTURING = 8,
        VERTEX_COLOR = 9,
        WIREFRAME = 10,
        ZBUFFER = 11,
        FADE = 12,
        MAX_TYPES = 13,
    };

    ~SgProperty() override;

    // Record: the named-object record, then the flags (u16). Kinds append their members.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // The named-object comparison only; each kind compares the flag bits and members it gives a
    // meaning to.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    bool PostLinkObject() override;

    // The type index, 0 to MAX_TYPES - 1.
    virtual int Type() const = 0;
    // Runs every time controller of the property, in chain order.
    virtual void Update(float fTime);

    unsigned short GetFlags() const { return m_usFlags; }
    void SetFlags(unsigned short usFlags) { m_usFlags = usFlags; }
    // flags = (flags without mask << shift) | (value << shift). The value is not masked: callers
    // pass values that fit.
    SgProperty* SetField(unsigned short usValue, unsigned short usMask, unsigned short usShift);
    unsigned short GetField(unsigned short usMask, unsigned short usShift) const {
        return static_cast<unsigned short>((m_usFlags >> usShift) & usMask);
    }
    SgProperty* SetBit(bool bOn, unsigned short usIndex);
    bool GetBit(unsigned short usIndex) const { return ((m_usFlags >> usIndex) & 1u) != 0; }

protected:
    SgProperty() = default;
    // Member copy for cloning: the named-object part (which registers the pair), then the flags.
    void CopyMembers(SgProperty* pkClone);

    // Viewer lines shared by the kinds: "%s = " with the value's name ("NULL" outside the
    // names), and "%s = (%5.3f,%5.3f,%5.3f)" for a colour.
    static char* ViewerEnum(const char* pcName, unsigned int uiValue, const char* const* apcNames,
                            unsigned int uiCount);
    static char* ViewerColor(const char* pcName, const SgColor& kColor);

    unsigned short m_usFlags = 0;
};
