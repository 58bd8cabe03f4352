#pragma once
// "GraphicVehicle": makes the graphical vehicles of the race's cars from their graphics INI and
// model, and keeps the track's environment-map modifiers that retexture every car's reflections.
#include <cstdint>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectType.h"
#include "shell/CEnvMapModifier.h"

class CVeskGameObjectGraphicalVehicle;
class CVeskIniFile;
class CVeskIniSection;
class CVeskSgTextureCache;
class CVeskSgGeometryCache;

class CVeskGameObjectGraphicalVehicleType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "GraphicVehicle";

    class CArgs : public CVeskObjectNoCopy {
    public:
        CArgs();
        virtual ~CArgs();

        virtual VeskString GetColorSetName() const { return VeskString(""); }
        virtual int GetColorSetIndex() const { return 0; }
        virtual bool AreWheelsUnderRoot() const { return true; }

        // The car's role: 1, 2 and 3 cast shadows, 5 is the ghost car.
        int m_iKind = -1;
        // 1 "Volume", else "Quad".
        int m_iShadowType = 0;
        int m_iKeepOwnShadowType = 0;
        CVeskSgGeometryCache* m_pkGeometryCache = nullptr;
        CVeskRCPtr<CVeskIniFile> m_spIni;
        int m_iVertexPaintMode = 2;
        SgPointer<SgNode> m_spParent;
        SgMatrix3 m_kRotation = SgMatrix3::IDENTITY;
        SgPoint3 m_kTranslation{0, 0, 0};
        VeskString m_kName;
        bool m_bWithEffects = true;
        bool m_bWithGlowables = true;
        bool m_bCompactGeometry = false;
        bool m_bWithMorph = true;
        bool m_bNoWheelOffsets = false;
    };

    CVeskGameObjectGraphicalVehicleType();
    // For derived types registered under other names.
    explicit CVeskGameObjectGraphicalVehicleType(const VeskString& kName);
    ~CVeskGameObjectGraphicalVehicleType() override;

    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // Named "GraphicVehicle_<created count>", built from the arguments' INI and model; not yet in
    // the level. Null when none could be made.
    virtual CVeskGameObject* Create(const CArgs& kArgs, CVeskGameLevel* pkLevel);

    // The track's "EnvMapModifiers" section: "Count" and entries "<digit>..." =
    // "pattern,texture[,strength[,format flag[,orient[,second flag]]]]", textures under "bitmaps"
    // through the cache (none: no texture). Modifiers are kept only with "UseTrackSpecificEnvMaps".
    // True when no entry was malformed and "Count" equals the number of well-formed ones.
    bool ReadEnvMapModifiers(CVeskIniSection* pkSection, CVeskSgTextureCache* pkTextureCache);
    int GetEnvMapModifierCount() const { return m_kModifiers.GetCount(); }
    CEnvMapModifier* GetEnvMapModifier(int iIndex) const { return m_kModifiers[iIndex].Get(); }

    // When set, creation takes the texture effects out of the car model in place of the modifiers.
    void SetEffectChange(bool bChange) { m_ucEffectChange = bChange ? 1 : 0; }
    bool IsEffectChange() const { return m_ucEffectChange != 0; }
    void SetEnvMapStrength(float fStrength) { m_fEnvMapStrength = fStrength; }
    float GetEnvMapStrength() const { return m_fEnvMapStrength; }

private:
    uint8_t m_ucEffectChange = 0;
    float m_fEnvMapStrength = 1.0f;
    CVeskArray<CVeskRCPtr<CEnvMapModifier>> m_kModifiers;
};

// Through the level's "GraphicVehicle" type; null without the type or when it made something else.
CVeskGameObjectGraphicalVehicle* CreateGraphicalVehicle(const CVeskGameObjectGraphicalVehicleType::CArgs& kArgs,
                                                        CVeskGameLevel* pkLevel);
