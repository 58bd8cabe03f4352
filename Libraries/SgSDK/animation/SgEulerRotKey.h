#pragma once
// Euler rotation keys (kind 14): one record holds three float key arrays, the angles in radians
// about X, Y and Z, combined in the record's axis order. The record owns its axis arrays; the
// array's own DeleteKeyArray frees only the records, so owners free the axes first
// (SgDeleteKeys does both).
//
// File record (no time): axis order (u32), then for X, Y and Z a key count (u32) and, when it is
// not 0, the float key type (u32) and the float key records.
#include "Libraries/SgSDK/animation/SgAnimKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"

class SgStream;

struct SgEulerRotKey : SgAnimKey {
    static constexpr unsigned int AXIS_COUNT = 3;
    // Orders 0-8: XYZ, XZY, YZX, YXZ, ZXY, ZYX, XYX, YZY, ZXZ.
    static constexpr unsigned int AXIS_ORDER_COUNT = 9;
    // The axis order and three empty axes.
    static constexpr unsigned int MIN_FILE_SIZE = 16;

    unsigned int m_auiNumKeys[AXIS_COUNT] = {};
    // Float key types.
    unsigned int m_auiKeyType[AXIS_COUNT] = {};
    unsigned int m_uiAxisOrder = 0;
    SgAnimKey* m_apkKeys[AXIS_COUNT] = {};
    // Each axis's lookup cache; evaluation moves it on.
    mutable unsigned int m_auiLastIndex[AXIS_COUNT] = {};

    // Frees the axis arrays; every axis becomes empty.
    void DeleteAxes();

    static const SgKeyFunctions ms_kFunctions;
};
