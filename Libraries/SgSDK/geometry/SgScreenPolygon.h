#pragma once
// A flat polygon given in screen space and drawn over the scene by the cameras it is attached to:
// screen fades, bitmap tiles, coronas and display elements. It has a render state of its own and
// optional per-vertex texture coordinates and colours. The renderer fans it from vertex 0.
//
// Positions: x and y run from 0 to 1 across the drawing camera's viewport, x to the right and y
// upwards; z is a depth from 0 at the camera's near distance to 1 at its far distance. Owners
// change the arrays in place and set the matching change bit.
#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"

class SgScreenPolygon : public SgObject {
    SG_DECLARE_RTTI
public:
    // Change flags.
    static constexpr unsigned short CHANGED_POSITIONS = 0x0001;
    static constexpr unsigned short CHANGED_COLORS = 0x0002;

    // Copies the positions and each array that is given (null stays null) and gives the polygon a
    // new default property state.
    SgScreenPolygon(unsigned short usVertices, const SgPoint3* pkVertex, const SgPoint2* pkTexture,
                    const SgColorA* pkColor);
    // Tells every renderer before the arrays go.
    ~SgScreenPolygon() override;

    // An empty polygon with a default property state.
    static SgObject* CreateObject();
    // Copies of the arrays, and a state of its own that holds the same properties.
    SgObject* CreateClone() override;
    // Record: the vertex count, the positions, the texture coordinates and colours each behind a
    // presence field (a byte from 4.1.0.0 on, a 32-bit word before), then the property link ids.
    void LoadBinary(SgStream& kStream) override;
    // Each linked property goes into the slot of its own type, whatever its place in the list.
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Equal arrays, and the same property objects in every slot.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    unsigned short GetVertexCount() const { return m_usVertices; }
    SgPoint3* GetVertices() const { return m_pkVertex; }
    // Null when the polygon has none.
    SgPoint2* GetTextures() const { return m_pkTexture; }
    SgColorA* GetColors() const { return m_pkColor; }

    // Never null. The application replaces properties in it directly, slot by type.
    SgPropertyState* GetPropertyState() const { return m_spPropertyState; }

    unsigned short GetFlags() const { return m_usFlags; }
    void SetFlags(unsigned short usFlags) { m_usFlags = usFlags; }
    void MarkChanged(unsigned short usFlags) { m_usFlags = static_cast<unsigned short>(m_usFlags | usFlags); }

private:
    SgScreenPolygon();
    void FreeArrays();

    SgPointer<SgPropertyState> m_spPropertyState;
    unsigned short m_usVertices = 0;
    SgPoint3* m_pkVertex = nullptr;
    SgPoint2* m_pkTexture = nullptr;
    SgColorA* m_pkColor = nullptr;
    unsigned short m_usFlags = 0;
};
