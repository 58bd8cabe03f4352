#pragma once
// What the renderer asks the game about textures: whether an image is too large to draw without
// mipmap levels, and how many top levels to skip on top of the manager's own. The defaults are
// the game's answers (sides above 4096; none); an application may install its own.
class SgDX7TextureHooks {
public:
    using OverMaximumSizeFunction = bool (*)(unsigned int uiWidth, unsigned int uiHeight);
    using ExtraSkipLevelsFunction = unsigned int (*)(unsigned int uiWidth, unsigned int uiHeight);

    SgDX7TextureHooks() = delete;

    static bool IsTextureOverMaximumSize(unsigned int uiWidth, unsigned int uiHeight);
    static unsigned int GetTextureExtraSkipLevels(unsigned int uiWidth, unsigned int uiHeight);
    // Null keeps the default of that question.
    static void Install(OverMaximumSizeFunction pfnOverMaximum, ExtraSkipLevelsFunction pfnExtraSkip);
    static void Reset() { Install(nullptr, nullptr); }

    static bool DefaultIsTextureOverMaximumSize(unsigned int uiWidth, unsigned int uiHeight) {
        return uiWidth > MAX_SIDE || uiHeight > MAX_SIDE;
    }
    static unsigned int DefaultGetTextureExtraSkipLevels(unsigned int, unsigned int) { return 0; }

    static constexpr unsigned int MAX_SIDE = 4096;
};
