/*
 * Turns a MenuSceneDesc into an engine scene graph and writes it with the scene-file writer.
 * BuildMenuScene makes a named root that carries its menu text as string extra data and adds a
 * camera and a light. It then creates one node per description in list order, each placed relative
 * to its parent and given a shape, a material, optional focus-colour controllers and a slide
 * track; parts become child nodes of their node. The menu lies in the x-z plane with depth along
 * y, and the camera sits on -y looking at the origin. A parent must appear earlier in the list
 * than its children, or the build returns null and MenuSceneBytes returns an empty string.
 */
#include "tools/menudata/PelvorMenuScene.h"

#include <map>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgMaterialColorController.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorMenuData {

namespace {

// A text box stands nearer the camera (towards -y) than its own node.
constexpr float kTextBoxLift = 0.1f;

template <class T>
T* Alloc(size_t uiCount) {
    // Raw memory for uiCount objects, with no constructors run. The arrays are passed to the
    // SgTriShape constructor and are not freed here.
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
}

// A quad in the plane y = fY around the node's origin: P0 lower left, P1 lower right, P2 upper
// right, P3 upper left, counter-clockwise seen from the camera, the texture upright on it.
SgPointer<SgTriShape> MakeQuad(const std::string& kName, float fWidth, float fHeight, float fY) {
    SgPoint3* pkVertex = Alloc<SgPoint3>(4);
    SgPoint2* pkTexture = Alloc<SgPoint2>(4);
    unsigned short* pusList = Alloc<unsigned short>(6);
    const float w = fWidth * 0.5f;
    // Half extents: a 6 x 4 cell gives corners at x = -3 and 3, z = -2 and 2.
    const float h = fHeight * 0.5f;
    pkVertex[0] = SgPoint3(-w, fY, -h);
    pkVertex[1] = SgPoint3(w, fY, -h);
    pkVertex[2] = SgPoint3(w, fY, h);
    pkVertex[3] = SgPoint3(-w, fY, h);
    // v is 1 at the lower edge (z = -h) and 0 at the upper edge, which keeps the texture upright.
    pkTexture[0] = SgPoint2(0.0f, 1.0f);
    pkTexture[1] = SgPoint2(1.0f, 1.0f);
    pkTexture[2] = SgPoint2(1.0f, 0.0f);
    pkTexture[3] = SgPoint2(0.0f, 0.0f);
    // Two triangles that share the diagonal from P0 to P2.
    const unsigned short ausTriangles[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) pusList[i] = ausTriangles[i];
    SgPointer<SgTriShape> spQuad = new SgTriShape(4, pkVertex, nullptr, nullptr, pkTexture, 2, pusList);
    spQuad->SetName(kName.c_str());
    return spQuad;
}

// A triangle in the plane y = 0 filling the rect around the node's origin, its tip at the middle of
// the left or the right side, counter-clockwise seen from the camera.
SgPointer<SgTriShape> MakeArrow(const std::string& kName, float fWidth, float fHeight, bool bLeft) {
    SgPoint3* pkVertex = Alloc<SgPoint3>(3);
    unsigned short* pusList = Alloc<unsigned short>(3);
    const float w = fWidth * 0.5f;
    const float h = fHeight * 0.5f;
    // For a left arrow the tip is at (-w, 0, 0) and the base lies on the right edge; a 4 x 4 rect
    // gives (-2,0,0), (2,0,-2) and (2,0,2).
    if (bLeft) {
        pkVertex[0] = SgPoint3(-w, 0.0f, 0.0f);
        pkVertex[1] = SgPoint3(w, 0.0f, -h);
        pkVertex[2] = SgPoint3(w, 0.0f, h);
    } else {
        pkVertex[0] = SgPoint3(-w, 0.0f, -h);
        pkVertex[1] = SgPoint3(w, 0.0f, 0.0f);
        pkVertex[2] = SgPoint3(-w, 0.0f, h);
    }
    for (unsigned short i = 0; i < 3; ++i) pusList[i] = i;
    // One triangle without texture coordinates, so an arrow shows its material colour.
    SgPointer<SgTriShape> spArrow = new SgTriShape(3, pkVertex, nullptr, nullptr, nullptr, 1, pusList);
    spArrow->SetName(kName.c_str());
    return spArrow;
}

SgPointer<SgMaterialProperty> MakeMaterial(uint32_t uiColor) {
    // The colour is packed as red, green, blue and alpha from the top byte down: 0xFF8000FF gives
    // r = 1, g of about 0.502, b = 0 and alpha 1.
    const float r = static_cast<float>((uiColor >> 24) & 0xFFu) / 255.0f;
    const float g = static_cast<float>((uiColor >> 16) & 0xFFu) / 255.0f;
    const float b = static_cast<float>((uiColor >> 8) & 0xFFu) / 255.0f;
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    spMaterial->SetAmbientColor(SgColor(0.0f, 0.0f, 0.0f));
    // Diffuse and emittance carry the same colour so the shape shows it whether lit or not;
    // ambient is black.
    spMaterial->SetDiffuseColor(SgColor(r, g, b));
    spMaterial->SetEmittance(SgColor(r, g, b));
    spMaterial->SetAlpha(static_cast<float>(uiColor & 0xFFu) / 255.0f);
    return spMaterial;
}

// The shape of a node or part, hung on it as its first child; returns its material (null without).
SgMaterialProperty* AttachShape(SgNode* pkNode, const std::string& kName, MenuShape eShape, const MenuRect& kRect,
                                uint32_t uiColor, bool bMaterial) {
    SgPointer<SgTriShape> spShape;
    // FRAME and the arrows always get a material, while TEXT_BOX gets one only when asked and
    // stands kTextBoxLift nearer the camera. Any other shape makes no mesh, and a requested
    // material then goes on the node itself.
    if (eShape == MenuShape::FRAME) {
        spShape = MakeQuad(kName + "Frame", kRect.m_fWidth, kRect.m_fHeight, 0.0f);
        bMaterial = true;
    } else if (eShape == MenuShape::TEXT_BOX) {
        spShape = MakeQuad(kName + "Box", kRect.m_fWidth, kRect.m_fHeight, -kTextBoxLift);
    } else if (eShape == MenuShape::ARROW_LEFT || eShape == MenuShape::ARROW_RIGHT) {
        spShape = MakeArrow(kName + "Shape", kRect.m_fWidth, kRect.m_fHeight, eShape == MenuShape::ARROW_LEFT);
        bMaterial = true;
    }
    SgPointer<SgMaterialProperty> spMaterial;
    if (bMaterial) {
        spMaterial = MakeMaterial(uiColor);
        SgAVObject* pkHolder = spShape ? static_cast<SgAVObject*>(spShape) : pkNode;
        pkHolder->AttachProperty(spMaterial);
        // A see-through colour (a shade laid over the race) blends with what lies behind it; without
        // blending its alpha would be ignored and it would hide everything behind it.
        if ((uiColor & 0xFFu) != 0xFFu) {
            SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
            spAlpha->SetAlphaBlending(true);
            spAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
            spAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
            pkHolder->AttachProperty(spAlpha);
        }
    }
    if (spShape) pkNode->AttachChild(spShape);
    // Returns null when no material was made, which keeps focus colours off such nodes.
    return spMaterial;
}

SgPoint3 ColorPoint(uint32_t uiColor) {
    // Packs red, green and blue into a point so colours can be animated with position keys; alpha
    // is dropped.
    return SgPoint3(static_cast<float>((uiColor >> 24) & 0xFFu) / 255.0f,
                    static_cast<float>((uiColor >> 16) & 0xFFu) / 255.0f,
                    static_cast<float>((uiColor >> 8) & 0xFFu) / 255.0f);
}

// The material keeps its colour up to kMenuRestFrame and turns to the focus colour by
// kMenuFocusFrame, on both colours a frame shows (lit or not), held at the ends.
void AttachFocusColor(SgMaterialProperty* pkMaterial, uint32_t uiColor, uint32_t uiFocusColor) {
    SgLinPosKey* pkKeys = SgMakeKeyArray<SgLinPosKey>(3);
    if (!pkKeys) return;
    // Three keys: the colour at time 0 and again at the rest frame, so it holds until then, and
    // the focus colour at the focus frame.
    const float afTimes[3] = {0.0f, static_cast<float>(kMenuRestFrame) * kMenuFrameTime,
                              static_cast<float>(kMenuFocusFrame) * kMenuFrameTime};
    const uint32_t auiColors[3] = {uiColor, uiColor, uiFocusColor};
    for (int i = 0; i < 3; ++i) {
        pkKeys[i].m_fTime = afTimes[i];
        pkKeys[i].m_kPoint = ColorPoint(auiColors[i]);
    }
    SgPointer<SgPosData> spData = new SgPosData;
    spData->ReplaceKeys(pkKeys, 3, SG_KEY_LINEAR);
    // One controller each for diffuse and self-illumination, sharing the key data, since
    // MakeMaterial set both of these to the colour.
    for (const SgMaterialColorController::Field eField : {SgMaterialColorController::DIFF, SgMaterialColorController::SELF_ILLUM}) {
        SgPointer<SgMaterialColorController> spColor = new SgMaterialColorController;
        spColor->SetField(eField);
        spColor->SetPosData(spData);
        spColor->SetLoKeyTime(afTimes[0]);
        spColor->SetHiKeyTime(afTimes[2]);
        spColor->SetTarget(pkMaterial);
    }
}

struct Placed {
    SgNode* m_pkNode;
    SgPoint3 m_kPosition;  // in the root's frame
};

SgPointer<SgNode> MakeNode(const std::string& kName, const SgPoint3& kPosition, const Placed& kParent) {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(kName.c_str());
    // Placements are kept in the root frame, so the local translate is the difference: a cell at x
    // = 12, z = 6 under the grid at x = 22, z = -2 gets x = -10, z = 8.
    spNode->SetTranslate(kPosition - kParent.m_kPosition);
    kParent.m_pkNode->AttachChild(spNode);
    return spNode;
}

// Linear position keys from the node's place at frame 0 to kMenuTrackFrames frames later, slid
// along x by fSlide per frame.
void AttachSlideTrack(SgNode* pkNode, float fSlide) {
    SgLinPosKey* pkKeys = SgMakeKeyArray<SgLinPosKey>(2);
    if (!pkKeys) return;
    // Reads the translate that MakeNode set, so the track starts at the node's local place.
    const SgPoint3 kStart = pkNode->GetTranslate();
    pkKeys[0].m_fTime = 0.0f;
    pkKeys[0].m_kPoint = kStart;
    pkKeys[1].m_fTime = static_cast<float>(kMenuTrackFrames) * kMenuFrameTime;
    // The end point moves x by fSlide x kMenuTrackFrames; with the gallery's 0.1 the total slide
    // is a tenth of the frame count.
    pkKeys[1].m_kPoint = kStart + SgPoint3(fSlide * static_cast<float>(kMenuTrackFrames), 0.0f, 0.0f);
    SgPointer<SgKeyframeData> spData = new SgKeyframeData;
    spData->ReplacePosKeys(pkKeys, 2, SG_KEY_LINEAR);
    SgPointer<SgKeyframeController> spTrack = new SgKeyframeController;
    spTrack->SetKeyframeData(spData);
    // The key range is computed from the keys before the controller is bound to the node.
    spTrack->ComputeKeyRange();
    spTrack->SetTarget(pkNode);
}

void AddCameraAndLight(SgNode* pkRoot) {
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetName(kMenuCameraName);
    spCamera->SetTranslate(SgPoint3(0.0f, -kMenuCameraDistance, 0.0f));
    // These are the frustum's half extents at unit distance. Scaled by the camera's distance from
    // the plane y = 0, they give exactly half the menu plane, so the plane fills the view.
    const float fHalfWidth = kMenuPlaneWidth * 0.5f / kMenuCameraDistance;
    const float fHalfHeight = kMenuPlaneHeight * 0.5f / kMenuCameraDistance;
    spCamera->SetFrustum(SgFrustum(-fHalfWidth, fHalfWidth, fHalfHeight, -fHalfHeight, 1.0f, 1000.0f));
    pkRoot->AttachChild(spCamera);
    // The update gives the camera its world placement before it is turned toward the origin with
    // +z as up.
    pkRoot->Update(0.0f);
    spCamera->LookAtWorldPoint(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(0.0f, 0.0f, 1.0f));

    // Shining from the camera onto the plane: the light's first column is its direction.
    SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
    spLight->SetName(kMenuLightName);
    SgMatrix3 kRotation;
    // The first column (0,1,0) points along +y, from the camera's side toward the plane.
    kRotation.SetCols(SgPoint3(0.0f, 1.0f, 0.0f), SgPoint3(0.0f, 0.0f, 1.0f), SgPoint3(1.0f, 0.0f, 0.0f));
    spLight->SetRotate(kRotation);
    spLight->SetDiffuseColor(SgColor(1.0f, 1.0f, 1.0f));
    spLight->SetAmbientColor(SgColor(0.3f, 0.3f, 0.3f));
    pkRoot->AttachChild(spLight);
    // The root is the affected node, so every menu node beneath it is lit.
    spLight->AttachAffectedNode(pkRoot);
}

}  // namespace

