/*
 * Loads, saves and compares a scene node that owns named collision surfaces. LoadBinary reads the
 * base node's record, then appends each surface and name through AddEntry; SaveBinary writes the
 * same layout back.
 */
#include "game/physics/SgVeskPhysicsStreamable.h"

#include <cstring>
#include <string>

#include "Libraries/SgSDK/core/SgStream.h"

SG_IMPLEMENT_RTTI(SgVeskPhysicsStreamable, SgAVObject);

SgVeskPhysicsStreamable::~SgVeskPhysicsStreamable() = default;

SgObject* SgVeskPhysicsStreamable::CreateObject() { return new SgVeskPhysicsStreamable; }

// Registers CreateObject with the stream under this class's RTTI name.
void SgVeskPhysicsStreamable::RegisterLoader() { SgStream::RegisterLoader(ms_RTTI.GetName(), &CreateObject); }

SgVeskPhysicsStreamable::Entry* SgVeskPhysicsStreamable::GetEntry(int iIndex) {
    // Any index outside 0 to count - 1 gives null.
    return iIndex >= 0 && iIndex < GetEntryCount() ? &m_kEntries[static_cast<size_t>(iIndex)] : nullptr;
}

void SgVeskPhysicsStreamable::AddEntry(std::unique_ptr<PkSurface> pkSurface, const VeskString& kName) {
    m_kEntries.push_back(Entry{std::move(pkSurface), kName});
}

void SgVeskPhysicsStreamable::LoadBinary(SgStream& kStream) {
    SgAVObject::LoadBinary(kStream);
    const uint32_t uiCount = kStream.ReadU32();
    // Every entry holds at least its size and its name length.
    if (!kStream.CheckRemaining(uiCount, 8)) return;
    std::vector<uint8_t> kBytes;
    for (uint32_t i = 0; i < uiCount; ++i) {
        const uint32_t uiSize = kStream.ReadU32();
        if (!kStream.CheckRemaining(uiSize, 1)) return;
        // One buffer is reused for every surface block.
        kBytes.assign(uiSize, 0);
        if (!kStream.Read(kBytes.data(), uiSize)) return;
        // The kit checks the size word inside the block against the block's size.
        std::unique_ptr<PkSurface> pkSurface = PkSurface::Load(kBytes.data(), kBytes.size());
        if (!pkSurface) {
            kStream.MarkDamaged();
            return;
        }
        const uint32_t uiLength = kStream.ReadU32();
        if (!kStream.CheckRemaining(uiLength, 1)) return;
        std::string kName(uiLength, '\0');
        // A zero-length name skips the read and gives an empty name.
        if (uiLength && !kStream.Read(kName.data(), uiLength)) return;
        AddEntry(std::move(pkSurface), VeskString(kName.c_str()));
    }
}

void SgVeskPhysicsStreamable::SaveBinary(SgStream& kStream) {
    SgAVObject::SaveBinary(kStream);
    kStream.WriteU32(static_cast<uint32_t>(m_kEntries.size()));
    for (const Entry& kEntry : m_kEntries) {
        // An entry whose surface was taken out saves as size 0 with no bytes.
        const std::vector<uint8_t> kBytes = kEntry.pkSurface ? kEntry.pkSurface->Save() : std::vector<uint8_t>();
        const uint32_t uiSize = static_cast<uint32_t>(kBytes.size());
        kStream.WriteU32(uiSize);
        if (uiSize) kStream.Write(kBytes.data(), uiSize);
        kStream.SaveVeskString(kEntry.kName);
    }
}

bool SgVeskPhysicsStreamable::IsEqual(const SgObject* pkObject) const {
    if (!SgAVObject::IsEqual(pkObject)) return false;
    const auto* pkOther = SgDynamicCast<SgVeskPhysicsStreamable>(pkObject);
    if (!pkOther || pkOther->m_kEntries.size() != m_kEntries.size()) return false;
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        // Surfaces compare by identity, and each is owned by one unique_ptr, so entries of two
        // distinct nodes match here only where both surfaces are null.
        if (m_kEntries[i].pkSurface != pkOther->m_kEntries[i].pkSurface ||
            std::strcmp(m_kEntries[i].kName.GetText(), pkOther->m_kEntries[i].kName.GetText()) != 0) {
            return false;
        }
    }
    return true;
}
