#pragma once
// Screen-space rectangles that show parts of one texture, each tinted by a colour, drawn by a
// camera after its scene and its screen polygons. The texture is the base map of the screen
// texture's texturing property, which the renderer draws the rectangles with.
#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"

class SgTexturingProperty;

class SgScreenTexture : public SgObject {
    SG_DECLARE_RTTI
public:
    // One rectangle: where it goes on the screen (pixels; the renderer wraps positions outside
    // the screen into it), its size on screen and in the texture, the texel it starts at, and the
    // colour of its four corners. 28 bytes in files, the fields in this order.
    struct ScreenRect {
        short m_sPixTop = 0;
        short m_sPixLeft = 0;
        unsigned short m_usPixWidth = 0;
        unsigned short m_usPixHeight = 0;
        unsigned short m_usTexTop = 0;
        unsigned short m_usTexLeft = 0;
        SgColorA m_kColor{1.0f, 1.0f, 1.0f, 1.0f};

        bool operator==(const ScreenRect& kOther) const {
            return m_sPixTop == kOther.m_sPixTop && m_sPixLeft == kOther.m_sPixLeft &&
                   m_usPixWidth == kOther.m_usPixWidth && m_usPixHeight == kOther.m_usPixHeight &&
                   m_usTexTop == kOther.m_usTexTop && m_usTexLeft == kOther.m_usTexLeft && m_kColor == kOther.m_kColor;
        }
        bool operator!=(const ScreenRect& kOther) const { return !(*this == kOther); }
    };
    static constexpr unsigned int RECT_RECORD_SIZE = 28;

    // No rectangles, no property.
    SgScreenTexture();
    // With the property (reference added; may be null).
    explicit SgScreenTexture(SgTexturingProperty* pkProperty);
    // Tells every renderer first, then lets go of the property and the rectangles.
    ~SgScreenTexture() override;

    static SgObject* CreateObject();
    // A copy of every rectangle and the same property; entered in the running clone map.
    SgObject* CreateClone() override;
    // Record: the rectangle count (u32), the rectangles, the property's link id. A count larger
    // than the rest of the file can hold fails the load.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Same rectangles in the same order (every field, colours by value) and equal properties.
    bool IsEqual(const SgObject* pkObject) const override;

    unsigned int GetNumScreenRects() const { return m_uiCount; }
    // Null for an index at or beyond the count.
    const ScreenRect* GetScreenRect(unsigned int uiIndex) const;
    ScreenRect* GetScreenRect(unsigned int uiIndex);
    // Appends a copy; false when no storage could be had (the rectangles are then unchanged).
    bool AddScreenRect(const ScreenRect& kRect);
    bool AddScreenRect(short sTop, short sLeft, unsigned short usWidth, unsigned short usHeight,
                       unsigned short usTexTop, unsigned short usTexLeft,
                       const SgColorA& kColor = SgColorA(1.0f, 1.0f, 1.0f, 1.0f));
    void RemoveAllScreenRects();

    SgTexturingProperty* GetTexturingProperty() const { return m_spTexProp; }
    void SetTexturingProperty(SgTexturingProperty* pkProperty);

    // For renderers: the rectangle's screen position with each coordinate wrapped into
    // 0 .. size - 1 (a left edge of -10 on a 640-pixel screen starts at 630). A size of 0 leaves
    // the coordinate as it is.
    static void GetWrappedPosition(const ScreenRect& kRect, unsigned int uiScreenWidth, unsigned int uiScreenHeight,
                                   int& riX, int& riY);

private:
    // Storage for at least the count; capacity doubles from 1.
    bool Reserve(unsigned int uiCapacity);
    void FreeRects();

    ScreenRect* m_pkRects = nullptr;
    unsigned int m_uiCount = 0;
    unsigned int m_uiCapacity = 0;
    SgPointer<SgTexturingProperty> m_spTexProp;
};
