#pragma once
// What culling asks the objects of the game that own a scene object: whether that object is to be
// drawn for a camera. The game's objects implement it; the engine only keeps plain pointers to
// them in the culling-callback lists of the scene objects they own, and they take themselves out
// of those lists before they die.
class SgAVObject;
class SgCamera;

class SgCullingCallback {
public:
    // True when the scene object is to be drawn for the camera. The base wants everything drawn.
    virtual bool IsInViewRange(SgAVObject* pkObject, SgCamera* pkCamera);

protected:
    SgCullingCallback() = default;
    SgCullingCallback(const SgCullingCallback&) = default;
    SgCullingCallback& operator=(const SgCullingCallback&) = default;
    // Not deleted through this interface: the game object's own root owns its life.
    virtual ~SgCullingCallback() = default;
};
