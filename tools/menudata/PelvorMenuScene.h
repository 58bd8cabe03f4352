#pragma once
// One menu scene described as data, and the builder that turns the description into the engine's
// scene objects. A description names the file, the root's type and name, and the nodes below the
// root: each with its name, its registered type (empty for a plain node), its parent, its
// "Properties" and "Animations" lines, an optional external node file ("ini") and the extra named
// child nodes a control looks up ("TextNode", "Carousel", "Thumb" ...).
//
// The menu plane is the x-z plane seen from a camera on the -y side: x runs right, z up, so a rect
// is a centre and a size in the plane. Frames are emissive quads; a text box is a four-vertex quad
// with P0 lower left, P1 lower right, P2 upper right, P3 upper left, so that the text generator's
// line direction (P3 to P2) runs right and its advance direction (P3 to P0) runs down. Each level of
// nesting and every text box lies a little nearer the camera than what holds it.
#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"

namespace PelvorMenuData {

enum class MenuShape {
    NONE,         // a plain node
    FRAME,        // an emissive quad
    TEXT_BOX,     // a four-vertex quad for the text generator
    ARROW_LEFT,   // an emissive triangle filling its rect, pointing left
    ARROW_RIGHT,  // the same pointing right
};

struct MenuRect {
    float m_fX = 0.0f;
    float m_fZ = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
};

// An extra named child node of a control: a plain node holding its shape.
struct MenuPart {
    std::string m_kName;
    MenuShape m_eShape = MenuShape::NONE;
    MenuRect m_kRect;
    uint32_t m_uiColor = 0xFFFFFFFFu;  // 0xRRGGBBAA of a frame
    bool m_bMaterial = false;          // a material property even without a frame
    float m_fTrackSlide = 0.0f;        // as the node's (below)
};

struct MenuNodeDesc {
    std::string m_kName;
    std::string m_kType;        // empty: the node has no INI text
    std::string m_kParent;      // empty: below the root
    std::string m_kProperties;  // "Key=Value\r\n" lines
    std::string m_kAnimations;  // "Name=start,end[,duration]\r\n" lines; empty: no section
    std::string m_kIni;         // external node file ("MenuIni"); empty: none
    MenuShape m_eShape = MenuShape::NONE;
    MenuRect m_kRect;
    uint32_t m_uiColor = 0xFFFFFFFFu;
    bool m_bMaterial = false;
    float m_fLift = 0.0f;  // nearer the camera than the node's siblings
    // Not 0: the node carries a key track that slides it along x by this many units per frame of
    // the scene's time line, from where it stands at frame 0 up to kMenuTrackFrames, so that its
    // place tells the frame it was posed at.
    float m_fTrackSlide = 0.0f;
    // Not 0 (0xRRGGBBAA): the frame's colour turns to this one from kMenuRestFrame to
    // kMenuFocusFrame of the node's time line, the frames its focus state animations rest on.
    uint32_t m_uiFocusColor = 0;
    std::vector<MenuPart> m_kParts;
};

// How much nearer the camera a node's parts and children stand than the node.
inline constexpr float kMenuNestingStep = 0.25f;

// The last frame of the key tracks; frames are thirtieths of a second.
inline constexpr int kMenuTrackFrames = 300;
inline constexpr float kMenuFrameTime = 0.033333335f;
// The frames a control's state animations rest on: every state but the focused one, and that.
inline constexpr int kMenuRestFrame = 20;
inline constexpr int kMenuFocusFrame = 30;

struct MenuSceneDesc {
    std::string m_kFile;      // below data/menu/
    std::string m_kRootType;  // "AppWindow", "WinLoadscreen", "Mouse"
    std::string m_kRootName;
    std::string m_kRootProperties;
    std::string m_kRootAnimations;
    float m_fDepth = 0.0f;  // the y of the scene's top-level nodes: farther for backgrounds
    std::vector<MenuNodeDesc> m_kNodes;
};

// The node text of a typed node: [General] "Type", "Name" and "ini" when given, then [Properties]
// and, when there are lines, [Animations].
std::string MenuNodeText(const std::string& kType, const std::string& kName, const std::string& kProperties,
                         const std::string& kAnimations, const std::string& kIni = "");

// The scene's root node with its camera, its light and every node of the description; null when a
// node names a parent that no earlier node or part has.
SgPointer<SgNode> BuildMenuScene(const MenuSceneDesc& kDesc);

// The scene file's bytes (the root as the only top-level object); empty when the scene cannot be built.
std::string MenuSceneBytes(const MenuSceneDesc& kDesc);

// The camera's and the light's names in every scene.
inline constexpr const char* kMenuCameraName = "MenuCamera";
inline constexpr const char* kMenuLightName = "MenuLight";
// How far the camera stands in front of the menu plane, and the plane's visible size there.
inline constexpr float kMenuCameraDistance = 100.0f;
inline constexpr float kMenuPlaneWidth = 80.0f;
inline constexpr float kMenuPlaneHeight = 60.0f;

}  // namespace PelvorMenuData
