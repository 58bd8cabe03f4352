#pragma once
// The engine's named object, base of every scene object, property, light and effect. Besides its
// name it owns two singly linked chains: the extra data attached to it (newest first) and the time
// controllers that animate it. Each chain link is held by one reference from its predecessor (or
// from the head here); a controller's target points back here without a reference.
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"

class SgExtraData;
class SgTimeController;

class SgObjectNET : public SgObject {
    SG_DECLARE_RTTI
public:
    ~SgObjectNET() override;

    // Record: the name (length and characters, length 0 for none), then the link ids of the
    // extra-data head and the controller head.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    void ProcessClone() override;

    // Stores a copy; null clears the name.
    void SetName(const char* pcName);
    // Null when the object has no name.
    const char* GetName() const { return m_pName; }

    // The record becomes the head; null is ignored.
    void AddExtraData(SgExtraData* pkExtraData);
    SgExtraData* GetExtraData() const { return m_spExtraData; }
    // Unlinks the record and releases the chain's reference to it; a record not in the chain is
    // left alone.
    void RemoveExtraData(SgExtraData* pkExtraData);

    SgTimeController* GetControllers() const { return m_spControllers; }
    // The first controller of the chain whose class is the given one or derives from it.
    SgTimeController* GetControllerByType(const SgRuntimeType* pkType) const;
    // Unlinks the controller and gives back the chain's reference to it; null when the argument is
    // null or the controller is not in the chain. Controllers are added by SgTimeController::SetTarget.
    SgPointer<SgTimeController> RemoveController(SgTimeController* pkController);

protected:
    SgObjectNET();
    // Member copy for cloning: registers the pair, names the clone by the name-copy mode, gives it
    // clones of the extra data (in reverse order) and of the controller chain (in order).
    void CopyMembers(SgObjectNET* pkClone);

private:
    friend class SgTimeController;

    char* m_pName = nullptr;
    SgPointer<SgExtraData> m_spExtraData;
    SgPointer<SgTimeController> m_spControllers;
};
