/*
 * Implements the texture effect: its setters, cloning, streaming, comparison and viewer text.
 * UpdateWorldData runs the base world update and then UpdateProjection, which carries the
 * model-space projection and clipping plane into world space using the world rotate, translate and
 * scale. LoadBinary fills the members and queues the texture's link id, and LinkObject later takes
 * that id back. SaveBinary writes the same record in the same field order. The name tables back
 * GetViewerStrings and the mode-name lookups.
 */
#include "Libraries/SgSDK/render/SgTextureEffect.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRendererList.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"

SG_IMPLEMENT_RTTI(SgTextureEffect, SgDynamicEffect);

namespace {

// Name tables indexed by enum value. Their order must follow the enums and their sizes the
// MAX_MODES counts, because EnumLine and the name lookups index them directly.
constexpr const char* s_apcTextureModeNames[SgTextureEffect::TEXTURE_MAX_MODES] = {
    "PROJECTED_LIGHT", "PROJECTED_SHADOW", "ENVIRONMENT_MAP", "FOG_MAP"};
constexpr const char* s_apcCoordModeNames[SgTextureEffect::COORD_MAX_MODES] = {
    "WORLD_PARALLEL", "WORLD_PERSPECTIVE", "SPHERE_MAP", "SPECULAR_CUBE_MAP", "DIFFUSE_CUBE_MAP"};
constexpr const char* s_apcFilterNames[SgTexturingProperty::FILTER_MAX_MODES] = {
    "FILTER_NEAREST",         "FILTER_BILERP",           "FILTER_TRILERP", "FILTER_NEAREST_MIPNEAREST",
    "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST"};
constexpr const char* s_apcClampNames[SgTexturingProperty::CLAMP_MAX_MODES] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T",
                                                                               "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};

// Builds one viewer line as name = label. A value at or past uiCount prints NULL instead of
// reading past the table, so a filter of 7 gives "m_eFilter = NULL".
char* EnumLine(const char* pcName, unsigned int uiValue, const char* const* apcNames, unsigned int uiCount) {
    return SgViewerFormat("%s = %s", pcName, uiValue < uiCount ? apcNames[uiValue] : "NULL");
}

}  // namespace

// Registers the effect with the base as TEXTURE_EFFECT. The members take their in-class defaults,
// among them m_sK -75 and renderer values 128 and 2.
SgTextureEffect::SgTextureEffect() : SgDynamicEffect(TEXTURE_EFFECT) {}

SgTextureEffect::~SgTextureEffect() {
    // Every renderer list forgets the effect before the texture reference is let go.
    SgRendererList::PurgeEffect(this);
    m_spTexture = nullptr;
}

SgObject* SgTextureEffect::CreateObject() { return new SgTextureEffect; }

void SgTextureEffect::SetIntensity(float fIntensity) {
    // Example: 1.5 gives 1.5 * 128 = 192, 3.0 is clamped to 2.0 and gives 256, and -1 gives 0.
    const float fClamped = fIntensity > 2.0f ? 2.0f : (fIntensity >= 0.0f ? fIntensity : 0.0f);
    SetRendererValue(0, static_cast<unsigned int>(fClamped * 128.0f));
}

void SgTextureEffect::SetEnvironmentMode(unsigned int uiMode) {
    if (uiMode <= 2) SetRendererValue(1, uiMode);
}

const char* SgTextureEffect::GetTextureModeName(unsigned int uiMode) {
    // Null for any value at or past the count, so 4 gives null here.
    return uiMode < TEXTURE_MAX_MODES ? s_apcTextureModeNames[uiMode] : nullptr;
}

const char* SgTextureEffect::GetCoordGenModeName(unsigned int uiMode) {
    return uiMode < COORD_MAX_MODES ? s_apcCoordModeNames[uiMode] : nullptr;
}

SgObject* SgTextureEffect::CreateClone() {
    SgTextureEffect* pkClone = new SgTextureEffect;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    // The clone shares the texture object through the smart pointer. The model-space data and the
    // world plane are copied, while the world projection matrix and translation keep a new
    // effect's defaults.
    pkClone->m_spTexture = m_spTexture;
    pkClone->m_kModelProjMat = m_kModelProjMat;
    pkClone->m_kModelProjTrans = m_kModelProjTrans;
    pkClone->m_eFilter = m_eFilter;
    pkClone->m_eClamp = m_eClamp;
    pkClone->m_eTextureMode = m_eTextureMode;
    pkClone->m_eCoordMode = m_eCoordMode;
    pkClone->m_bPlaneEnable = m_bPlaneEnable;
    pkClone->m_kModelPlane = m_kModelPlane;
    pkClone->m_kWorldPlane = m_kWorldPlane;
    pkClone->m_sL = m_sL;
    pkClone->m_sK = m_sK;
    return pkClone;
}

