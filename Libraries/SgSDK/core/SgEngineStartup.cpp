/*
 * Registers the engine's loadable core classes and each folder's tables at start-up, and releases
 * render, stream and system state at shutdown. For tests it resets every process-wide state and
 * then registers again. Start-up and test reset both go through Register, so a registration added
 * there takes effect in both.
 */
#include "Libraries/SgSDK/core/SgEngineStartup.h"

#include "Libraries/SgSDK/core/SgBillboardNode.h"
#include "Libraries/SgSDK/core/SgCollisionTables.h"
#include "Libraries/SgSDK/core/SgCoreState.h"
#include "Libraries/SgSDK/core/SgExtraData.h"
#include "Libraries/SgSDK/core/SgFltAnimationNode.h"
#include "Libraries/SgSDK/core/SgLODNode.h"
#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgSortAdjustNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStreamState.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgSwitchNode.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/core/SgVertWeightsExtraData.h"
// The start-up calls each folder's own registration.
#include "Libraries/SgSDK/animation/SgAnimationRegistration.h"
#include "Libraries/SgSDK/geometry/SgGeometryRegistration.h"
#include "Libraries/SgSDK/render/SgRenderRegistration.h"

namespace {

// The core classes that scene files may name; abstract classes are not entered.
void SgRegisterCore() {
    // Each loader is keyed by the class's RTTI name, so a scene file naming that class is read by
    // its CreateObject.
    SgStream::RegisterLoader(SgExtraData::ms_RTTI.GetName(), &SgExtraData::CreateObject);
    SgStream::RegisterLoader(SgStringExtraData::ms_RTTI.GetName(), &SgStringExtraData::CreateObject);
    SgStream::RegisterLoader(SgVertWeightsExtraData::ms_RTTI.GetName(), &SgVertWeightsExtraData::CreateObject);
    SgStream::RegisterLoader(SgNode::ms_RTTI.GetName(), &SgNode::CreateObject);
    SgStream::RegisterLoader(SgSwitchNode::ms_RTTI.GetName(), &SgSwitchNode::CreateObject);
    SgStream::RegisterLoader(SgLODNode::ms_RTTI.GetName(), &SgLODNode::CreateObject);
    SgStream::RegisterLoader(SgFltAnimationNode::ms_RTTI.GetName(), &SgFltAnimationNode::CreateObject);
    SgStream::RegisterLoader(SgBillboardNode::ms_RTTI.GetName(), &SgBillboardNode::CreateObject);
    SgStream::RegisterLoader(SgSortAdjustNode::ms_RTTI.GetName(), &SgSortAdjustNode::CreateObject);
    // Gives the stream SgAVObject's hook for objects read from older files.
    SgStream::SetOldFileUpdate(&SgAVObject::UpdateOldFileObject);
}

void Register() {
    SgMathStartup();
    SgRegisterCore();
    SgRegisterRender();
    SgRegisterGeometry();
    SgRegisterAnimation();
}

}  // namespace

// Start-up is Register alone; the test reset differs only by the resets that run before it.
void SgEngineStartup() { Register(); }

void SgEngineResetForTests() {
    // What holds engine objects goes first, so that the objects die while their tables still
    // exist; then every holder goes back to a fresh run's state and the start-up's tables return.
    SgStreamState::ResetForTests();
    SgGeometryResetForTests();
    SgRenderResetForTests();
    SgTimeController::ResetForTests();
    SgSceneState::ResetForTests();
    SgCoreState::ResetForTests();
    // Emptied here and not refilled by the core registration, so volume kinds must register their
    // entries again after a reset.
    SgCollisionTables::ResetForTests();
    SgSystemState::ResetForTests();
    SgAnimationResetForTests();
    SgMathResetForTests();
    // Registers everything again into the emptied tables, so after a reset they match a fresh
    // start-up.
    Register();
}

void SgEngineShutdown() {
    // Shutdown resets no other state; only render, the stream tables and the system part are
    // released, in this order.
    SgRenderShutdown();
    SgStream::FreeTables();
    SgSystemShutdown();
}
