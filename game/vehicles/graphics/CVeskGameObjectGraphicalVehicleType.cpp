/*
 * Builds graphical vehicle game objects and keeps the environment-map modifiers that those
 * vehicles receive. Create names the instance after the type and its created count, then reads
 * LOD, wheel offsets, colour sets and tire settings from the car's INI, or from an unsaved
 * placeholder. It then builds the scene, shadow, wheels, glowables, adapters, particles, lighting,
 * driver and part manager. Last, it either changes effects or applies every modifier that
 * ReadEnvMapModifiers stored to every texture effect. CreateGraphicalVehicle looks this type up in
 * a level and calls Create.
 */
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"

#include <strings.h>

#include <cctype>

#include "Libraries/SgSDK/core/SgCollisionSwitch.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgObjectIterator.h"
#include "shell/CVeskSgTextureCache.h"

CVeskGameObjectGraphicalVehicleType::CArgs::CArgs() : m_kName("") {}

CVeskGameObjectGraphicalVehicleType::CArgs::~CArgs() = default;

CVeskGameObjectGraphicalVehicleType::CVeskGameObjectGraphicalVehicleType() : CVeskGameObjectType(TYPE_NAME) {}

CVeskGameObjectGraphicalVehicleType::CVeskGameObjectGraphicalVehicleType(const VeskString& kName)
    : CVeskGameObjectType(kName) {}

CVeskGameObjectGraphicalVehicleType::~CVeskGameObjectGraphicalVehicleType() = default;

CVeskGameObject* CVeskGameObjectGraphicalVehicleType::NewInstance(const VeskString& kName) {
    return new CVeskGameObjectGraphicalVehicle(kName, this);
}

bool CVeskGameObjectGraphicalVehicleType::ReadEnvMapModifiers(CVeskIniSection* pkSection,
                                                              CVeskSgTextureCache* pkTextureCache) {
    // A null or empty section returns false and adds no modifier.
    if (!pkSection || pkSection->GetEntryCount() == 0) return false;
    bool bWellFormed = true;
    // Stays -1 without a "Count" entry, so the result is then false even when every entry is well
    // formed.
    int iExpected = -1;
    int iAccepted = 0;
    for (int i = 0; i < pkSection->GetEntryCount(); ++i) {
        const VeskString& kEntry = *pkSection->GetEntry(i);
        const VeskString kKey = VeskIniEntryKey(kEntry);
        // An entry without a key makes the result false, but reading goes on with the next entry.
        if (kKey.IsEmpty()) {
            bWellFormed = false;
            continue;
        }
        const VeskString kValue = VeskIniEntryValue(kEntry);
        if (strcasecmp(kKey.GetText(), "Count") == 0) {
            // Only the first comma item of the value counts, and a later "Count" entry overrides
            // an earlier one.
            iExpected = VeskListItemInt(kValue.GetText(), ',', 0);
            continue;
        }
        // Other keys that do not start with a digit are ignored without making the section
        // malformed.
        if (!std::isdigit(static_cast<unsigned char>(kKey.GetText()[0]))) continue;
        const int iItems = VeskListItemCount(kValue.GetText(), ',');
        // For example, "chrome,env.tga" has 2 items and gets strength 1.0 with every flag false.
        if (iItems < 2 || iItems > 6) {
            VeskErrorLog(VeskString::Format("GraphicVehicle: environment-map modifier \"%s\" of [%s] has %d items, "
                                            "not 2 to 6; skipped",
                                            kKey.GetText(), pkSection->GetName().GetText(), iItems)
                             .GetText());
            bWellFormed = false;
            continue;
        }
        VeskString kPattern("");
        VeskString kTextureName("");
        VeskListItemString(kPattern, kValue.GetText(), ',', 0);
        VeskListItemString(kTextureName, kValue.GetText(), ',', 1);
        kPattern.TrimLeft();
        kPattern.TrimRight();
        kTextureName.TrimLeft();
        kTextureName.TrimRight();
        const float fStrength = iItems > 2 ? VeskListItemFloat(kValue.GetText(), ',', 2) : 1.0f;
        const bool bFormatFlag = iItems > 3 && VeskListItemBool(kValue.GetText(), ',', 3);
        const bool bOrient = iItems > 4 && VeskListItemBool(kValue.GetText(), ',', 4);
        const bool bSecond = iItems > 5 && VeskListItemBool(kValue.GetText(), ',', 5);
        // Counted before the option check, so the return value does not depend on
        // "UseTrackSpecificEnvMaps" even though the list stays empty without it.
        ++iAccepted;
        if (!GetVehicleGlobalOptions().m_bUseTrackSpecificEnvMaps) continue;
        // With no cache, or a texture the cache does not return, the modifier is still added with
        // a null texture.
        SgSourceTexture* pkTexture =
            pkTextureCache ? pkTextureCache->GetTexture(CVeskSgApplication::DataPath("bitmaps", kTextureName.GetText()).GetText())
                           : nullptr;
        // The texture's flag is only touched when the entry gave a fourth item.
        if (pkTexture && iItems > 3) pkTexture->SetFlag(bFormatFlag ? 1 : 0);
        // Modifiers are appended; this method never clears the list, so each call adds to what
        // earlier calls read.
        m_kModifiers.Add(CVeskRCPtr<CEnvMapModifier>(new CEnvMapModifier(kPattern.GetText(), pkTexture, fStrength, bOrient, bSecond)));
    }
    return bWellFormed && iExpected == iAccepted;
}

