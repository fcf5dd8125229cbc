/*
 * Carries out, describes and stores one action whose meaning hangs on its type number. The types
 * share a few fields, so m_nLoops, m_nWhile and m_nTarget mean different things for a wait, a
 * sound, an animation or a note. SetCount and SetDuration write the codes that Execute, Wait,
 * Describe and IsPortable later read, so a change to a code touches all of these. Execute leaves
 * the action itself unchanged: its effects go through the host and the result.
 */
#include "interactivity/general_action.h"

#include <algorithm>
#include <string>

#include "interactivity/action_host.h"
#include "interactivity/record_io.h"
#include "platform/base/clock.h"
#include "platform/media/sound.h"

namespace {

// FALSE when no object has the id.
BOOL ObjectName(const CActionHost* host, LONG id, CString& name) {
    // Comes before the host test, so "this object" can be described without a host.
    if (id == ACTION_THIS_OBJECT) {
        name = "this object";
        return TRUE;
    }
    if (!host || !host->GetObjectName(id, name)) return FALSE;
    // 31 characters are what a 32-byte buffer holds beside its closing zero.
    name = name.Left(31);
    return TRUE;
}

// The record's text as the fixed field held it: up to the first zero byte, at most max characters.
CString FieldText(const CString& bytes, int max) {
    int zero = bytes.Find('\0');
    // With max 31, the bytes "ab", zero, "cd" give "ab"; 40 bytes without a zero give the first
    // 31.
    return bytes.Left(zero >= 0 ? std::min(zero, max) : max);
}

}  // namespace

BOOL CGeneralAction::IsPortable() const {
    // Ids of other objects mean nothing in another document, so only "this object" travels.
    BOOL self = m_nTarget == ACTION_THIS_OBJECT;
    switch (m_nType) {
    case ACT_WAIT:
        // The target of a Wait counts only in mode -2, where it is the object being watched;
        // timed, endless and note waits can go anywhere.
        return m_nWhile != -2 || self;
    case ACT_STOP_NOTE:
    case ACT_STOP_EVERYTHING:
    case ACT_SCROLL_NOTE:
    case ACT_UPDATE_VALUES:
    case ACT_LINK_APPLET:
    case ACT_LINK_URL:
    case ACT_END_LIST:
    case ACT_LINK_PAGE:
        return TRUE;
    case ACT_PUSH_BUTTON:
    case ACT_STEP:
    case ACT_TOGGLE:
    case ACT_STOP_ANIMATION:
    case ACT_SHOW:
    case ACT_HIDE:
    case ACT_SPRITE_TRACK:
    case ACT_PAUSE_ANIMATION:
        return self;
    case ACT_PLAY_ANIMATION:
    case ACT_ANIMATE:
    case ACT_MOVE:
        // Mode -2 brings in a second object, the one in m_nWhile, and it too must be "this
        // object". In other modes m_nWhile may hold a leftover id, which does no harm.
        return self && (m_nLoops != -2 || m_nWhile == ACTION_THIS_OBJECT);
    default:
        // Types not listed stay behind, sounds and Send click among them, even when the target is
        // "this object".
        return FALSE;
    }
}

// 32 is eight 4-byte numbers: type, reserved, target, loops, time, while and the two text lengths.
// The texts are measured after cutting, as Write stores them.
int CGeneralAction::GetStoredSize() { return 32 + StoredText().GetLength() + StoredFrame().GetLength(); }

int CGeneralAction::Write(BYTE* out, int capacity) const {
    CString text = StoredText(), frame = StoredFrame();
    CRecordWriter w(out, capacity);
    WriteBase(w);
    w.PutLong(m_nLoops);
    w.PutLong(m_nTime);
    w.PutLong(m_nWhile);
    w.PutLong(text.GetLength());
    w.PutLong(frame.GetLength());
    w.PutBytes(text.GetString(), text.GetLength());
    w.PutBytes(frame.GetString(), frame.GetLength());
    return w.Result();
}

