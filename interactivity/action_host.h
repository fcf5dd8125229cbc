// What actions need of the document they belong to: objects and named values by id, the window
// whose key presses interrupt a running list, and in Run mode the players, the note, sounds and
// input boxes. The document implements it; the Run-mode calls do nothing outside a document.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/types.h"

class CNamedValue;

class CActionHost {
public:
    virtual ~CActionHost() = default;
    // The name of the object with the id, as its 32-byte name buffer holds it; FALSE when there is none.
    virtual BOOL GetObjectName(LONG id, CString& name) const = 0;
    // The named value with the id, or nullptr.
    virtual CNamedValue* FindValue(LONG id) const = 0;
    // The document's first view; nullptr takes a key press for any window.
    virtual HWND GetFirstViewWindow() const = 0;

    // --- Run mode
    virtual BOOL IsRunning() const { return FALSE; }
    // The object whose list runs ("this object"); 0 for an applet list.
    virtual LONG GetActionObjectId() const { return 0; }
    // One timer step: a frame when one is due.
    virtual void RunTick() {}
    virtual void GetStatusText(CString& out) const { out.Empty(); }
    // nullptr clears the note.
    virtual void SetStatusText(const CString* /*text*/, BOOL /*append*/) {}
    // No path: every sound stops.
    virtual void PlaySoundFile(LPCSTR /*path*/, DWORD /*flags*/) {}
    // An id: the input boxes of that value show it; 0: every input box's text goes into its value.
    virtual void RefreshInputBoxes(LONG /*valueId*/) {}

    // --- the animation player of an object (none for objects that do not animate)
    virtual BOOL HasPlayer(LONG /*id*/) const { return FALSE; }
    // 0 without a player.
    virtual BOOL IsPlayerPlaying(LONG /*id*/) const { return FALSE; }
    // -1 without a player.
    virtual int IsPlayerVisible(LONG /*id*/) const { return -1; }
    // Changes the visible bit and marks the player for redraw.
    virtual void SetPlayerVisible(LONG /*id*/, BOOL /*visible*/) {}
    // Moves the cell ring forward (or back, for a negative count) and marks the player for redraw.
    virtual void MovePlayerCell(LONG /*id*/, int /*cells*/) {}
    // The next cell and the next path point.
    virtual void StepPlayer(LONG /*id*/) {}
    // Whether a player may start in that loop mode (-3 while the note shows, -2 while whileId plays).
    virtual BOOL CanStartPlayer(LONG /*loops*/, LONG /*whileId*/) const { return FALSE; }
    virtual void StartPlayer(LONG /*id*/, LONG /*loops*/, LONG /*whileId*/, LONG /*duration*/) {}
    // id 0 stops every player.
    virtual void StopPlayers(LONG /*id*/, BOOL /*paused*/) {}
    // The object's cells follow the mouse while the first view holds the capture.
    virtual void TrackSprite(LONG /*id*/) {}
    // Whether the user asked to get out of a wait: a key or a button waits for the first view.
    virtual BOOL IsInputPending() const { return FALSE; }
};
