// One step of an action list: a type code 1..38, a one-line description for the Action Control,
// a stored record and a Run-mode effect.
#pragma once

#include <memory>
#include <new>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

class CActionHost;

// Filled by an action for the list's caller: Send Click puts its target's id here.
struct CActionResult {
    LONG m_nTargetId = 0;
};

// Codes an action's Execute gives its list.
enum : int {
    ACTION_CONTINUE = 0,
    ACTION_END_LIST = 1,
    ACTION_IF_FALSE = 2,
    ACTION_SEND_CLICK = 3,
    ACTION_KEY_PRESSED = 4,  // from the list only
};

// Action type codes.
enum : LONG {
    ACT_WAIT = 1,
    ACT_PUSH_BUTTON = 2,
    ACT_STEP = 3,
    ACT_TOGGLE = 4,
    ACT_PLAY_SOUND = 5,
    ACT_PRELOAD_SOUND = 6,
    ACT_PLAY_ANIMATION = 7,
    ACT_ANIMATE = 8,
    ACT_MOVE = 9,
    ACT_STOP_SOUND = 10,
    ACT_STOP_NOTE = 11,
    ACT_STOP_ANIMATION = 12,
    ACT_STOP_EVERYTHING = 13,
    ACT_SCROLL_NOTE = 14,
    ACT_SEND_CLICK = 15,
    ACT_SHOW = 16,
    ACT_HIDE = 17,
    ACT_SET = 18,
    ACT_ADD = 19,
    ACT_SUBTRACT = 20,
    ACT_MULTIPLY = 21,
    ACT_DIVIDE = 22,
    ACT_IF_EQUAL = 23,
    ACT_IF_NOT_EQUAL = 24,
    ACT_IF_MORE = 25,
    ACT_IF_LESS = 26,
    ACT_UPDATE_VALUES = 27,
    ACT_SAVE_VALUES = 28,
    ACT_LINK_APPLET = 29,
    ACT_LINK_URL = 30,
    ACT_SPRITE_TRACK = 31,
    ACT_CALL_EXTENSION = 32,
    ACT_END_IF = 33,
    ACT_END_LIST = 34,
    ACT_PAUSE_ANIMATION = 35,
    ACT_LINK_PAGE = 36,
    ACT_CALL_CGI = 37,
    ACT_START_JAVA = 38,
};

// The target meaning the object whose list is running.
constexpr LONG ACTION_THIS_OBJECT = -1;

class CAction {
public:
    CAction() = default;
    virtual ~CAction() = default;
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    // Whether the action may go with its object into another document.
    virtual BOOL IsPortable() const { return FALSE; }
    virtual int GetStoredSize() { return 12; }
    // Bytes written, or QY_RECORD_BAD when the buffer is too small.
    virtual int Write(BYTE* out, int capacity) const;
    // Bytes used, or QY_RECORD_BAD (and the action unchanged) when the record is short or lies.
    virtual int Read(const BYTE* data, int size);
    virtual int Execute(CActionHost* host, CActionResult* result);
    // The Action Control's line; returns the indentation change (+1 after an If, -1 for the ends).
    virtual int Describe(const CActionHost* host, CString& out) const;
    virtual std::unique_ptr<CAction> Clone() const;
    virtual void CopyFrom(const CAction& other);
    // Which items of the repeat-count and duration pop-ups are enabled, by position.
    virtual std::vector<BOOL> EnableCountMenu(int itemCount, BOOL enable) const;
    virtual std::vector<BOOL> EnableDurationMenu(int itemCount, BOOL enable) const;
    virtual void SetDuration(char kind, LONG value);
    virtual void SetCount(LONG n);

    static void AppendItemNotFound(CString& out) { out = "***Item Not Found"; }
    static void AppendSeconds(CString& out, LONG ms);
    // The part after the last separator ("\" or "/"); nothing when the path ends in one.
    static void AppendFileName(CString& out, const CString& path);

    LONG m_nType = 0;
    LONG m_nReserved = 0;
    LONG m_nTarget = 0;  // "A"

protected:
    // A new T with CopyFrom of this action; nullptr when memory runs out.
    template <class T>
    std::unique_ptr<CAction> CloneAs() const {
        std::unique_ptr<CAction> copy(new (std::nothrow) T);
        if (copy) copy->CopyFrom(*this);
        return copy;
    }
    static std::vector<BOOL> AllItems(int itemCount, BOOL enable);
    void WriteBase(class CRecordWriter& w) const;
    BOOL ReadBase(class CRecordReader& r, LONG& type, LONG& reserved, LONG& target) const;
};

// A value action for 18..26, a general action for every other code; nullptr when memory runs out.
std::unique_ptr<CAction> CreateAction(LONG type);