int CGeneralAction::Read(const BYTE* data, int size) {
    CRecordReader r(data, size);
    LONG type, reserved, target, loops, time, whileValue, textLength, frameLength;
    CString text, frame;
    // The reads run in the order Write puts the fields, and stop at the first that fails. All go
    // to locals, so a bad record leaves the action as it was.
    if (!ReadBase(r, type, reserved, target) || !r.ReadLong(loops) || !r.ReadLong(time) ||
        !r.ReadLong(whileValue) || !r.ReadLong(textLength) || !r.ReadLong(frameLength) ||
        !r.ReadBytes(static_cast<DWORD>(textLength), text) || !r.ReadBytes(static_cast<DWORD>(frameLength), frame))
        return QY_RECORD_BAD;
    m_nType = type, m_nReserved = reserved, m_nTarget = target;
    m_nLoops = loops, m_nTime = time, m_nWhile = whileValue;
    // Longer texts than the fields hold are cut, but their bytes are used up so the next record lines up.
    m_szText = FieldText(text, MAX_TEXT);
    m_szTargetFrame = FieldText(frame, MAX_TARGET_FRAME);
    return r.Used();
}

LONG CGeneralAction::TargetObject(const CActionHost* host, LONG id) const {
    // The host must not be null here. In an applet list "this object" becomes 0, which callers
    // have to allow for.
    return id == ACTION_THIS_OBJECT ? host->GetActionObjectId() : id;
}

int CGeneralAction::Execute(CActionHost* host, CActionResult* result) {
    if (!host) return ACTION_CONTINUE;
    const LONG object = TargetObject(host, m_nTarget);
    // Actions on objects without a player, or whose player runs, do nothing.
    const BOOL idle = host->HasPlayer(object) && !host->IsPlayerPlaying(object);
    switch (m_nType) {
    case ACT_WAIT:
        return Wait(host);
    case ACT_PUSH_BUTTON:
        if (idle) PushButton(host, object);
        break;
    case ACT_STEP:
    case ACT_TOGGLE:
        if (idle) host->StepPlayer(object);
        break;
    case ACT_PLAY_SOUND:
        // SND_ASYNC lets the list go on while the sound plays, and SND_NODEFAULT keeps a missing
        // file silent. Only a loop count of -1 repeats; other counts play once.
        host->PlaySoundFile(m_szText, SND_FILENAME | SND_ASYNC | SND_NODEFAULT | (m_nLoops == -1 ? SND_LOOP : 0));
        break;
    case ACT_PLAY_ANIMATION:
    case ACT_ANIMATE:
    case ACT_MOVE:
        if (idle) {
            // "This object" is resolved for the watched object too, since the host knows only real
            // ids.
            const LONG whileObject = TargetObject(host, m_nWhile);
            if (host->CanStartPlayer(m_nLoops, whileObject)) host->StartPlayer(object, m_nLoops, whileObject, m_nTime);
        }
        break;
    case ACT_STOP_SOUND:
        host->PlaySoundFile(m_szText, SND_PURGE);
        break;
    case ACT_STOP_NOTE:
        host->SetStatusText(nullptr, FALSE);
        break;
    case ACT_STOP_ANIMATION:
    case ACT_PAUSE_ANIMATION:
        // "This object" in an applet list names no object; an id of 0 would stop every player.
        if (object > 0) host->StopPlayers(object, m_nType == ACT_PAUSE_ANIMATION);
        break;
    case ACT_STOP_EVERYTHING:
        host->SetStatusText(nullptr, FALSE);
        host->PlaySoundFile(nullptr, 0);
        host->StopPlayers(0, FALSE);
        break;
    case ACT_SCROLL_NOTE:
        // The target is no object here but a switch: 0 replaces the note, anything else appends to
        // it.
        host->SetStatusText(&m_szText, m_nTarget != 0);
        break;
    case ACT_SEND_CLICK:
        // The click is not delivered here. The id goes to the caller in result, and the code makes
        // the list stop, so later actions do not run.
        if (result) result->m_nTargetId = object;
        return ACTION_SEND_CLICK;
    case ACT_SHOW:
        // Compared with 0 and not just tested, because -1 means no player. Objects without one, or
        // already showing, are not marked for redraw.
        if (host->IsPlayerVisible(object) == 0) host->SetPlayerVisible(object, TRUE);
        break;
    case ACT_HIDE:
        if (host->IsPlayerVisible(object) == 1) host->SetPlayerVisible(object, FALSE);
        break;
    case ACT_UPDATE_VALUES:
        host->RefreshInputBoxes(0);
        break;
    case ACT_LINK_APPLET:
    case ACT_LINK_URL:
    case ACT_CALL_EXTENSION:
    case ACT_LINK_PAGE:
    case ACT_CALL_CGI: {
        // Links and calls open nothing: they replace the note with a text that tells where they
        // would lead.
        CString note;
        switch (m_nType) {
        case ACT_LINK_APPLET: note = "Link to applet: " + m_szText; break;
        case ACT_LINK_URL: note = "Link to URL: " + m_szText; break;
        case ACT_CALL_EXTENSION: note = "Call QuilloryExtension: " + m_szText; break;
        case ACT_LINK_PAGE: note = "Link to page " + m_szText + ". Show page in " + m_szTargetFrame; break;
        default: note = "Call CGI Script: " + m_szText; break;
        }
        host->SetStatusText(&note, FALSE);
        break;
    }
    case ACT_SPRITE_TRACK:
        if (idle) host->TrackSprite(object);
        break;
    case ACT_END_LIST:
        return ACTION_END_LIST;
    // End If lands here when the list reaches it in the normal way, and just lets the list go on.
    // Preload sound, Save Values and Start Java Applet do nothing either.
    default:
        break;
    }
    return ACTION_CONTINUE;
}