CVeskGameObject* CVeskGameObjectGraphicalVehicleType::Create(const CArgs& kArgs, CVeskGameLevel* pkLevel) {
    // Named after the type that makes it: "GraphicVehicle_%d", or "GhostCar_%d" for the ghost.
    CVeskGameObject* pkObject = NewInstance(VeskString::Format("%s_%d", GetName().GetText(), GetCreatedCount()));
    // NewInstance is virtual, so a derived type may return something else; such an object is
    // deleted and the result is null.
    auto* pkVehicle = dynamic_cast<CVeskGameObjectGraphicalVehicle*>(pkObject);
    if (!pkVehicle) {
        delete pkObject;
        return nullptr;
    }
    CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
    CVeskIniFile* pkIni = kArgs.m_spIni.Get();
    // Holds the placeholder INI until Create returns.
    CVeskRCPtr<CVeskIniFile> spEmpty;
    if (!pkIni) {
        // A car without a graphics INI still gets its defaults, in a file that is never saved.
        spEmpty = new CVeskIniFile(VeskString(""));
        pkIni = spEmpty.Get();
    }
    pkVehicle->SetVertexPaintMode(kArgs.m_iVertexPaintMode);
    // The placeholder's path is empty.
    pkVehicle->SetIniFileName(pkIni->GetPath());
    pkVehicle->SetKind(kArgs.m_iKind);

    pkVehicle->ReadLODInfo(pkIni, kArgs.m_kName);
    // Kind 5 skips wheel offsets, as do arguments with m_bNoWheelOffsets set.
    if (kArgs.m_iKind != 5 && !kArgs.m_bNoWheelOffsets) pkVehicle->ReadWheelOffsets(pkIni);
    pkVehicle->SetShadowCasting(kArgs.m_iKind);
    pkVehicle->ReadColorSets(pkIni);
    ReadTireSettings(pkIni, pkVehicle->GetTireSettings());
    // Saved after all reads, and only when the file has a path, so the placeholder is never
    // written.
    if (!pkIni->GetPath().IsEmpty()) pkIni->Save();

    // The steps from here on work on the scene root, so BuildScene has to come before them.
    pkVehicle->BuildScene(kArgs, GetCreatedCount());
    pkVehicle->SetupShadowNode(kArgs, pkLevel);
    pkVehicle->FindWheels(kArgs.AreWheelsUnderRoot());
    SgNode* pkRoot = pkVehicle->GetRoot();
    if (kArgs.m_bWithGlowables) pkVehicle->CreateGlowables(pkRoot);
    // m_bWithEffects gates both the adapters and the particle systems.
    if (kArgs.m_bWithEffects) {
        CreateVehicleAdapters(pkVehicle->GetAdapters(), pkRoot, pkRoot, nullptr, -1, -1, pkLevel);
        pkVehicle->CreateParticleSystems(pkIni, pkLevel);
    }
    auto* pkLighting = new CVehicleLighting(pkRoot, pkIni, pkLevel);
    pkLighting->SetLightingOn(pkVehicle->IsLightingOn());
    pkVehicle->SetLighting(pkLighting);
    pkVehicle->SetDriver(pkVehicle->CreateDriver());
    pkVehicle->SetPartManager(pkVehicle->CreatePartManager());
    CVehicleAdapterList& kAdapters = pkVehicle->GetAdapters();
    // Each adapter's effect object updates under the vehicle; adapters without one are skipped.
    for (int i = 0; i < kAdapters.GetCount(); ++i) {
        if (CVeskGameObject* pkEffect = kAdapters[i]->GetEffectObject()) pkEffect->SetUpdateParent(pkVehicle);
    }
    // For the ghost (kind 5) the modifier path is always taken, even with effect change set.
    if (IsEffectChange() && kArgs.m_iKind != 5) {
        ChangeEffects(pkRoot, 2, 0);
    } else {
        pkVehicle->CollectTextureEffects(pkRoot);
        // Every modifier runs on every texture effect in modifier order: 2 modifiers and 3 effects
        // make 6 Apply calls, and the second modifier always sees the first one's result.
        for (int m = 0; m < m_kModifiers.GetCount(); ++m) {
            for (int e = 0; e < pkVehicle->GetTextureEffects().GetCount(); ++e)
                m_kModifiers[m]->Apply(pkVehicle->GetTextureEffects()[e], pkRoot);
        }
        pkVehicle->SetEnvMapStrength(m_fEnvMapStrength);
    }
    // The root is updated once before the flag bits are set and the arrays compacted.
    pkRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    if (kOptions.m_bSkipCulling) {
        // Bit 0 goes on the whole tree, and bit 3 on the subtree of each direct child.
        SgCollisionSwitch::SetFlagBitRecursive(pkRoot, 0, true, true);
        for (unsigned int i = 0; i < pkRoot->GetArrayCount(); ++i)
            SgCollisionSwitch::SetFlagBitRecursive(pkRoot->GetAt(i), 3, true, true);
    }
    // Bit 1 is set on the root in every case, with the last argument false, unlike the calls
    // above.
    SgCollisionSwitch::SetFlagBitRecursive(pkRoot, 1, true, false);
    pkRoot->CompactChildren();
    for (unsigned int i = 0; i < pkRoot->GetArrayCount(); ++i)
        CVeskGameObjectGraphicalVehicle::CompactChildArrays(SgDynamicCast<SgNode>(pkRoot->GetAt(i)));
    // The vehicle takes the root as its node; it tracks the visibility.
    pkVehicle->SetNode(pkRoot, CVeskGameObject::VIZ_NONE);
    return pkVehicle;
}

CVeskGameObjectGraphicalVehicle* CreateGraphicalVehicle(const CVeskGameObjectGraphicalVehicleType::CArgs& kArgs,
                                                        CVeskGameLevel* pkLevel) {
    // A null level, a missing type or a type of another class all give null.
    auto* pkType = pkLevel ? dynamic_cast<CVeskGameObjectGraphicalVehicleType*>(
                                 pkLevel->FindObjectType(VeskString(CVeskGameObjectGraphicalVehicleType::TYPE_NAME)))
                           : nullptr;
    if (!pkType) return nullptr;
    CVeskGameObject* pkObject = pkType->Create(kArgs, pkLevel);
    auto* pkVehicle = dynamic_cast<CVeskGameObjectGraphicalVehicle*>(pkObject);
    // Create is virtual, so a derived Create may return a non-vehicle; that object is deleted
    // here.
    if (!pkVehicle) delete pkObject;
    return pkVehicle;
}
