// The applet page's engine: the players of animated objects, the dirty rectangles, the action lists and
// the frames, by the rules of the editor's Run mode. It draws through a small graphics interface and
// asks its host for the clock, the note line, the input boxes, sounds and links, so it runs anywhere.
(function(Qy) {
'use strict';

const FRAME_MS = 33;
const NOTE_STEP_MS = 750;
const TIMER_MS = 17;
const PUSH_BUTTON_MS = 100;
const WAIT_FOREVER_MS = 65535;
const MAX_DIRTY = 10;

const FLAG_VISIBLE = 1;
const FLAG_REDRAW = 2;
const PATH_BOUNCE = 1;
const PATH_BACKWARDS = 0x100;
const LOOP_FOREVER = -1;
const LOOP_WHILE_OBJECT = -2;
const LOOP_WHILE_NOTE = -3;
const THIS_OBJECT = -1;

const CONTINUE = 0;
const END_LIST = 1;
const IF_FALSE = 2;
const SEND_CLICK = 3;

const A = {
    WAIT: 1,
    PUSH_BUTTON: 2,
    STEP: 3,
    TOGGLE: 4,
    PLAY_SOUND: 5,
    PLAY_ANIMATION: 7,
    ANIMATE: 8,
    MOVE: 9,
    STOP_SOUND: 10,
    STOP_NOTE: 11,
    STOP_ANIMATION: 12,
    STOP_EVERYTHING: 13,
    SCROLL_NOTE: 14,
    SEND_CLICK: 15,
    SHOW: 16,
    HIDE: 17,
    SET: 18,
    ADD: 19,
    SUBTRACT: 20,
    MULTIPLY: 21,
    DIVIDE: 22,
    IF_EQUAL: 23,
    IF_NOT_EQUAL: 24,
    IF_MORE: 25,
    IF_LESS: 26,
    UPDATE_VALUES: 27,
    LINK_APPLET: 29,
    LINK_URL: 30,
    SPRITE_TRACK: 31,
    CALL_EXTENSION: 32,
    END_IF: 33,
    END_LIST: 34,
    PAUSE_ANIMATION: 35,
    LINK_PAGE: 36,
    CALL_CGI: 37,
};

// Tick counts are 32-bit and wrap; times are compared by their difference.
const u32 = (v) => v >>> 0;
const reached = (tick, time) => ((tick - time) | 0) >= 0;

const rect = (l, t, r, b) => ({l, t, r, b});
const overlaps = (a, b) => a.l < b.r && a.r > b.l && a.t < b.b && a.b > b.t;
const inRect = (p, r) => p.x >= r.l && p.x < r.r && p.y >= r.t && p.y < r.b;
const area = (r) => (r.r - r.l) * (r.b - r.t);
const union = (a, b) => rect(Math.min(a.l, b.l), Math.min(a.t, b.t), Math.max(a.r, b.r), Math.max(a.b, b.b));
// On each axis the one that starts first reaches at least to the start of the other.
function overlapsOrTouches(a, b) {
    const x = a.l <= b.l ? a.r >= b.l : b.r >= a.l;
    const y = a.t <= b.t ? a.b >= b.t : b.b >= a.t;
    return x && y;
}

// At most ten coarse rectangles: edges snap to four pixels, neighbours merge.
class DirtyRects {
    constructor() { this.rects = []; }
    clear() { this.rects.length = 0; }
    add(from) {
        let r = rect(from.l, from.t, from.r, from.b);
        for (;;) {
            if (r.t < 0) r.t = 0;
            r.l = r.l < 0 ? 0 : r.l & ~3;
            r.r = r.r > 0x7fffffff - 3 ? 0x7ffffffc : (r.r + 3) & ~3;
            if (r.r <= r.l || r.b <= r.t) return;
            const i = this.rects.findIndex((held) => overlapsOrTouches(held, r));
            if (i < 0) break;
            r = union(this.rects[i], r);
            this.rects.splice(i, 1);
        }
        if (this.rects.length < MAX_DIRTY) {
            this.rects.push(r);
            return;
        }
        let best = 0;
        let bestGrowth = 0;
        this.rects.forEach((held, i) => {
            const growth = area(union(held, r)) - area(held);
            if (i === 0 || growth < bestGrowth) {
                best = i;
                bestGrowth = growth;
            }
        });
        this.rects[best] = union(this.rects[best], r);
    }
}

// The Run state of one animated object: its pre-rendered cells, its path and its timing.
class Player {
    constructor(objectId, stored, cells) {
        this.objectId = objectId;
        this.playing = false;
        this.whileId = 0;
        this.cell = 0;
        this.cells = cells;
        this.cellCount = stored.cells;
        this.width = stored.size[0];
        this.height = stored.size[1];
        this.pos = {x: stored.pos[0], y: stored.pos[1]};
        this.offset = {x: stored.offset[0], y: stored.offset[1]};
        this.points = stored.points.map((p) => ({x: p[0], y: p[1]}));
        this.pathFlags = stored.flags;
        this.interval = stored.interval;
        this.startTime = 0;
        this.lastStep = 0;
        this.countdown = 0;
        this.loops = 0;
        this.duration = 0;
        this.pathIndex = 0;
        this.flags = FLAG_VISIBLE;
        this.paused = false;
    }

    drawnRect() {
        const l = this.pos.x - this.offset.x;
        const t = this.pos.y - this.offset.y;
        return rect(l, t, l + this.width, t + this.height);
    }
    visible() { return (this.flags & FLAG_VISIBLE) !== 0; }
    needsRedraw() { return (this.flags & FLAG_REDRAW) !== 0; }
    markRedraw() { this.flags |= FLAG_REDRAW; }
    backwards() { return (this.pathFlags & PATH_BACKWARDS) !== 0; }
    bouncing() { return (this.pathFlags & PATH_BOUNCE) !== 0; }
    setBackwards(on) {
        this.pathFlags = on ? this.pathFlags | PATH_BACKWARDS : this.pathFlags & ~PATH_BACKWARDS;
    }
    setVisible(on) {
        this.flags = on ? this.flags | FLAG_VISIBLE : this.flags & ~FLAG_VISIBLE;
        this.markRedraw();
    }
    nextCell() { this.cell = (this.cell + 1) % this.cellCount; }
    moveCell(cells) {
        let forward = cells % this.cellCount;
        if (forward < 0) forward += this.cellCount;
        this.cell = (this.cell + forward) % this.cellCount;
        this.markRedraw();
    }

    moveTo(index) {
        const n = this.points.length;
        if (index < 0) index = 0;
        if (index >= n) index = n - 1;
        this.pos = {x: this.points[index].x, y: this.points[index].y};
        this.pathIndex = this.backwards() ? index - 1 : index + 1;
    }
    turnAtLastPoint() {
        if (!this.bouncing()) return 0;
        this.setBackwards(true);
        return this.points.length - 2;
    }
    // Along the path without counting passes (durations and loop modes).
    freeMove(run) {
        const n = this.points.length;
        if (n <= 1) return;
        this.markRedraw();
        run.addPlayerRect(this);
        let i = this.pathIndex;
        if (i >= n) {
            i = this.turnAtLastPoint();
        } else if (i < 0) {
            this.setBackwards(false);
            i = this.bouncing() ? 0 : n - 1;
        }
        this.moveTo(i);
    }
    // Along the path counting passes; the last pass stops the player.
    countedMove(run) {
        const n = this.points.length;
        run.addPlayerRect(this);
        this.markRedraw();
        let i = this.pathIndex;
        if (i >= n || i < 0) {
            if (--this.loops <= 0) {
                this.loops = 0;
                this.playing = false;
                return;
            }
            if (i >= n) {
                i = this.turnAtLastPoint();
            } else {
                this.setBackwards(false);
                i = this.bouncing() ? 1 : n - 1;
            }
        }
        this.moveTo(i);
    }
    stepOnce(run) {
        this.nextCell();
        this.markRedraw();
        this.freeMove(run);
    }

    step(tick, run) {
        if (this.playing) {
            if (this.duration > 0) {
                if (u32(tick - this.startTime) >= this.duration) {
                    this.playing = false;
                } else if (u32(tick - this.lastStep) >= u32(this.interval)) {
                    this.lastStep = tick;
                    this.stepOnce(run);
                }
            } else if (this.loops === 0) {
                this.playing = false;
            } else if (u32(tick - this.lastStep) >= u32(this.interval)) {
                this.lastStep = tick;
                const old = this.cell;
                this.nextCell();
                if (this.cell !== old) {
                    this.markRedraw();
                    run.addPlayerRect(this);
                }
                if (this.loops > 0) {
                    // A single cell would never reach 0 from the count start gives it.
                    if (--this.countdown <= 0) {
                        this.countdown = this.cellCount;
                        if (this.points.length <= 1) --this.loops;
                    }
                    if (this.points.length > 1) this.countedMove(run);
                } else if (this.loops === LOOP_FOREVER ||
                           ((this.loops === LOOP_WHILE_NOTE || this.loops === LOOP_WHILE_OBJECT) &&
                            run.canStartPlayer(this.loops, this.whileId))) {
                    this.freeMove(run);
                } else {
                    this.playing = false;
                }
            }
        }
        if (this.needsRedraw()) run.addPlayerRect(this);
    }

    draw(run) {
        const r = this.drawnRect();
        const visible = this.visible();
        if (visible && overlaps(r, run.applet)) run.gfx.drawCell(this.cells[this.cell], r.l, r.t);
        if (!this.needsRedraw()) return;
        this.flags &= ~FLAG_REDRAW;
        if (visible) run.dirty.add(r);
    }

    start(loops, whileId, duration, tick) {
        this.countdown = this.cellCount - 1;
        this.loops = loops;
        this.playing = true;
        this.whileId = whileId;
        this.duration = duration > 0 ? duration : 0;
        if (!this.paused) {
            this.pathIndex = 0;
            this.setBackwards(false);
        }
        this.paused = false;
        this.startTime = this.lastStep = tick;
    }
}

// The whole applet while it plays. Input comes in through post(); a list that waits keeps later
// input queued until it ends, as the editor's Run mode does.
class Run {
    // data: the exported applet; gfx: restore(r), drawCell(image, x, y), blit(r); host: the page.
    constructor(data, gfx, host, cells) {
        this.data = data;
        this.gfx = gfx;
        this.host = host;
        this.applet = rect(0, 0, data.width, data.height);
        this.dirty = new DirtyRects();
        this.values = new Map();
        for (const v of data.values) {
            this.values.set(
                v.id, {name: v.name, initial: new Qy.Value(v.initial), current: new Qy.Value(v.initial)});
        }
        this.objects = data.objects;
        this.byId = new Map(this.objects.map((o) => [o.id, o]));
        this.cellImages = cells;
        this.queue = [];
        this.busy = null;
        this.running = false;
    }

    tick() { return this.host.now(); }

    // --- starting

    start() {
        this.note = this.data.runningNote;
        this.host.showNote(this.note);
        for (const v of this.values.values())
            v.current = v.initial.copy();
        this.nextFrame = this.nextStatus = this.tick();
        this.actionObjectId = 0;
        this.dirty.clear();
        this.mouseInApplet = false;
        this.hover = null;
        this.tracked = 0;
        this.captured = false;
        this.runMouse = {x: 0, y: 0};
        // Built back to front, so the players draw in that order.
        this.players = [];
        for (let i = this.objects.length - 1; i >= 0; --i) {
            const o = this.objects[i];
            if (o.player) this.players.push(new Player(o.id, o.player, this.cellImages.get(o.id)));
        }
        this.playerById = new Map(this.players.map((p) => [p.objectId, p]));
        this.running = true;
        this.boxes = this.data.fields.map((f, index) => ({index, valueId: f.value}));
        for (const box of this.boxes)
            this.showValue(box);
        // Objects hidden at start never appear.
        for (const action of this.data.start) {
            if (action.type !== A.HIDE) break;
            this.executeAtOnce(action);
        }
        this.dirty.add(this.applet);
        this.renderFrame(0);
        this.begin(this.startTask());
    }

    * startTask() {
        this.actionObjectId = 0;
        yield* this.runActionList(this.data.start);
        this.timerDue = u32(this.tick() + TIMER_MS);
    }

    // --- input and the timer; each handler is one task

    post(kind, point) {
        if (!this.running) return;
        if (this.busy) {
            const last = this.queue[this.queue.length - 1];
            // Pending moves merge, as a window's queue merges them.
            if (kind === 'move' && last && last.kind === 'move')
                last.point = point;
            else
                this.queue.push({kind, point});
            return;
        }
        this.begin(this.inputTask(kind, point));
    }

    * inputTask(kind, point) {
        switch (kind) {
        case 'down':
            if (inRect(point, this.applet)) {
                this.runMouse = point;
                const list = this.hitTestClickable(point);
                if (list) yield* this.runActionList(list);
            }
            break;
        case 'up':
            this.captured = false;
            break;
        case 'move':
            if (this.captured)
                this.spriteDrag(point);
            else
                yield* this.mouseMove(point);
            break;
        case 'timer':
            // Leaving the applet is noticed even when no mouse event comes.
            if (this.mouseInApplet && point && !inRect(point, this.applet)) yield* this.mouseMove(point);
            break;
        default:
            break;
        }
        this.runTick();
    }

    // The timer's step at the tick: due once TIMER_MS after its last one, never while a list runs.
    timer(lastPointer) {
        if (!this.running || this.busy || this.timerDue === undefined) return;
        const now = this.tick();
        if (!reached(now, this.timerDue)) return;
        this.timerDue = u32(now + TIMER_MS);
        this.begin(this.inputTask('timer', lastPointer));
    }

    begin(task) {
        this.busy = task;
        this.pump();
    }

    // Runs the task until it waits; a waiting task goes on at the host's next turn (or at once on a
    // test clock, whose time moves a millisecond per wait step as the editor's does).
    pump() {
        let steps = 0;
        while (this.busy) {
            const r = this.busy.next();
            if (r.done) {
                this.busy = null;
                const next = this.queue.shift();
                if (next) this.busy = this.inputTask(next.kind, next.point);
                continue;
            }
            if (this.host.idleStep() && ++steps < 600000) continue;
            this.host.later(() => this.pump());
            return;
        }
    }

    // --- frames

    runTick() {
        const tick = this.tick();
        if (!reached(tick, this.nextFrame)) return;
        this.renderFrame(tick);
        this.scrollNote(tick);
        this.nextFrame = u32(tick + FRAME_MS);
    }

    renderFrame(tick) {
        this.lastDirtyPlayer = null;
        for (const p of this.players)
            p.step(tick, this);
        for (const r of this.dirty.rects)
            this.gfx.restore(r);
        for (const p of this.players)
            p.draw(this);
        for (const r of this.dirty.rects)
            this.gfx.blit(r);
        this.dirty.clear();
    }

    scrollNote(tick) {
        if (!reached(tick, this.nextStatus)) return;
        this.nextStatus = u32(tick + NOTE_STEP_MS);
        if (this.note === '') return;
        this.setNote(this.note.length < 2 ? null : this.note.slice(1), false);
    }

    addPlayerRect(player) {
        if (player === this.lastDirtyPlayer) return;
        this.lastDirtyPlayer = player;
        const r = player.drawnRect();
        if (overlaps(r, this.applet)) this.dirty.add(r);
    }

    setNote(text, append) {
        if (text === null)
            this.note = '';
        else if (append)
            this.note += text;
        else
            this.note = text;
        this.host.showNote(this.note);
    }

    // --- objects, players and values

    findPlayer(id) { return id > 0 ? this.playerById.get(id) || null : null; }
    isPlayerPlaying(id) {
        const p = this.findPlayer(id);
        return p !== null && p.playing;
    }
    canStartPlayer(loops, whileId) {
        if (loops === LOOP_WHILE_NOTE) return this.note !== '';
        if (loops === LOOP_WHILE_OBJECT) return this.isPlayerPlaying(whileId);
        return true;
    }
    stopPlayers(id, paused) {
        for (const p of this.players) {
            if (id !== 0 && p.objectId !== id) continue;
            p.playing = false;
            p.paused = paused;
            if (id !== 0) return;
        }
    }

    // --- input boxes

    showValue(box) {
        const value = this.values.get(box.valueId);
        if (!value) return;
        const text = value.current.toText(true);
        this.host.setFieldText(box.index, text === null ? '' : text);
    }
    refreshBoxes(valueId, from) {
        for (let i = from; i < this.boxes.length; ++i)
            if (this.boxes[i].valueId === valueId) this.showValue(this.boxes[i]);
    }
    // With an id, the boxes of that value show it again; with 0, every box's text goes into its value
    // and the first box of a value wins.
    refreshInputBoxes(valueId) {
        if (valueId) {
            this.refreshBoxes(valueId, 0);
            return;
        }
        this.boxes.forEach((box, i) => {
            const value = this.values.get(box.valueId);
            if (value) value.current.fromText(this.host.getFieldText(box.index));
            if (i + 1 < this.boxes.length && value) this.refreshBoxes(box.valueId, i + 1);
        });
    }

    // --- hit tests

    isUnder(o, point) {
        const p = this.findPlayer(o.id);
        if (p) return p.visible() && inRect(point, p.drawnRect());
        return o.cells === 0 && inRect(point, rect(o.rect[0], o.rect[1], o.rect[2], o.rect[3]));
    }
    hitTestClickable(point) {
        this.actionObjectId = 0;
        for (const o of this.objects) {
            if (!o.click.length || !this.isUnder(o, point)) continue;
            this.actionObjectId = o.id;
            return o.click;
        }
        return null;
    }
    hitTestEnterLeave(point) {
        for (const o of this.objects) {
            if (!(o.enter.length || o.leave.length)) continue;
            if (this.isUnder(o, point)) return o;
        }
        return null;
    }

    * mouseMove(point) {
        const self = this;
        function* runAs(list, id) {
            self.actionObjectId = id;
            yield* self.runActionList(list);
        }
        if (inRect(point, this.applet)) {
            if (!this.mouseInApplet) {
                this.mouseInApplet = true;
                yield* runAs(this.data.enter, 0);
            }
            const o = this.hitTestEnterLeave(point);
            if (o === this.hover) return;
            const old = this.hover;
            if (old) {
                this.hover = null;
                yield* runAs(old.leave, old.id);
            }
            if (o) {
                this.hover = o;
                yield* runAs(o.enter, o.id);
            }
            return;
        }
        if (!this.mouseInApplet) return;
        this.mouseInApplet = false;
        yield* runAs(this.data.leave, 0);
        const old = this.hover;
        if (old) {
            this.hover = null;
            yield* runAs(old.leave, old.id);
        }
    }

    spriteDrag(point) {
        if (!this.players.length) return;
        const dx = point.x - this.runMouse.x;
        if (dx === 0 || dx % 2 === 0) return;
        const p = this.findPlayer(this.tracked);
        if (p) p.moveCell(dx < 0 ? -1 : 1);
        this.runMouse = point;
    }

    // --- action lists

    * runActionList(list) {
        const result = {target: 0};
        while (list) {
            const code = yield* this.runList(list, result);
            if (code !== SEND_CLICK) break;
            const id = result.target;
            const target = id > 0 ? this.byId.get(id) : undefined;
            if (!target) break;
            const p = this.findPlayer(id);
            if (p && !p.visible()) break;
            list = target.click;
            this.actionObjectId = id;
        }
        this.actionObjectId = 0;
    }

    * runList(list, result) {
        let i = 0;
        while (i < list.length) {
            const code = yield* this.execute(list[i], result);
            if (code < 0) return code;
            switch (code) {
            case CONTINUE:
                ++i;
                break;
            case IF_FALSE:
                // On past the next End If; Ifs do not nest.
                ++i;
                while (i < list.length && list[i].type !== A.END_IF)
                    ++i;
                if (i >= list.length) return CONTINUE;
                ++i;
                break;
            case SEND_CLICK:
                return SEND_CLICK;
            default:
                return CONTINUE;
            }
        }
        return CONTINUE;
    }

    // An action that never waits, run to its end.
    executeAtOnce(action) {
        const task = this.execute(action, {target: 0});
        while (!task.next().done) {
        }
    }

    target(id) { return id === THIS_OBJECT ? this.actionObjectId : id; }

    * execute(a, result) {
        if (a.type >= A.SET && a.type <= A.IF_LESS) return this.valueAction(a);
        const object = this.target(a.target);
        const player = this.findPlayer(object);
        // Actions on objects without a player, or whose player runs, do nothing.
        const idle = player !== null && !player.playing;
        switch (a.type) {
        case A.WAIT:
            yield* this.wait(a, object);
            break;
        case A.PUSH_BUTTON:
            if (idle) {
                player.moveCell(1);
                const start = this.tick();
                do {
                    this.runTick();
                    yield;
                } while (u32(this.tick() - start) <= PUSH_BUTTON_MS);
                player.moveCell(-1);
            }
            break;
        case A.STEP:
        case A.TOGGLE:
            if (idle) player.stepOnce(this);
            break;
        case A.PLAY_SOUND:
            if (a.text === '')
                this.host.stopSound(null);
            else
                this.host.playSound(a.text, a.loops === -1);
            break;
        case A.PLAY_ANIMATION:
        case A.ANIMATE:
        case A.MOVE:
            if (idle) {
                const whileObject = this.target(a.while);
                if (this.canStartPlayer(a.loops, whileObject))
                    player.start(a.loops, whileObject, a.time, this.tick());
            }
            break;
        case A.STOP_SOUND:
            this.host.stopSound(a.text === '' ? null : a.text);
            break;
        case A.STOP_NOTE:
            this.setNote(null, false);
            break;
        case A.STOP_ANIMATION:
        case A.PAUSE_ANIMATION:
            // "This object" in an applet list names no object; an id of 0 would stop every player.
            if (object > 0) this.stopPlayers(object, a.type === A.PAUSE_ANIMATION);
            break;
        case A.STOP_EVERYTHING:
            this.setNote(null, false);
            this.host.stopSound(null);
            this.stopPlayers(0, false);
            break;
        case A.SCROLL_NOTE:
            this.setNote(a.text, a.target !== 0);
            break;
        case A.SEND_CLICK:
            result.target = object;
            return SEND_CLICK;
        case A.SHOW:
            if (player && !player.visible()) player.setVisible(true);
            break;
        case A.HIDE:
            if (player && player.visible()) player.setVisible(false);
            break;
        case A.UPDATE_VALUES:
            this.refreshInputBoxes(0);
            break;
        case A.LINK_APPLET:
            this.setNote('Link to applet: ' + a.text, false);
            break;
        case A.LINK_URL:
            this.setNote('Link to URL: ' + a.text, false);
            this.host.openLink(a.text, '');
            break;
        case A.CALL_EXTENSION:
            this.setNote('Call QuilloryExtension: ' + a.text, false);
            break;
        case A.LINK_PAGE:
            this.setNote('Link to page ' + a.text + '. Show page in ' + a.frame, false);
            this.host.openLink(a.text, a.frame);
            break;
        case A.CALL_CGI:
            this.setNote('Call CGI Script: ' + a.text, false);
            break;
        case A.SPRITE_TRACK:
            if (idle) {
                this.captured = true;
                this.tracked = object;
            }
            break;
        case A.END_LIST:
            return END_LIST;
        default:
            break;
        }
        return CONTINUE;
    }

    * wait(a, object) {
        const start = this.tick();
        for (;;) {
            let goOn;
            switch (a.while) {
            case -3:
                goOn = this.note !== '';
                break;
            case -2:
                goOn = this.isPlayerPlaying(object);
                break;
            case 0:
                goOn = a.time === WAIT_FOREVER_MS || u32(this.tick() - start) < u32(a.time);
                break;
            default:
                goOn = true;
                break;
            }
            this.runTick();
            if (!goOn) return;
            yield;
        }
    }

    operand(id, literal) {
        if (id === 0) return literal;
        const value = this.values.get(id);
        return value ? value.current : null;
    }

    valueAction(a) {
        if (!a.firstValue) a.firstValue = new Qy.Value(a.first);
        if (!a.secondValue) a.secondValue = new Qy.Value(a.second);
        const first = this.operand(a.firstId, a.firstValue);
        if (a.type >= A.IF_EQUAL) {
            const second = this.operand(a.secondId, a.secondValue);
            if (!first || !second) return IF_FALSE;
            const r = second.compare(first);
            let holds;
            if (a.type === A.IF_EQUAL)
                holds = r === 0;
            else if (a.type === A.IF_NOT_EQUAL)
                holds = r !== 0;
            else if (a.type === A.IF_MORE)
                holds = r === -1;
            else
                holds = r === 1;
            return holds ? CONTINUE : IF_FALSE;
        }
        // Only named values are targets.
        const target = a.secondId !== 0 ? this.values.get(a.secondId) : undefined;
        if (!first || !target) return CONTINUE;
        const v = target.current;
        if (a.type === A.SET)
            v.assign(first);
        else if (a.type === A.ADD)
            v.add(first);
        else if (a.type === A.SUBTRACT)
            v.subtract(first);
        else if (a.type === A.MULTIPLY)
            v.multiply(first);
        else
            v.divide(first);
        this.refreshInputBoxes(a.secondId);
        return CONTINUE;
    }
}

Qy.Run = Run;
Qy.DirtyRects = DirtyRects;
Qy.Player = Player;
})(typeof module === 'object' ? Object.assign(module.exports, require('./values.js'))
                              : (window.QyPlayer = window.QyPlayer || {}));
