#pragma once
// A voice: what a playing source holds of the sound library. A streamed source's voice holds
// nothing (the source keeps its stream); a sample's voice holds a 2D or a 3D sample handle.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "platform/miles/Miles.h"

class CSndSource;

class CSndVoice : public CVeskObjectVirtualNoCopy {
public:
    explicit CSndVoice(CSndSource* pkSource) : m_pkSource(pkSource) {}
    ~CSndVoice() override;

    CSndSource* GetSource() const { return m_pkSource; }
    virtual MilesSample* Get2DHandle() const { return nullptr; }
    virtual Miles3DSample* Get3DHandle() const { return nullptr; }

private:
    CSndSource* m_pkSource;
};

class CSndVoicePC2D : public CSndVoice {
public:
    CSndVoicePC2D(CSndSource* pkSource, MilesSample* pkHandle) : CSndVoice(pkSource), m_pkHandle(pkHandle) {}
    ~CSndVoicePC2D() override;
    MilesSample* Get2DHandle() const override { return m_pkHandle; }

private:
    MilesSample* m_pkHandle;
};

class CSndVoicePC3D : public CSndVoice {
public:
    CSndVoicePC3D(CSndSource* pkSource, Miles3DSample* pkHandle) : CSndVoice(pkSource), m_pkHandle(pkHandle) {}
    ~CSndVoicePC3D() override;
    Miles3DSample* Get3DHandle() const override { return m_pkHandle; }

private:
    Miles3DSample* m_pkHandle;
};