int CGeneralAction::Wait(CActionHost* host) const {
    // Blocks the list but not the applet, as each turn of the loop gives the host a tick. The
    // condition is tested before the tick, so a wait of 0 ms still runs one.
    const DWORD start = GetTickCount();
    const LONG object = TargetObject(host, m_nTarget);
    for (;;) {
        BOOL goOn;
        switch (m_nWhile) {
        case -3: {
            CString note;
            host->GetStatusText(note);
            goOn = !note.IsEmpty();
            break;
        }
        case -2:
            goOn = host->IsPlayerPlaying(object);
            break;
        case 0:
            // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to
            // 0x10 is 32 ms. 65535 is taken out first, so it never runs down.
            goOn = m_nTime == WAIT_FOREVER_MS || GetTickCount() - start < DWORD(m_nTime);
            break;
        default:
            // -1, and any code without a case, has no end of its own; only user input or the end
            // of Run mode finishes the wait.
            goOn = TRUE;
            break;
        }
        host->RunTick();
        // A key or a click gets the user out of any wait; the list or the view then deals with it.
        if (!goOn || !host->IsRunning() || host->IsInputPending()) return ACTION_CONTINUE;
        IdleWaitStep();
    }
}

void CGeneralAction::PushButton(CActionHost* host, LONG object) const {
    // Shows the next cell for about a tenth of a second and then goes back. The ticks in between
    // draw the pressed cell; without them both moves would pass unseen.
    host->MovePlayerCell(object, 1);
    const DWORD start = GetTickCount();
    do {
        host->RunTick();
        IdleWaitStep();
    } while (GetTickCount() - start <= 100 && host->IsRunning());
    // Also reached when Run mode ends during the press, so the cell ring returns to where it was.
    host->MovePlayerCell(object, -1);
}

