#pragma once
// Tints the vertex colours of a whole scene towards a colour (evening or night looks of a track):
// the per-vertex colours of geometry data and the scenery colour samples of the track's chunks.
// Race control reads the settings of the chosen time of day, applies them once to the freshly
// loaded scene and throws the morpher away; particle systems morph single colours with MorphColor.
#include <map>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CChunkColorList;
class CVeskIniFile;
class CVeskIniSection;
class SgAVObject;
class SgObject;

struct VeskSgSceneColorMorphSettings {
    // Alpha is always 1; only red, green and blue come from the settings.
    SgColorA m_kColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bUsed = false;
    // Tint towards the colour; without it only the brightness is scaled.
    bool m_bOverLightingAllowed = true;
    // The strength; above 1 the result may be brighter than the input.
    float m_fCurrentValue = 1.0f;
};

// What a morph was applied to, and the colours the geometry had before it.
class VeskSgSceneColorMorpherData {
public:
    class CGeomElement : public CVeskRC {
    public:
        explicit CGeomElement(SgGeometryData* pkData);
        ~CGeomElement() override;

        SgPointer<SgGeometryData> m_spData;
        // One per vertex; empty when the data has no colours.
        CVeskArray<SgColorA> m_kUnmorphed;
    };

    explicit VeskSgSceneColorMorpherData(SgAVObject* pkRoot);
    ~VeskSgSceneColorMorpherData();
    VeskSgSceneColorMorpherData(const VeskSgSceneColorMorpherData&) = delete;
    VeskSgSceneColorMorpherData& operator=(const VeskSgSceneColorMorpherData&) = delete;

    // Gathers the geometry data (each once) and the chunk colour lists below the object, leaving
    // out every subtree whose node text sets [General] "ExcludeFromColorMorph".
    void CollectMorphTargets(SgObject* pkObject);

    SgPointer<SgAVObject> m_spRoot;
    // Ordered by the data's address, which also keeps shared data from being morphed twice.
    std::map<const SgGeometryData*, CVeskRCPtr<CGeomElement>> m_kElements;
    CVeskArray<CVeskRCPtr<CChunkColorList>> m_kChunkLists;
};

struct VeskSgSceneColorMorpher {
    VeskSgSceneColorMorphSettings m_kSettings;
    VeskSgSceneColorMorpherData* m_pkData = nullptr;
};

void InitSceneColorMorpher(VeskSgSceneColorMorpher& kMorpher);
// The keys "MorphColorRGB", "Use", "MorphOverLightingAllowed" and "CurrentValue", each added to
// the section with the current value when missing.
void ReadMorphSettings(VeskSgSceneColorMorphSettings& kSettings, CVeskIniSection* pkSection);
// The file's section "MorphColor" (made when missing); the file is saved when asked.
void ReadMorphSettingsFromFile(VeskSgSceneColorMorphSettings& kSettings, CVeskIniFile* pkIni, bool bSave);
// The input colour morphed; its alpha passes through.
SgColorA MorphColor(const VeskSgSceneColorMorphSettings& kSettings, const SgColorA& kInput);
// With the morph used: geometry colours become the morph of the colours recorded at the first
// call, chunk colour samples are morphed in place (so again on every call). With it unused: the
// recorded geometry colours come back and the record goes; chunk samples stay as they are.
void ApplySceneColorMorph(VeskSgSceneColorMorpher& kMorpher, SgAVObject* pkRoot);
void DestroySceneColorMorph(VeskSgSceneColorMorpher& kMorpher);
