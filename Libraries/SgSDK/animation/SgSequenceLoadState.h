#pragma once
// The scene and sequence files being read while sequence files load from inside other loads. A
// sequence file may name further sequence files through keyframe managers of its own; a file that
// names, directly or through others, a file already being read is refused, and the nesting stops
// at a small depth, so that no data can make the loads recurse without end.
class SgSequenceLoadState {
public:
    // Sequence files read inside one another at most.
    static constexpr unsigned int MAX_NESTED_FILES = 8;
    // Every nested sequence file adds at most itself and the scene file that names it.
    static constexpr unsigned int MAX_OPEN_FILES = 2 * MAX_NESTED_FILES + 2;

    static SgSequenceLoadState& Get();
    static void ResetForTests();

    // True when a file of that name ('/' and '\' equal, letters without case) is being read.
    bool IsOpen(const char* pcFileName) const;
    unsigned int GetNestedDepth() const { return m_uiNestedDepth; }

    // Enters a scene file whose records may load sequence files, for as long as it lives; a file
    // already entered last, or a file without a name, is not entered again.
    class SceneScope {
    public:
        explicit SceneScope(const char* pcFileName);
        ~SceneScope();
        SceneScope(const SceneScope&) = delete;
        SceneScope& operator=(const SceneScope&) = delete;

    private:
        bool m_bEntered = false;
    };

    // Enters a sequence file about to be read; Entered is false, and nothing entered, when the
    // file is already being read or the nesting is at its limit.
    class SequenceScope {
    public:
        explicit SequenceScope(const char* pcFileName);
        ~SequenceScope();
        SequenceScope(const SequenceScope&) = delete;
        SequenceScope& operator=(const SequenceScope&) = delete;
        bool Entered() const { return m_bEntered; }

    private:
        bool m_bEntered = false;
    };

private:
    bool Push(const char* pcFileName);
    void Pop();

    // Not owned: each name lives as long as the scope that entered it.
    const char* m_apcOpenFiles[MAX_OPEN_FILES] = {};
    unsigned int m_uiOpenFiles = 0;
    unsigned int m_uiNestedDepth = 0;
};
