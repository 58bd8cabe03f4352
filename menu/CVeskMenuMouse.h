#pragma once
// The menu's mouse cursor ("Mouse"): the root of a scene of its own, drawn through that scene's
// cameras. Two axis nodes take the mouse position as a time on their time lines, so the scene's
// keys place the cursor; named animations on the cursor node switch its look, "<old>_TO_<new>"
// playing once between the resting loops, each with "_Pressed" while the button is held.
//
// "Properties": "Cursor" (default "Default"), "CursorNode", "XAxis", "YAxis" (default "none"
// each): nodes below the cursor's own node, by name.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "menu/CVeskMenuNode.h"
#include "menu/CVeskMenuNodeType.h"
#include "shell/CVeskSgCamera.h"

class CVeskMenuMouse : public CVeskMenuNode {
public:
    static const SgRuntimeType ms_RTTI;
    // Seconds of axis time line per unit of mouse position: the whole range -1..1 spans the
    // first frame (a thirtieth of a second) of the axis nodes' time lines.
    static constexpr float AXIS_TIME_SCALE = 0.016666668f;

    CVeskMenuMouse(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuMouse() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // Reads the keys in order, each added with its default when missing.
    void SetupFromProperties(CVeskIniSection* pkSection) override;
    // The mouse position onto the axis nodes, then the animations.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Pass 0 only: the current camera draws the cursor's scene.
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override;
    void DetachRelations() override;

    // Queues the transition from the current cursor (not looping, not interruptible, hurrying),
    // then the new one's resting loop.
    void SetCursor(const VeskString& kName);
    void SetPressed(bool bPressed) { m_bPressed = bPressed; }
    bool IsPressed() const { return m_bPressed; }
    const VeskString& GetCursorName() const { return m_kCursorName; }

    // The cursor's scene cameras, on the renderer given (null: none).
    void CollectCameras(SgRenderer* pkRenderer);
    CVeskSgSceneCameraList& GetCameras() { return m_kCameras; }
    SgNode* GetCursorNode() const { return m_spCursorNode; }
    SgNode* GetXAxisNode() const { return m_spXAxis; }
    SgNode* GetYAxisNode() const { return m_spYAxis; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }

private:
    // The node of that name below the cursor's node, when it is a node.
    SgNode* FindNode(const VeskString& kName) const;
    VeskString WithPressed(const VeskString& kName) const;

    CVeskSgSceneCameraList m_kCameras;
    VeskString m_kCursorName;
    SgPointer<SgNode> m_spCursorNode;
    bool m_bPressed = false;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    SgPointer<SgNode> m_spXAxis;
    SgPointer<SgNode> m_spYAxis;
};

class CVeskMenuMouseType : public CVeskMenuNodeType {
public:
    static constexpr const char* TYPE_NAME = "Mouse";

    CVeskMenuMouseType() : CVeskMenuNodeType(TYPE_NAME) {}
    ~CVeskMenuMouseType() override;

    // The cursor on the description's node, playing "Default"; a mouse level takes it as its
    // cursor. Null without a node.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
};
