// The applet page: the frame as a canvas with the input boxes over it and the note line under it,
// the mouse, the timer, sounds and links for the engine. Opened with "#qy-test-clock" the page waits
// for window.qyTest, which drives its clock and reads its frames.
(function(Qy) {
'use strict';

const data = window.qyAppletData;
const root = document.getElementById('qy-applet');
if (!data || !root) return;

const testClock = location.hash === '#qy-test-clock';
const width = data.width;
const height = data.height;
const u32 = (v) => v >>> 0;

// --- the frame, the input boxes and the note line

const frame = document.createElement('div');
frame.style.cssText = 'position:relative;overflow:hidden;width:' + width + 'px;height:' + height + 'px';
const canvas = document.createElement('canvas');
canvas.width = width;
canvas.height = height;
canvas.style.cssText = 'display:block;position:absolute;left:0;top:0';
frame.appendChild(canvas);
const screen = canvas.getContext('2d', {willReadFrequently: testClock});
const buffer = document.createElement('canvas');
buffer.width = width;
buffer.height = height;
const composed = buffer.getContext('2d');
screen.imageSmoothingEnabled = composed.imageSmoothingEnabled = false;

const boxes = data.fields.map((field) => {
    const box = document.createElement('textarea');
    const [l, t, r, b] = field.rect;
    box.style.cssText =
        'position:absolute;box-sizing:border-box;margin:0;padding:1px 2px;resize:none;' +
        'border:2px outset #c0c0c0;background:#fff;color:#000;font:13px sans-serif;overflow:hidden;' +
        'left:' + l + 'px;top:' + t + 'px;width:' + (r - l) + 'px;height:' + (b - t) + 'px';
    box.spellcheck = false;
    frame.appendChild(box);
    return box;
});

const noteLine = document.createElement('div');
noteLine.style.cssText = 'width:' + width + 'px;height:1.4em;overflow:hidden;white-space:pre;' +
                         'font:13px sans-serif;border-top:1px solid #808080;background:#f0f0f0;color:#000';
root.appendChild(frame);
root.appendChild(noteLine);

// --- drawing: the composed frame is built in a buffer and only its dirty parts reach the screen

let still = null;
function clip(r) {
    const l = Math.max(r.l, 0);
    const t = Math.max(r.t, 0);
    const w = Math.min(r.r, width) - l;
    const h = Math.min(r.b, height) - t;
    return w > 0 && h > 0 ? {l, t, w, h} : null;
}
const gfx = {
    restore(r) {
        const c = clip(r);
        if (!c) return;
        composed.clearRect(c.l, c.t, c.w, c.h);
        composed.drawImage(still, c.l, c.t, c.w, c.h, c.l, c.t, c.w, c.h);
    },
    drawCell(image, x, y) { composed.drawImage(image, x, y); },
    blit(r) {
        const c = clip(r);
        if (!c) return;
        screen.clearRect(c.l, c.t, c.w, c.h);
        screen.drawImage(buffer, c.l, c.t, c.w, c.h, c.l, c.t, c.w, c.h);
    },
};

// --- sounds: a browser may refuse to play before the first click; such sounds wait for it

const soundFiles = new Map(data.sounds);
const playing = new Map();
let waitingForGesture = [];
function startAudio(audio) {
    const started = audio.play();
    if (started) started.catch(() => waitingForGesture.push(audio));
}
function onGesture() {
    const waiting = waitingForGesture;
    waitingForGesture = [];
    for (const audio of waiting)
        if (audio.qyWanted) startAudio(audio);
}
function stopSound(text) {
    for (const [key, list] of playing) {
        if (text !== null && key !== text) continue;
        for (const audio of list) {
            audio.qyWanted = false;
            audio.pause();
        }
        playing.delete(key);
    }
}
function playSound(text, loop) {
    const name = soundFiles.get(text);
    if (!name) return;
    const audio = new Audio(encodeURIComponent(name));
    audio.loop = loop;
    audio.qyWanted = true;
    audio.addEventListener('ended', () => {
        const list = playing.get(text);
        if (list) list.splice(list.indexOf(audio), 1);
    });
    if (!playing.has(text)) playing.set(text, []);
    playing.get(text).push(audio);
    startAudio(audio);
}

// --- links: only web and mail addresses and addresses relative to the page are followed

function followableAddress(text) {
    // The browser drops tabs and line breaks anywhere and blanks and controls at the ends.
    const address = text.replace(/[\t\n\r]/g, '').replace(/^[\u0000-\u0020]+|[\u0000-\u0020]+$/g, '');
    if (address === '' || /^[\\/][\\/]/.test(address)) return null;
    const scheme = /^([a-zA-Z][a-zA-Z0-9+.-]*):/.exec(address);
    if (scheme && !['http', 'https', 'mailto'].includes(scheme[1].toLowerCase())) return null;
    return address;
}
function openLink(text, target) {
    const address = followableAddress(text);
    if (address === null || testClock) return;
    const link = document.createElement('a');
    link.href = address;
    link.target = target || '_self';
    link.rel = 'noopener noreferrer';
    document.body.appendChild(link);
    link.click();
    link.remove();
}

// --- the clock

const clock = {
    now: 0
};
const host = {
    now: () => (testClock ? clock.now : u32(Math.floor(performance.now()))),
    idleStep() {
        if (!testClock) return false;
        clock.now = u32(clock.now + 1);
        return true;
    },
    later: (fn) => setTimeout(fn, 0),
    showNote(text) { noteLine.textContent = text; },
    setFieldText(i, text) { boxes[i].value = text; },
    getFieldText: (i) => boxes[i].value.replace(/\r?\n/g, '\r\n'),
    playSound,
    stopSound,
    openLink,
};

// --- the mouse, in applet pixels

let pointer = {x: -1, y: -1};
function post(kind, e) {
    const r = canvas.getBoundingClientRect();
    const point = {x: Math.floor(e.clientX - r.left), y: Math.floor(e.clientY - r.top)};
    // A move to where the mouse already is tells the applet nothing.
    if (kind === 'move' && point.x === pointer.x && point.y === pointer.y) return;
    pointer = point;
    if (run) run.post(kind, point);
}

let run = null;
function listen() {
    document.addEventListener('mousemove', (e) => post('move', e));
    canvas.addEventListener('mousedown', (e) => {
        if (e.button !== 0) return;
        e.preventDefault();
        post('down', e);
    });
    document.addEventListener('mouseup', (e) => {
        if (e.button === 0) post('up', e);
    });
    // The mouse leaving the window is seen by the next timer step.
    document.addEventListener('mouseout', (e) => {
        if (!e.relatedTarget) pointer = {x: -1, y: -1};
    });
    document.addEventListener('pointerdown', onGesture, true);
    document.addEventListener('keydown', onGesture, true);
}

// --- images: decoded without colour management, so every pixel stays as the editor drew it

function bitmap(url) {
    const image = new Image();
    image.src = url;
    return image.decode().then(
        () => createImageBitmap(image, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'}));
}
const cells = new Map();
const loaded =
    Promise
        .all([
            bitmap(data.still).then((b) => (still = b)),
            ...data.objects.filter((o) => o.player)
                .map((o) => Promise.all(o.player.images.map(bitmap)).then((list) => cells.set(o.id, list))),
        ])
        .then(() => {
            run = new Qy.Run(data, gfx, host, cells);
            listen();
        });

if (!testClock) {
    loaded.then(() => {
        run.start();
        setInterval(() => run.timer(pointer), 4);
    });
    return;
}

window.qyTest = {
    ready: loaded,
    // Starts the applet at the tick; the canvas's place in the page.
    start(tick) {
        clock.now = u32(tick);
        run.start();
        const r = canvas.getBoundingClientRect();
        return {x: r.left, y: r.top};
    },
    advance(ms) {
        clock.now = u32(clock.now + ms);
        run.timer(pointer);
    },
    // The frame shown, as base64 of its RGBA bytes row by row from the top.
    frame() {
        const bytes = screen.getImageData(0, 0, width, height).data;
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    },
    // Reads one pixel, so that every drawing asked for so far is done.
    flush: () => screen.getImageData(0, 0, 1, 1).data[0],
    now: () => clock.now,
    note: () => run.note,
    fields: () => boxes.map((b) => b.value),
};
})(window.QyPlayer);