void SgTextureEffect::UpdateWorldData() {
    // The base world data comes first, because UpdateProjection reads the world rotate, translate
    // and scale that the base update leaves.
    SgDynamicEffect::UpdateWorldData();
    UpdateProjection();
}

void SgTextureEffect::UpdateProjection() {
    const SgMatrix3& kRotate = GetWorldRotate();
    const SgPoint3& kTranslate = GetWorldTranslate();
    const float fScale = GetWorldScale();

    if (m_eCoordMode == SPHERE_MAP) {
        // Sphere maps look the eye-space normal up; the model projection plays no part.
        SgPoint3 kUp, kRight;
        kRotate.GetCol(1, kUp);
        kRotate.GetCol(2, kRight);
        // The rows are half the right column, minus half the up column, then zeros. With the 0.5
        // translation, a unit normal n gets u = 0.5 + 0.5 (right·n) and v = 0.5 - 0.5 (up·n), each
        // in 0..1. For example, n equal to the right column gives u = 1 and v = 0.5.
        m_kWorldProjMat = SgMatrix3(0.5f * kRight.x, 0.5f * kRight.y, 0.5f * kRight.z, -0.5f * kUp.x, -0.5f * kUp.y,
                                    -0.5f * kUp.z, 0.0f, 0.0f, 0.0f);
        m_kWorldProjTrans = SgPoint3(0.5f, 0.5f, 0.0f);
    } else {
        // A world point X = s W x + t must get the coordinates its model point x gets.
        m_kWorldProjMat = (m_kModelProjMat * kRotate.Transpose()) * (1.0f / fScale);
        m_kWorldProjTrans = m_kModelProjTrans - m_kWorldProjMat * kTranslate;
    }

    // Kept current whether clipping is on or not, so that switching it on needs no update.
    m_kWorldPlane.m_kNormal = kRotate * m_kModelPlane.m_kNormal;
    m_kWorldPlane.m_fConstant = m_kModelPlane.m_fConstant * fScale + m_kWorldPlane.m_kNormal.Dot(kTranslate);

    IncRevision();
}

void SgTextureEffect::LoadBinary(SgStream& kStream) {
    SgDynamicEffect::LoadBinary(kStream);
    // The field order here is the record layout, and SaveBinary must write the same order.
    m_kModelProjMat.LoadBinary(kStream);
    m_kModelProjTrans.LoadBinary(kStream);
    m_eFilter = kStream.ReadU32();
    m_eClamp = kStream.ReadU32();
    // The modes go into locals, so the mode members change only when the whole range check passes.
    const unsigned int uiTextureMode = kStream.ReadU32();
    const unsigned int uiCoordMode = kStream.ReadU32();
    // Queues the texture's link id, which LinkObject takes back in its link pass.
    kStream.ReadLinkID();
    m_bPlaneEnable = kStream.ReadU8() != 0;
    m_kModelPlane.m_kNormal.LoadBinary(kStream);
    m_kModelPlane.m_fConstant = kStream.ReadF32();
    // The short is read as u16 and reinterpreted, so the default -75 is stored as 65461 and comes
    // back as -75.
    m_sL = static_cast<short>(kStream.ReadU16());
    m_sK = static_cast<short>(kStream.ReadU16());
    if (kStream.GetFileVersion() < NO_EXTRA_VALUE_VERSION) kStream.ReadU16();
    // On a read fault the modes are not assigned and no damage mark is added.
    if (kStream.HasReadFault()) return;

    // The modes choose the effect-state list and the renderer's tables; a value outside them
    // can only come from a damaged file.
    if (m_eFilter >= SgTexturingProperty::FILTER_MAX_MODES || m_eClamp >= SgTexturingProperty::CLAMP_MAX_MODES ||
        uiTextureMode >= TEXTURE_MAX_MODES || uiCoordMode >= COORD_MAX_MODES) {
        // Filter and clamp go back to the constructor's values. The two modes were never assigned,
        // so they keep what they held.
        m_eFilter = 0;
        m_eClamp = SgTexturingProperty::WRAP_S_WRAP_T;
        kStream.MarkDamaged();
        return;
    }
    m_eTextureMode = static_cast<TextureMode>(uiTextureMode);
    m_eCoordMode = static_cast<CoordGenMode>(uiCoordMode);
}

void SgTextureEffect::LinkObject(SgStream& kStream) {
    SgDynamicEffect::LinkObject(kStream);
    // Takes the id that ReadLinkID queued in LoadBinary.
    m_spTexture = kStream.GetObjectFromLinkID<SgTexture>();
}

