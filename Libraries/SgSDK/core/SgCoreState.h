#pragma once
// The scene-graph core's process-wide state, kept in one place so that tests can reset it.
class SgCloneMap;

struct SgCoreState {
    // Raised by every engine object's construction, lowered by its destruction; the application
    // compares the value at start and at exit.
    unsigned int m_uiLiveObjectCount = 0;
    // The clone map of the cloning run in progress, null between runs.
    SgCloneMap* m_pkCloneMap = nullptr;
    // How clones of named objects are named (SgObject::NameCopyMode) and the character that the
    // suffix mode appends.
    int m_iNameCopyMode = 0;
    char m_cNameCopySuffix = '$';

    static SgCoreState& Get();
    // Back to the state of a fresh run. Objects still alive keep their memory and stay counted;
    // the clone map of a run in progress is forgotten, not freed.
    static void ResetForTests();
};