int CGeneralAction::Describe(const CActionHost* host, CString& out) const {
    CString name;
    // Appends the object's name to out, or leaves out alone and returns FALSE so that the caller
    // can turn to notFound.
    auto object = [&](LONG id) {
        if (!ObjectName(host, id, name)) return FALSE;
        out += name;
        return TRUE;
    };
    auto notFound = [&] {
        // The words already in out stay in front of the not-found text. The result is still 0;
        // only End If and End Action List return -1.
        AppendItemNotFound(out);
        return 0;
    };
    out.Empty();
    switch (m_nType) {
    case ACT_WAIT:
        out = "Wait, ";
        switch (m_nWhile) {
        case 0:
            AppendSeconds(out, m_nTime);
            break;
        case -1:
            out += "forever";
            break;
        case -2:
            out += "while ";
            if (!object(m_nTarget)) return notFound();
            out += " animates";
            break;
        case -3:
            out += "while note scrolls";
            break;
        default:
            break;
        }
        return 0;
    case ACT_PUSH_BUTTON:
    case ACT_STEP:
    case ACT_TOGGLE:
    case ACT_STOP_ANIMATION:
    case ACT_SEND_CLICK:
    case ACT_SHOW:
    case ACT_HIDE:
    case ACT_SPRITE_TRACK:
    case ACT_PAUSE_ANIMATION: {
        const char* verb = m_nType == ACT_PUSH_BUTTON      ? "PushButton "
                           : m_nType == ACT_STEP           ? "Step animation "
                           : m_nType == ACT_TOGGLE         ? "Toggle "
                           : m_nType == ACT_STOP_ANIMATION ? "Stop animation "
                           : m_nType == ACT_SEND_CLICK     ? "Send click message to "
                           : m_nType == ACT_SHOW           ? "Show "
                           : m_nType == ACT_HIDE           ? "Hide "
                           : m_nType == ACT_SPRITE_TRACK   ? "Sprite Track "
                                                           : "Pause animation ";
        out = verb;
        if (!object(m_nTarget)) return notFound();
        return 0;
    }
    case ACT_PLAY_SOUND:
        out = "Play sound, ";
        AppendFileName(out, m_szText);
        // Matches Execute: any count but -1 plays once, including the 0 that SetCount stores for
        // one time.
        out += m_nLoops == -1 ? ", forever" : ", 1 time";
        return 0;
    case ACT_PRELOAD_SOUND:
    case ACT_STOP_SOUND:
        out = m_nType == ACT_PRELOAD_SOUND ? "Preload sound, " : "Stop sound, ";
        AppendFileName(out, m_szText);
        return 0;
    case ACT_PLAY_ANIMATION:
    case ACT_ANIMATE:
    case ACT_MOVE:
        out = m_nType == ACT_PLAY_ANIMATION ? "Play Animation " : (m_nType == ACT_ANIMATE ? "Animate " : "Move ");
        if (!object(m_nTarget)) return notFound();
        // A time wins over the loop code, which is why SetCount and SetDuration clear m_nTime when
        // they set a loop mode. With no time, loops of 3 reads ", 3 time(s)".
        if (m_nTime > 0) {
            out += ", ";
            AppendSeconds(out, m_nTime);
        } else if (m_nLoops == -3) {
            out += ", while note scrolls";
        } else if (m_nLoops == -2) {
            out += ", while ";
            if (!object(m_nWhile)) return notFound();
            out += " animates";
        } else if (m_nLoops == -1) {
            out += ", forever";
        } else {
            out += ", " + CString(std::to_string(m_nLoops)) + " time(s)";
        }
        return 0;
    case ACT_STOP_NOTE:
        out = "Stop Scrolling Note";
        return 0;
    case ACT_STOP_EVERYTHING:
        out = "Stop everything";
        return 0;
    case ACT_SCROLL_NOTE:
        out = m_nTarget == 0 ? "Scroll Note" : "Append Note";
        out += " \"" + m_szText + "\"";
        return 0;
    case ACT_UPDATE_VALUES:
        out = "Update Values";
        return 0;
    case ACT_SAVE_VALUES:
        out = "Save Values " + m_szText;
        return 0;
    case ACT_LINK_APPLET:
        out = "Link to applet: " + m_szText;
        return 0;
    case ACT_LINK_URL:
        out = "Link to URL: " + m_szText;
        return 0;
    case ACT_CALL_EXTENSION:
        out = "Call Java: " + m_szText;
        return 0;
    case ACT_CALL_CGI:
        out = "Call CGI Script: " + m_szText;
        return 0;
    case ACT_START_JAVA:
        out = "Start Java Applet: " + m_szText;
        return 0;
    case ACT_END_IF:
        out = "End If statement";
        return -1;
    case ACT_END_LIST:
        out = "End Action List";
        return -1;
    case ACT_LINK_PAGE:
        out = "Link to page " + m_szText + ". Show page in " + m_szTargetFrame;
        return 0;
    default:
        out = "No Action";
        return 0;
    }
}

