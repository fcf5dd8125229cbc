// CAnimationPlayer: the Run-mode state of one animated object, a ring of pre-rendered cells, a
// motion path, a position, a loop mode and the timing of the next step. The document keeps one per
// animated object in a singly linked chain, steps and draws them every frame.
#pragma once

#include "platform/framework.h"

class CAnimationSettings;
class CMaskedSprite;
class CObjectNode;
class CQlyDoc;

// Loop modes besides a positive count of cycles.
constexpr int PLAYER_LOOP_FOREVER = -1;
constexpr int PLAYER_LOOP_WHILE_OBJECT = -2;
constexpr int PLAYER_LOOP_WHILE_NOTE = -3;

class CAnimationPlayer {
public:
    enum : int { FLAG_VISIBLE = 1, FLAG_REDRAW = 2 };
    enum : int { PATH_BOUNCE = 1, PATH_BACKWARDS = 0x100 };

    CAnimationPlayer() { Init(); }
    ~CAnimationPlayer() { Release(); }
    CAnimationPlayer(const CAnimationPlayer&) = delete;
    CAnimationPlayer& operator=(const CAnimationPlayer&) = delete;

    void Init();
    // 0, or 1 when a cell image cannot be made.
    int Build(CObjectNode* node, const CAnimationSettings* settings);
    // Frees the path and the cells, not the record.
    void Release();
    // This record and every later one, the last first.
    static void FreeChain(CAnimationPlayer* first);
    void Append(CAnimationPlayer* player);
    CAnimationPlayer* Find(int objectId);

    void StepAll(DWORD tick, CQlyDoc* doc);
    void DrawAll(CDC* dc, const RECT* clip, CQlyDoc* doc);
    void Step(DWORD tick, CQlyDoc* doc);
    void Draw(CDC* dc, const RECT* clip, CQlyDoc* doc);

    void Start(int loops, int whileId, int duration);
    // With an id the first player of that object, with 0 every one, stops.
    void Stop(int objectId, BOOL paused);
    BOOL CheckStartCondition(CQlyDoc* doc, int loops, int whileId);
    BOOL IsPlaying(int objectId);
    // -1 when the object has no player.
    int IsVisible(int objectId);
    BOOL HitTest(POINT point) const;
    BOOL NeedsRedraw() const { return (m_nFlags & FLAG_REDRAW) != 0; }
    void ClearRedraw() { m_nFlags &= ~FLAG_REDRAW; }
    void MarkRedraw() { m_nFlags |= FLAG_REDRAW; }
    void SetVisible(BOOL visible);

    // The next cell and the next path point, as a step of a running player moves it without a count.
    void StepOnce(CQlyDoc* doc);
    // The ring moved forward (a negative count: backward) and the player marked for redraw.
    void MoveCell(int cells);
    // The cell rectangle placed at the position.
    CRect GetDrawnRect() const;
    int GetCellIndex() const;

    CAnimationPlayer* m_pNext;
    BOOL m_bPlaying;
    int m_nObjectId;
    int m_nWhileId;
    CMaskedSprite* m_pCell;
    POINT m_ptPos;
    RECT m_rcCell;
    POINT m_ptOffset;
    DWORD m_dwStartTime;
    DWORD m_dwLastStep;
    int m_nCountdown;
    int m_nLoops;
    int m_nDuration;
    int m_nPathIndex;
    int m_nFlags;
    int m_nPathFlags;
    BOOL m_bPaused;
    int m_nCells;
    int m_nInterval;
    int m_nPoints;
    POINT* m_pPoints;
    // The first cell of the ring, so that cell numbers can be told.
    CMaskedSprite* m_pFirstCell;

private:
    // Moves along the path without counting passes (durations and loop modes).
    void FreeMove(CQlyDoc* doc);
    // Moves along the path counting passes; FALSE when the last pass ended and the player stopped.
    BOOL CountedMove(CQlyDoc* doc);
    // The index to go on from once past the last point; a bouncing player turns back.
    int TurnAtLastPoint();
    void MoveTo(int index);
    BOOL Backwards() const { return (m_nPathFlags & PATH_BACKWARDS) != 0; }
    BOOL Bouncing() const { return (m_nPathFlags & PATH_BOUNCE) != 0; }
    void SetBackwards(BOOL on) { m_nPathFlags = on ? (m_nPathFlags | PATH_BACKWARDS) : (m_nPathFlags & ~PATH_BACKWARDS); }
};
