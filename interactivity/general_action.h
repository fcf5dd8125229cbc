// Every action type except 18..26: waits, steps, sounds, animations, notes, show and hide, clicks,
// links and calls, and the End If and End Action List markers.
#pragma once

#include "interactivity/action.h"

class CGeneralAction : public CAction {
public:
    // The longest texts a record holds; longer ones are cut when read and when stored.
    static constexpr int MAX_TEXT = 1283;
    static constexpr int MAX_TARGET_FRAME = 255;
    // A Wait of this many milliseconds waits for ever.
    static constexpr LONG WAIT_FOREVER_MS = 65535;

    BOOL IsPortable() const override;
    int GetStoredSize() override;
    int Write(BYTE* out, int capacity) const override;
    int Read(const BYTE* data, int size) override;
    int Execute(CActionHost* host, CActionResult* result) override;
    int Describe(const CActionHost* host, CString& out) const override;
    std::unique_ptr<CAction> Clone() const override;
    void CopyFrom(const CAction& other) override;
    std::vector<BOOL> EnableCountMenu(int itemCount, BOOL enable) const override;
    std::vector<BOOL> EnableDurationMenu(int itemCount, BOOL enable) const override;
    void SetDuration(char kind, LONG value) override;
    void SetCount(LONG n) override;

    LONG m_nLoops = 0;
    LONG m_nTime = 0;   // milliseconds
    LONG m_nWhile = 0;
    CString m_szText;   // path, note, URL, page, script or extension name
    CString m_szTargetFrame;

private:
    // A negative target is the object whose list runs.
    LONG TargetObject(const CActionHost* host, LONG id) const;
    int Wait(CActionHost* host) const;
    void PushButton(CActionHost* host, LONG object) const;
    BOOL IsAnimation() const { return m_nType >= ACT_PLAY_ANIMATION && m_nType <= ACT_MOVE; }
    CString StoredText() const { return m_szText.Left(MAX_TEXT); }
    CString StoredFrame() const { return m_szTargetFrame.Left(MAX_TARGET_FRAME); }
};