std::unique_ptr<CAction> CGeneralAction::Clone() const { return CloneAs<CGeneralAction>(); }

void CGeneralAction::CopyFrom(const CAction& other) {
    CAction::CopyFrom(other);
    // From an action of another class only the base part is copied, and the fields here keep their
    // values.
    if (auto* g = dynamic_cast<const CGeneralAction*>(&other)) {
        m_nLoops = g->m_nLoops;
        m_nTime = g->m_nTime;
        m_nWhile = g->m_nWhile;
        m_szText = g->m_szText;
        m_szTargetFrame = g->m_szTargetFrame;
    }
}

std::vector<BOOL> CGeneralAction::EnableCountMenu(int itemCount, BOOL) const {
    // Animations get the whole menu and other types start with none of it.
    std::vector<BOOL> items = AllItems(itemCount, IsAnimation());
    if (m_nType == ACT_PLAY_SOUND) {
        // Forever and One Time only.
        for (size_t pos : {size_t(0), size_t(2)})
            if (pos < items.size()) items[pos] = TRUE;
    }
    return items;
}

std::vector<BOOL> CGeneralAction::EnableDurationMenu(int itemCount, BOOL) const {
    // Sounds are left out: they have a count but no duration.
    return AllItems(itemCount, m_nType == ACT_WAIT || IsAnimation());
}

void CGeneralAction::SetCount(LONG n) {
    if (m_nType == ACT_PLAY_SOUND) {
        // For a sound 0 means forever and 1 means once, stored as -1 and 0. Any other count
        // changes nothing.
        if (n == 0) m_nLoops = -1;
        else if (n == 1) m_nLoops = 0;
    } else if (IsAnimation()) {
        m_nTime = 0;
        // 0 again stands for forever and becomes -1; 5 stays 5.
        m_nLoops = n == 0 ? -1 : n;
    }
}

void CGeneralAction::SetDuration(char kind, LONG value) {
    if (m_nType == ACT_WAIT) {
        if (kind == '-') {
            // One number carries two meanings: 3000 waits 3 seconds, while a negative value is a
            // mode, so -3 waits as long as the note shows.
            if (value >= 0) m_nWhile = 0, m_nTime = value;
            else m_nTime = 0, m_nWhile = value;
        } else if (kind == '3') {
            // Waits while the object with id value animates. For a Wait that id belongs in
            // m_nTarget, where Wait and Describe look for it, and not in m_nWhile.
            m_nWhile = -2;
            m_nTarget = value;
            m_nReserved = m_nLoops = m_nTime = 0;
        }
    } else if (IsAnimation()) {
        if (kind == '-') {
            // 2000 plays for 2 seconds with loops at 0. Zero or less is stored as the loop code,
            // such as -1 for forever.
            if (value > 0) m_nLoops = 0, m_nTime = value;
            else m_nTime = 0, m_nLoops = value;
        } else {
            // Any other kind plays while the object value animates. The id goes to m_nWhile, as
            // m_nTarget already names the object that plays.
            m_nLoops = -2;
            m_nTime = 0;
            m_nWhile = value;
        }
    }
}