std::string MenuNodeText(const std::string& kType, const std::string& kName, const std::string& kProperties,
                         const std::string& kAnimations, const std::string& kIni) {
    // Every node text starts with its Type and Name in [General].
    std::string kText = "[General]\r\nType=" + kType + "\r\nName=" + kName + "\r\n";
    // A node with an external file keeps only its [General] section: its other sections are read
    // from that file.
    if (!kIni.empty()) return kText + "ini=" + kIni + "\r\n";
    // [Properties] is written even when it is empty; [Animations] is written only when there is
    // text.
    kText += "[Properties]\r\n" + kProperties;
    if (!kAnimations.empty()) kText += "[Animations]\r\n" + kAnimations;
    return kText;
}

SgPointer<SgNode> BuildMenuScene(const MenuSceneDesc& kDesc) {
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName(kDesc.m_kRootName.c_str());
    spRoot->AddExtraData(new SgStringExtraData(
        MenuNodeText(kDesc.m_kRootType, kDesc.m_kRootName, kDesc.m_kRootProperties, kDesc.m_kRootAnimations).c_str()));
    AddCameraAndLight(spRoot);

    const Placed kRootPlace{spRoot, SgPoint3(0.0f, 0.0f, 0.0f)};
    std::map<std::string, Placed> kPlaced;
    for (const MenuNodeDesc& kNode : kDesc.m_kNodes) {
        Placed kParent = kRootPlace;
        // Unparented nodes stand at the scene's depth; a child stands one kMenuNestingStep nearer
        // the camera than its parent, so it is drawn in front.
        float fY = kDesc.m_fDepth;
        if (!kNode.m_kParent.empty()) {
            const auto it = kPlaced.find(kNode.m_kParent);
            // A parent not yet placed fails the whole build, so parents must come earlier in the
            // list.
            if (it == kPlaced.end()) return nullptr;
            kParent = it->second;
            fY = kParent.m_kPosition.y - kMenuNestingStep;
        }
        // m_fLift moves the node further toward the camera.
        const SgPoint3 kPosition(kNode.m_kRect.m_fX, fY - kNode.m_fLift, kNode.m_kRect.m_fZ);
        SgPointer<SgNode> spNode = MakeNode(kNode.m_kName, kPosition, kParent);
        // Untyped nodes, such as the grid cells and the cursor's axes, are plain geometry with no
        // menu text.
        if (!kNode.m_kType.empty()) {
            spNode->AddExtraData(new SgStringExtraData(
                MenuNodeText(kNode.m_kType, kNode.m_kName, kNode.m_kProperties, kNode.m_kAnimations, kNode.m_kIni)
                    .c_str()));
        }
        SgMaterialProperty* pkMaterial =
            AttachShape(spNode, kNode.m_kName, kNode.m_eShape, kNode.m_kRect, kNode.m_uiColor, kNode.m_bMaterial);
        // Focus colouring needs both a material and a non-zero focus colour.
        if (pkMaterial && kNode.m_uiFocusColor != 0) AttachFocusColor(pkMaterial, kNode.m_uiColor, kNode.m_uiFocusColor);
        if (kNode.m_fTrackSlide != 0.0f) AttachSlideTrack(spNode, kNode.m_fTrackSlide);
        const Placed kHere{spNode, kPosition};
        // insert_or_assign lets a later node with the same name take over that name for later
        // lookups.
        kPlaced.insert_or_assign(kNode.m_kName, kHere);
        for (const MenuPart& kPart : kNode.m_kParts) {
            // A part stands one nesting step in front of its node at its own x and z, and is
            // recorded so that later nodes can name it as their parent.
            const SgPoint3 kPartPosition(kPart.m_kRect.m_fX, kPosition.y - kMenuNestingStep, kPart.m_kRect.m_fZ);
            SgPointer<SgNode> spPart = MakeNode(kPart.m_kName, kPartPosition, kHere);
            AttachShape(spPart, kPart.m_kName, kPart.m_eShape, kPart.m_kRect, kPart.m_uiColor, kPart.m_bMaterial);
            if (kPart.m_fTrackSlide != 0.0f) AttachSlideTrack(spPart, kPart.m_fTrackSlide);
            kPlaced.insert_or_assign(kPart.m_kName, Placed{spPart, kPartPosition});
        }
    }
    // Computes the world placement of the whole tree before it is written.
    spRoot->Update(0.0f);
    return spRoot;
}

std::string MenuSceneBytes(const MenuSceneDesc& kDesc) {
    SgPointer<SgNode> spRoot = BuildMenuScene(kDesc);
    // An empty string tells the caller that the build failed.
    if (!spRoot) return std::string();
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spRoot);
    return kWriter.Write();
}

}  // namespace PelvorMenuData
