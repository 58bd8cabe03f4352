/*
 * Writes the traffic car's two files: a scene holding a box node, and the vehicle INI that points
 * at it. The box node carries a string extra data with its physics section (mass, hull feed,
 * material) and a [traffic] section with the front and rear values. The INI gives each of the
 * three detail levels the demo car's graphics INI and names the box scene for physics.
 */
#include "tools/demodata/PelvorDemoTraffic.h"

#include <cstdio>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorDemoData {

std::string TrafficIniText() {
    std::string kText;
    // The three detail levels get identical sections, so the traffic car looks the same at every
    // graphics setting.
    for (const char* pcDetail : {"low", "medium", "high"})
        kText += std::string("[") + pcDetail + "]\r\ngraphicsinifilename=" + kDemoCarGraphicsIni + "\r\n";
    kText += std::string("[physics]\r\nphysicscheapfilename=") + kDemoTrafficScene + "\r\n";
    return kText;
}

bool WriteTrafficCar(const std::string& kRoot) {
    SgPointer<SgNode> spBox = new SgNode;
    spBox->SetName("TrafficBox");
    char acIni[192];
    // The floats are cast to double because printf-style varargs take double; the mass is printed
    // without decimals.
    std::snprintf(acIni, sizeof acIni, "[Physics]\r\nmass=%.0f\r\nfeed=hull\r\nmaterial=%s\r\n[traffic]\r\nfront=%f\r\nrear=%f\r\n",
                  static_cast<double>(kDemoTrafficMass), kDemoTrafficMaterial, static_cast<double>(kDemoTrafficFront),
                  static_cast<double>(kDemoTrafficRear));
    spBox->AddExtraData(new SgStringExtraData(acIni));
    const float fX = kDemoTrafficHalfSize[0], fY = kDemoTrafficHalfSize[1], fZ = kDemoTrafficHalfSize[2];
    auto* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * 8));
    // Each of the 8 corners takes its signs from the bits of its index: bit 0 picks x, bit 1 y and
    // bit 2 z. For example, i = 5 gives (+fX, -fY, +fZ).
    for (int i = 0; i < 8; ++i) pkVertex[i] = SgPoint3((i & 1) ? fX : -fX, (i & 2) ? fY : -fY, (i & 4) ? fZ : -fZ);
    // 36 indices make 12 triangles, two for each of the box's six faces.
    constexpr unsigned short kBoxTriangles[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 36));
    for (int i = 0; i < 36; ++i) pusList[i] = kBoxTriangles[i];
    // Only positions and triangles are given; normals, colours and texture coordinates are null.
    SgPointer<SgTriShape> spShape = new SgTriShape(8, pkVertex, nullptr, nullptr, nullptr, 12, pusList);
    spShape->SetName("Box");
    spBox->AttachChild(spShape);
    // Update runs once after the shape is attached, before the node is written.
    spBox->Update(0.0f);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spBox);
    const std::string kIniPath = std::string("data/vehicle/") + kDemoTrafficName + "_0.ini";
    // The && means the INI is not written if the scene file fails.
    return WriteFile(kRoot, std::string("data/vehicle/") + kDemoTrafficScene, kWriter.Write()) &&
           WriteFile(kRoot, kIniPath, TrafficIniText());
}

}  // namespace PelvorDemoData
