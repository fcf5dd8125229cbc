// The page player's rules where they are cheap to check alone: value texts, the random sequence, the
// dirty rectangles, the players' paths and the lists that wait while input comes in.
const test = require('node:test');
const assert = require('node:assert');
const Qy = require('../../../app/player/engine.js');

const NUMBER = 0x10000;
const TEXT = 0x20000;
const DATE = 0x30000;

test('numbers read and show as the editor reads and shows them', () => {
    const cases = [
        // subtype, text given, text shown
        [0, '12', '12'],
        [2, '0.0078125', '0.00'],
        [9, '0.0078125', '0.007812000'],

        [2, '-0.001', '-0.00'],
        [0, '  +7.9xyz', '7'],
        [2, '.5', '0.50'],
        [0, '5.e1', '50'],
        [2, 'abc', '0.00'],
        [9, '1e21', '1000000000000000000000.000000000'],
        [0, '1e999', 'inf'],
        [2, '1/3', '1.00'],
    ];
    for (const [subtype, given, shown] of cases) {
        const v = new Qy.Value({kind: NUMBER, subtype});
        v.fromText(given);
        assert.strictEqual(v.toText(false), shown, given);
    }
    assert.strictEqual(Qy.values.fixed6(1 / 3), '0.333333');
    assert.strictEqual(Qy.values.fixed6(-0), '-0.000000');
    assert.strictEqual(Qy.values.fixed6(2 ** -1074), '0.000000');
});

test('the random sequence is the editor\'s and random texts carry ten decimals', () => {
    Qy.values.restartRandomSequence();
    assert.deepStrictEqual([1, 2, 3, 4, 5].map(() => Qy.values.drawRandomNumber()),
                           [41, 18467, 6334, 26500, 19169]);
    Qy.values.restartRandomSequence();
    const random = new Qy.Value({kind: NUMBER, subtype: -1});
    assert.strictEqual(random.toText(false), 'Random Number');
    assert.strictEqual(random.toText(true), '41.0000000000');
});

test('arithmetic, assignment and comparison follow the kinds', () => {
    const count = new Qy.Value({kind: TEXT, text: 'ab'});
    count.add(new Qy.Value({kind: NUMBER, subtype: 0, number: 1, text: '1'}));
    assert.strictEqual(count.text, 'ab1');
    count.subtract(new Qy.Value({kind: TEXT, text: 'xy'}));
    assert.strictEqual(count.text, 'a');

    const score = new Qy.Value({kind: NUMBER, subtype: 2, text: '0.00'});
    score.assign(new Qy.Value({kind: TEXT, text: 'not a number'}));
    assert.strictEqual(score.toText(false), '0.00');
    score.assign(new Qy.Value({kind: TEXT, text: '7.125'}));
    assert.strictEqual(score.toText(false), '7.12');
    score.divide(new Qy.Value({kind: NUMBER, number: 0}));
    assert.strictEqual(score.toText(false), '-1.00');

    const day = new Qy.Value({kind: DATE, subtype: 1, fields: [12, 31, 99]});
    assert.strictEqual(day.toText(false), '31/12/99');
    day.add(new Qy.Value({kind: DATE, fields: [0, 1, 0]}));
    assert.strictEqual(day.toText(false), '32/12/99');
    assert.strictEqual(day.compare(new Qy.Value({kind: DATE, fields: [1, 1, 100]})), -1);
    // Texts compare by their Windows-1252 bytes: the euro sign is byte 0x80, below e-acute.
    assert.strictEqual(
        new Qy.Value({kind: TEXT, text: '\u20ac'}).compare(new Qy.Value({kind: TEXT, text: '\u00e9'})), -1);
    assert.strictEqual(new Qy.Value({kind: TEXT, text: 'ab'}).compare(new Qy.Value({kind: TEXT, text: 'a'})),
                       1);
});

test('dirty rectangles snap, merge and stay at ten', () => {
    const d = new Qy.DirtyRects();
    d.add({l: 5, t: 5, r: 10, b: 10});
    assert.deepStrictEqual(d.rects, [{l: 4, t: 5, r: 12, b: 10}]);
    d.clear();
    d.add({l: 0, t: 0, r: 8, b: 8});
    d.add({l: 8, t: 0, r: 16, b: 8});
    assert.deepStrictEqual(d.rects, [{l: 0, t: 0, r: 16, b: 8}]);
    d.clear();
    for (let i = 0; i < 10; ++i)
        d.add({l: i * 20, t: 0, r: i * 20 + 8, b: 8});
    d.add({l: 100, t: 20, r: 104, b: 24});
    assert.strictEqual(d.rects.length, 10);
    assert.deepStrictEqual(d.rects[5], {l: 100, t: 0, r: 108, b: 24});
    d.add({l: -50, t: -5, r: -10, b: 4});
    assert.strictEqual(d.rects.length, 10);
});

