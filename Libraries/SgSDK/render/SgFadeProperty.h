#pragma once
// Distance fading. During culling a fading object gets a fade value from its distance to the
// camera and its size: 255 near, 0 (not drawn) far, linear in the squared distance between. While
// the value lies strictly between, an object whose property blends is drawn through one shared
// faded state built from its own.
//
// One fade property may serve many objects; each object keeps its own value and writes it back
// into the property just before it draws.
#include "Libraries/SgSDK/render/SgProperty.h"

class SgAVObject;
class SgPropertyState;

class SgFadeProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    static constexpr unsigned short FADING_BIT = 0;
    static constexpr unsigned short FADE_BLEND_BIT = 1;
    static constexpr unsigned short DEFAULT_FLAGS = 0x07FC;
    static constexpr unsigned short FADE_VALUE_MASK = 0x00FF;
    static constexpr unsigned short FADE_VALUE_POS = 3;
    // The special radius that stands for the object's own world bound radius.
    static constexpr float USE_BOUND_RADIUS = -1.0f;

    static constexpr float DEFAULT_NEAR_FACTOR = 7.0f;
    static constexpr float DEFAULT_FAR_FACTOR = 10.0f;

    SgFadeProperty();

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the property record, then the special radius (f32).
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // The named-object part and the special radius; the flags change with every cull and draw, so
    // they do not take part.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return FADE; }

    // On: culling computes fade values. Off also ends fade blending.
    void SetFading(bool bOn);
    bool GetFading() const { return GetBit(FADING_BIT); }
    // On: fading and fade blending. Off: fade blending only ends; fading goes on.
    void SetFadeActive(bool bOn);
    bool GetFadeActive() const { return GetBit(FADE_BLEND_BIT); }

    unsigned char GetFadeValue() const { return static_cast<unsigned char>(GetField(FADE_VALUE_MASK, FADE_VALUE_POS)); }
    void SetFadeValue(unsigned char ucValue) { SetField(ucValue, FADE_VALUE_MASK, FADE_VALUE_POS); }

    float GetSpecialRadius() const { return m_fSpecialRadius; }
    void SetSpecialRadius(float fRadius) { m_fSpecialRadius = fRadius; }

    // Settings shared by every fade property: the fade runs between radius x near factor and
    // radius x far factor, the radius being raised to the minimum radius for small objects.
    static void SetDistanceFactors(float fNearFactor, float fFarFactor);
    static void SetMinimumRadius(float fRadius);
    static float GetNearFactor();
    static float GetFarFactor();
    static float GetMinimumRadius();

    // Computes the fade value of the object seen from the camera (any scene object: its world
    // translation is the eye) and stores it; returns it.
    unsigned char UpdateFade(const SgAVObject* pkObject, const SgAVObject* pkCamera);
    // True when an object drawn with this property's current value goes through the faded state.
    bool UsesFadedState() const;

    // Fills the shared faded state from the source state and this property's fade value and
    // returns it. The result stays valid until the next call; it is never null.
    SgPropertyState* GetFadedState(const SgPropertyState* pkSource);
    // Releases the shared faded state (program end and the tests' reset). The texture maps it
    // borrowed are handed back first, so that a holder that keeps the state alive longer never
    // frees maps that belong to other texturing properties.
    static void ReleaseFadedState();

private:
    float m_fSpecialRadius = USE_BOUND_RADIUS;
};
