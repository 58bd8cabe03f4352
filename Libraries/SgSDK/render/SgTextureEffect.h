#pragma once
// The dynamic effect that lays a texture over the geometry of the nodes it affects: a projected
// light or shadow, an environment map or a fog map. The projection and the optional clipping
// plane are given in the effect's own space; each world-data update carries them into world space,
// where the renderer generates texture coordinates and clips with them.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgVersion.h"
#include "Libraries/SgSDK/render/SgDynamicEffect.h"
#include "Libraries/SgSDK/render/SgTexture.h"

class SgTextureEffect : public SgDynamicEffect {
    SG_DECLARE_RTTI
public:
    enum TextureMode : unsigned int {
        PROJECTED_LIGHT = 0,
        PROJECTED_SHADOW = 1,
        ENVIRONMENT_MAP = 2,
        FOG_MAP = 3,
        TEXTURE_MAX_MODES = 4,
    };
    enum CoordGenMode : unsigned int {
        WORLD_PARALLEL = 0,
        WORLD_PERSPECTIVE = 1,
        SPHERE_MAP = 2,
        SPECULAR_CUBE_MAP = 3,
        DIFFUSE_CUBE_MAP = 4,
        COORD_MAX_MODES = 5,
    };

    // Records of older files end with one more 16-bit value, read and dropped.
    static constexpr unsigned int NO_EXTRA_VALUE_VERSION = SgMakeVersion(4, 1, 0, 16);
    static constexpr unsigned int DEFAULT_RENDERER_VALUE_0 = 128;
    static constexpr unsigned int DEFAULT_RENDERER_VALUE_1 = 2;

    SgTextureEffect();
    // Lets every renderer drop what it keeps for the effect; the texture is released.
    ~SgTextureEffect() override;

    static SgObject* CreateObject();
    // A new effect (own index, switched on) with the members, the shared texture and the planes;
    // the world projection follows at the clone's first update.
    SgObject* CreateClone() override;
    // Record: the effect record, the model projection (nine floats row by row, then three), the
    // filter, clamp, texture and coordinate modes (u32 each), the texture's link id, the plane
    // switch (u8), the model plane (normal, constant), "m_sL" and "m_sK" (i16 each). A mode
    // outside its range fails the load as damaged.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // The effect comparison and the stored members; the texture is not compared.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // The scene object's world data, then the world projection and plane.
    void UpdateWorldData() override;
    int GetTextureMode() const override { return static_cast<int>(m_eTextureMode); }

    // Carries the model projection and plane into world space by the world transform; every call
    // is a new revision.
    void UpdateProjection();

    const SgMatrix3& GetModelProjectionMatrix() const { return m_kModelProjMat; }
    void SetModelProjectionMatrix(const SgMatrix3& kMatrix) { m_kModelProjMat = kMatrix; }
    const SgPoint3& GetModelProjectionTranslation() const { return m_kModelProjTrans; }
    void SetModelProjectionTranslation(const SgPoint3& kTranslation) { m_kModelProjTrans = kTranslation; }
    const SgMatrix3& GetWorldProjectionMatrix() const { return m_kWorldProjMat; }
    const SgPoint3& GetWorldProjectionTranslation() const { return m_kWorldProjTrans; }

    SgTexture* GetEffectTexture() const { return m_spTexture; }
    void SetEffectTexture(SgTexture* pkTexture) { m_spTexture = pkTexture; }
    // The filter and clamp modes of the texturing property's maps.
    unsigned int GetTextureFilter() const { return m_eFilter; }
    void SetTextureFilter(unsigned int eFilter) { m_eFilter = eFilter; }
    unsigned int GetTextureClamp() const { return m_eClamp; }
    void SetTextureClamp(unsigned int eClamp) { m_eClamp = eClamp; }
    TextureMode GetTextureType() const { return m_eTextureMode; }
    void SetTextureType(TextureMode eMode) { m_eTextureMode = eMode; }
    CoordGenMode GetTextureCoordGen() const { return m_eCoordMode; }
    void SetTextureCoordGen(CoordGenMode eMode) { m_eCoordMode = eMode; }

    bool GetClippingPlaneEnable() const { return m_bPlaneEnable; }
    void SetClippingPlaneEnable(bool bEnable) { m_bPlaneEnable = bEnable; }
    const SgPlane& GetModelClippingPlane() const { return m_kModelPlane; }
    void SetModelClippingPlane(const SgPlane& kPlane) { m_kModelPlane = kPlane; }
    const SgPlane& GetWorldClippingPlane() const { return m_kWorldPlane; }

    short GetL() const { return m_sL; }
    void SetL(short sL) { m_sL = sL; }
    short GetK() const { return m_sK; }
    void SetK(short sK) { m_sK = sK; }

    // Two values only the device renderer reads; neither stored, cloned nor compared.
    unsigned int GetRendererValue(unsigned int uiIndex) const { return m_auiRendererValues[uiIndex & 1]; }
    void SetRendererValue(unsigned int uiIndex, unsigned int uiValue) { m_auiRendererValues[uiIndex & 1] = uiValue; }
    // The intensity, 0..2 (outside values clamped, not-a-number taken as 0), kept as 128ths in
    // renderer value 0.
    void SetIntensity(float fIntensity);
    // The environment mode in renderer value 1: 0, 1 or 2; other values leave it unchanged. Mode 1
    // modulates the environment map by the base texture's alpha.
    void SetEnvironmentMode(unsigned int uiMode);

    static const char* GetTextureModeName(unsigned int uiMode);
    static const char* GetCoordGenModeName(unsigned int uiMode);

private:
    SgMatrix3 m_kModelProjMat = SgMatrix3::IDENTITY;
    SgPoint3 m_kModelProjTrans;
    SgMatrix3 m_kWorldProjMat = SgMatrix3::IDENTITY;
    SgPoint3 m_kWorldProjTrans;
    SgPointer<SgTexture> m_spTexture;
    unsigned int m_eFilter = 0;
    unsigned int m_eClamp = 3;
    TextureMode m_eTextureMode = PROJECTED_LIGHT;
    CoordGenMode m_eCoordMode = WORLD_PARALLEL;
    bool m_bPlaneEnable = false;
    SgPlane m_kModelPlane{SgPoint3(1.0f, 0.0f, 0.0f), 0.0f};
    SgPlane m_kWorldPlane{SgPoint3(1.0f, 0.0f, 0.0f), 0.0f};
    short m_sL = 0;
    short m_sK = -75;
    unsigned int m_auiRendererValues[2] = {DEFAULT_RENDERER_VALUE_0, DEFAULT_RENDERER_VALUE_1};
};
