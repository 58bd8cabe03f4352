#pragma once
// Fixtures of the sequence and keyframe-manager tests: small animated scenes, sequences whose
// controllers tell one another apart by their last key, old-style sequence files and
// hand-built scene files for damaged records.
#include <initializer_list>
#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgSequence.h"
#include "Libraries/SgSDK/animation/SgSequenceStreamHelper.h"
#include "Libraries/SgSDK/animation/SgTextKeyExtraData.h"
#include "Libraries/SgSDK/core/SgNode.h"

// A keyframe controller whose position keys run from the origin at time 0 to (x, 0, 0) at time 1.
SgKeyframeController* TestMoveController(float fX);
// A sequence with the objects' names, each with a controller of its own (x = 1, 2, ...).
SgSequence* TestSequence(const char* pcName, const std::vector<const char*>& kObjects);
// Text keys of the times and texts (null for none).
SgTextKeyExtraData* TestTextKeys(const std::vector<std::pair<float, const char*>>& kKeys);
// "Root" with children "A" (child "B") and "C": depth-first order Root, A, B, C.
SgNode* TestScene();
// The root object of an old-style sequence file: the name, the text keys (when given) first,
// then one name and one controller per object, in order.
SgSequenceStreamHelper* TestStreamHelper(const char* pcName, SgTextKeyExtraData* pkTextKeys,
                                         const std::vector<const char*>& kObjects);
// A scene file built by hand from records (each its class name and its fields) and the link ids
// of the top-level objects.
std::string TestHandFile(unsigned int uiVersion, const std::vector<std::string>& kRecords,
                         std::initializer_list<unsigned int> kTopLevel);
