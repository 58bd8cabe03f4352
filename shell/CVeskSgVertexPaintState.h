#pragma once
// Colours a car model by the colour indices written in its nodes' INI text ([CarLook]
// "ColorIndex", counted from 1): kind 2 paints vertex colours, kind 1 material diffuse colours.
// The first paint greys the colours and multiplies them by the list; later paints bring them back
// to their grey level by dividing out the previous list, so repainting never darkens.
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "shell/CVeskSgObjectIterator.h"

using CVeskSgColorList = std::vector<SgPoint3>;

class CVeskSgVertexPaintIterator : public CVeskSgObjectIterator {
public:
    enum Step { DESATURATE, MULTIPLY, REPAINT };

    CVeskSgVertexPaintIterator(int iKind, Step eStep, const CVeskSgColorList* pkOld, const CVeskSgColorList* pkNew)
        : m_iKind(iKind), m_eStep(eStep), m_pkOld(pkOld), m_pkNew(pkNew) {}
    void VisitObject(SgAVObject* pkObject, bool& bDescend) override;
    int GetCount() const { return m_iCount; }

    // The object's colour index into the list, or -1 when it is not painted.
    static int GetColorIndex(const SgObject* pkObject, const CVeskSgColorList* pkColors);

private:
    void PaintGeometry(SgAVObject* pkObject);
    void PaintMaterial(SgAVObject* pkObject);

    int m_iKind;
    Step m_eStep;
    const CVeskSgColorList* m_pkOld;
    const CVeskSgColorList* m_pkNew;
    int m_iCount = 0;
};

int DesaturateColors(SgAVObject* pkNode, int iKind);
int MultiplyColors(SgAVObject* pkNode, const CVeskSgColorList& kColors, int iKind);
int RepaintColors(SgAVObject* pkNode, const CVeskSgColorList& kOld, const CVeskSgColorList& kNew, int iKind);

class CVeskSgVertexPaintState {
public:
    // 1 material colours, 2 vertex colours.
    void SetMode(int iKind) { m_iKind = iKind; }
    // Paints the node with the colours; returns the count of the last pass.
    int Apply(SgAVObject* pkNode, const CVeskSgColorList& kColors);
    const CVeskSgColorList& GetColors() const { return m_kColors; }

private:
    SgPointer<SgAVObject> m_spNode;
    bool m_bDirty = true;
    CVeskSgColorList m_kColors;
    int m_iKind = 2;
};
