#pragma once
// How a loose physical object of the track goes after use: once started it waits, fades out
// through the material alpha of its node and is then done, after which its owner removes it.
// What starts it (being hit and coming to rest, too long a simulation, too long since the first
// hit) and what ends it at once (moving while nobody sees it) is decided here; the owner passes
// in the level time and the body's activity. The fade preparation of the node is shared with the
// level props.
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "game/objects/CVeskCountdown.h"

class CVeskIniFile;
class CVeskIniSection;
class CVeskSgApplication;
class SgNode;
struct CVeskGameFrameInfo;

class CEffectFade {
public:
    enum State { STATE_WAITING = 0, STATE_DELAY = 1, STATE_FADING = 2 };
    static constexpr const char* FILE_NAME = "EffectFade.INI";
    static constexpr const char* SECTION_NAME = "EffectFade";

    // The node's own [EffectFade] when present; otherwise, for a named node, the first section of
    // the shared file whose "Wildcard" matches the node's name. Nothing found keeps the values.
    void Load(CVeskIniFile* pkNodeIni, CVeskSgApplication* pkApplication);
    // The section's keys, the current values as defaults; a negative fade time reads 0.
    void Read(CVeskIniSection* pkSection);
    // From the waiting state of an enabled fade that is not done: the delay, else the fade, else
    // done at once.
    void Start();
    void Update(const CVeskGameFrameInfo& kInfo);
    // Only a new value acts; the first one prepares the node for blending.
    void SetAlpha(float fAlpha);

    float m_fMaxSimulationTime = -1.0f;
    float m_fMaxTimeSinceFirstCollision = -1.0f;
    float m_fDelayBeforeFade = 3.0f;
    float m_fFadeTime = 8.0f;
    // The level time at which the body last became active; -1 while it rests.
    float m_fMovingSince = -1.0f;
    float m_fFirstCollisionTime = -1.0f;
    float m_fLastCollisionTime = -1.0f;
    bool m_bCollided = false;
    bool m_bEnabled = true;
    bool m_bPrepared = false;
    bool m_bDone = false;
    bool m_bAllowAggressiveRemoval = false;
    float m_fCurrentAlpha = 1.0f;
    // The level time the node was last drawn; -1 before it ever was.
    float m_fLastVisibleTime = -1.0f;
    float m_fMinInVisibleTime = 0.2f;
    CVeskCountdown m_kCountdown;
    int m_iState = STATE_WAITING;
    SgPointer<SgAVObject> m_spNode;
};

// Sets up the subtree for fading through material alpha: texturing modulates, vertex colours act
// as emissive; a property shared with other objects is cloned before it changes, and so is a
// shared material when bPrivateMaterials asks for it. True when the subtree has a material.
bool PrepareForFade(SgAVObject* pkObject, bool bPrivateMaterials);
// Makes the node blend by its alpha: a blending alpha property in place of its own, the subtree
// prepared with private materials, a plain white material on the node when it has none.
void PrepareNodeForFade(SgNode* pkNode);
// Every material of the subtree takes the alpha (and a new revision).
void SetSubtreeMaterialAlpha(SgAVObject* pkObject, float fAlpha);