bool SgTextureEffect::RegisterStreamables(SgStream& kStream) {
    // Returns false only when the base registration fails; the texture is registered as well.
    if (!SgDynamicEffect::RegisterStreamables(kStream)) return false;
    if (m_spTexture) m_spTexture->RegisterStreamables(kStream);
    return true;
}

void SgTextureEffect::SaveBinary(SgStream& kStream) {
    SgDynamicEffect::SaveBinary(kStream);
    m_kModelProjMat.SaveBinary(kStream);
    m_kModelProjTrans.SaveBinary(kStream);
    // The modes are written as raw u32. LoadBinary rejects any mode outside its range, so a filter
    // or clamp set past its MAX_MODES through the setters makes the saved file load as damaged.
    kStream.WriteU32(m_eFilter);
    kStream.WriteU32(m_eClamp);
    kStream.WriteU32(m_eTextureMode);
    kStream.WriteU32(m_eCoordMode);
    // Written at the same position where LoadBinary reads the link id.
    kStream.SaveLinkID(m_spTexture);
    kStream.WriteU8(m_bPlaneEnable ? 1 : 0);
    m_kModelPlane.m_kNormal.SaveBinary(kStream);
    kStream.WriteF32(m_kModelPlane.m_fConstant);
    kStream.WriteU16(static_cast<uint16_t>(m_sL));
    kStream.WriteU16(static_cast<uint16_t>(m_sK));
    // Older versions get a zero pad, so their readers, which drop one more u16, stay aligned.
    if (kStream.GetFileVersion() < NO_EXTRA_VALUE_VERSION) kStream.WriteU16(0);
}

bool SgTextureEffect::IsEqual(const SgObject* pkObject) const {
    if (!SgDynamicEffect::IsEqual(pkObject)) return false;
    const SgTextureEffect* pkOther = SgDynamicCast<SgTextureEffect>(pkObject);
    // The world projection and world plane are left out, because UpdateProjection derives them
    // from the compared model data and the world transform.
    return pkOther && m_kModelProjMat == pkOther->m_kModelProjMat && m_kModelProjTrans == pkOther->m_kModelProjTrans &&
           m_eFilter == pkOther->m_eFilter && m_eClamp == pkOther->m_eClamp &&
           m_eTextureMode == pkOther->m_eTextureMode && m_eCoordMode == pkOther->m_eCoordMode &&
           m_bPlaneEnable == pkOther->m_bPlaneEnable && m_kModelPlane.m_kNormal == pkOther->m_kModelPlane.m_kNormal &&
           m_kModelPlane.m_fConstant == pkOther->m_kModelPlane.m_fConstant && m_sL == pkOther->m_sL &&
           m_sK == pkOther->m_sK;
}

void SgTextureEffect::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgDynamicEffect::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    const SgMatrix3& m = m_kModelProjMat;
    kStrings.Add(SgViewerFormat("%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))", "m_kModelProjMat", m.GetEntry(0, 0),
                                m.GetEntry(0, 1), m.GetEntry(0, 2), m.GetEntry(1, 0), m.GetEntry(1, 1), m.GetEntry(1, 2),
                                m.GetEntry(2, 0), m.GetEntry(2, 1), m.GetEntry(2, 2)));
    kStrings.Add(SgViewerFormat("%s = (%g,%g,%g)", "m_kModelProjTrans", m_kModelProjTrans.x, m_kModelProjTrans.y,
                                m_kModelProjTrans.z));
    kStrings.Add(EnumLine("m_eTextureMode", m_eTextureMode, s_apcTextureModeNames, TEXTURE_MAX_MODES));
    kStrings.Add(EnumLine("m_eFilter", m_eFilter, s_apcFilterNames, SgTexturingProperty::FILTER_MAX_MODES));
    kStrings.Add(EnumLine("m_eClamp", m_eClamp, s_apcClampNames, SgTexturingProperty::CLAMP_MAX_MODES));
    kStrings.Add(EnumLine("m_eCoordMode", m_eCoordMode, s_apcCoordModeNames, COORD_MAX_MODES));
    kStrings.Add(SgViewerString("m_bPlaneEnable", m_bPlaneEnable));
    const SgPoint3& kNormal = m_kModelPlane.m_kNormal;
    kStrings.Add(SgViewerFormat("%s = ((%g,%g,%g),%g)", "m_kModelPlane", kNormal.x, kNormal.y, kNormal.z,
                                m_kModelPlane.m_fConstant));
    kStrings.Add(SgViewerString("m_sL", m_sL));
    kStrings.Add(SgViewerString("m_sK", m_sK));
}