// A player on its own, with a run that only keeps rectangles.
function playerOn(points, bounce, cells = 1) {
    const p = new Qy.Player(
        7, {cells, size: [4, 4], pos: [0, 0], offset: [2, 2], points, flags: bounce ? 1 : 0, interval: 10},
        []);
    const run = {addPlayerRect() {}, canStartPlayer: () => true, note: ''};
    return {p, run};
}

test('players walk their paths as Run mode does', () => {
    const three = [[0, 0], [1, 0], [2, 0]];
    const walk = (loops, steps) => {
        const {p, run} = playerOn(three, true);
        p.start(loops, 0, 0, 0);
        const seen = [];
        for (let t = 10; seen.length < steps && p.playing; t += 10) {
            p.step(t, run);
            seen.push(p.pos.x);
        }
        return seen;
    };
    assert.deepStrictEqual(walk(-1, 8), [0, 1, 2, 1, 0, 0, 1, 2]);
    // Each end counts a pass; the third ends on the last point.
    assert.deepStrictEqual(walk(3, 9), [0, 1, 2, 1, 0, 1, 2, 2]);

    const {p, run} = playerOn([[5, 5]], false, 4);
    p.start(1, 0, 0, 0);
    const cells = [];
    for (let t = 10; p.playing && t < 200; t += 10) {
        p.step(t, run);
        cells.push(p.cell);
    }
    assert.deepStrictEqual(cells, [1, 2, 3, 3]);
});

// An applet of one clickable object whose list waits, on a clock that the test moves.
function waitingApplet(testClock) {
    const action = (type, more) =>
        Object.assign({ type, target: 0, loops: 0, time: 0, while: 0, text: '', frame: '' }, more);
    const data = {
        width: 40,
        height: 30,
        runningNote: '',
        fields: [],
        values: [],
        start: [],
        enter: [],
        leave: [],
        objects: [{
            id: 5,
            rect: [0, 0, 20, 20],
            cells: 0,
            enter: [],
            leave: [],
            player: 0,
            click: [
                action(14, {target: 1, text: 'xa'}), action(1, {time: 100}),
                action(14, {target: 1, text: 'b'})
            ],
        }],
    };
    const clock = {now: 1000, later: []};
    const host = {
        now: () => clock.now,
        idleStep() {
            if (!testClock) return false;
            clock.now += 1;
            return true;
        },
        later: (fn) => clock.later.push(fn),
        showNote() {},
        setFieldText() {},
        getFieldText: () => '',
        playSound() {},
        stopSound() {},
        openLink() {},
    };
    const gfx = {restore() {}, drawCell() {}, blit() {}};
    const run = new Qy.Run(data, gfx, host, new Map());
    run.start();
    return {run, clock};
}

test('a wait on the test clock runs to its end at once, one millisecond a step', () => {
    const {run, clock} = waitingApplet(true);
    run.post('down', {x: 5, y: 5});
    // The note's first scroll step came during the wait.
    assert.strictEqual(run.note, 'ab');
    assert.strictEqual(clock.now, 1100);
    assert.strictEqual(run.busy, null);
});

test('input that comes while a list waits runs after it, in order', () => {
    const {run, clock} = waitingApplet(false);
    run.post('down', {x: 5, y: 5});
    run.post('up', {x: 5, y: 5});
    run.post('down', {x: 5, y: 5});
    assert.strictEqual(run.note, 'a');
    // The waiting list goes on at each turn of the host until its time is up.
    const turn = () => clock.later.splice(0).forEach((fn) => fn());
    clock.now += 50;
    turn();
    assert.strictEqual(run.note, 'a');
    clock.now += 60;
    turn();
    assert.strictEqual(run.note, 'abxa');
    clock.now += 100;
    turn();
    assert.strictEqual(run.note, 'abxab');
    assert.strictEqual(run.busy, null);
    assert.strictEqual(run.queue.length, 0);
});
