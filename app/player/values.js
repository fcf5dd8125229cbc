// Typed values of the applet page: numbers, texts, dates and times, with the texts, the arithmetic,
// the comparisons and the random sequence of the editor's Run mode.
(function(Qy) {
'use strict';

const KIND_NONE = 0;
const KIND_NUMBER = 0x10000;
const KIND_TEXT = 0x20000;
const KIND_DATE = 0x30000;
const KIND_TIME = 0x40000;
// Random Number, System Date, System Time: evaluated when asked.
const LIVE = -1;
const MAX_TEXT = 1 << 20;

// Texts are compared by their Windows-1252 bytes, as the editor keeps them.
const HIGH_BYTES =
    '\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f' +
    '\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178';
function byteOf(text, i) {
    const c = text.charCodeAt(i);
    if (c < 0x80 || (c >= 0xa0 && c <= 0xff)) return c;
    const k = HIGH_BYTES.indexOf(text[i]);
    return k >= 0 ? 0x80 + k : 0x3f;
}

const isSpace = (c) => c === ' ' || c === '\t' || c === '\n' || c === '\v' || c === '\f' || c === '\r';
const isDigit = (c) => c !== undefined && c >= '0' && c <= '9';

// "%f": the exact decimal value of the double rounded to six places, half to even.
function fixed6(d) {
    if (Number.isNaN(d)) return 'nan';
    if (!Number.isFinite(d)) return d < 0 ? '-inf' : 'inf';
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, d);
    const hi = view.getUint32(0);
    const lo = view.getUint32(4);
    const exponent = (hi >>> 20) & 0x7ff;
    let mantissa = (BigInt(hi & 0xfffff) << 32n) | BigInt(lo);
    let power;
    if (exponent === 0) {
        power = -1074;
    } else {
        mantissa |= 1n << 52n;
        power = exponent - 1075;
    }
    const millionths = mantissa * 1000000n;
    let scaled;
    if (power >= 0) {
        scaled = millionths << BigInt(power);
    } else {
        const divisor = 1n << BigInt(-power);
        scaled = millionths / divisor;
        const twice = 2n * (millionths - scaled * divisor);
        if (twice > divisor || (twice === divisor && (scaled & 1n) === 1n)) scaled += 1n;
    }
    const digits = scaled.toString().padStart(7, '0');
    return (hi >>> 31 ? '-' : '') + digits.slice(0, -6) + '.' + digits.slice(-6);
}

// Cuts or pads the decimals of a formatted number to n (n < 0 or > 10 counts as 10).
function padDecimals(s, n) {
    if (n < 0 || n > 10) n = 10;
    if (s === '') s = '0';
    const dot = s.indexOf('.');
    if (dot < 0)
        return n > 0 ? s + '.' +
                           '0'.repeat(n)
                     : s;
    if (n === 0) return s.slice(0, dot);
    // A second "." is not counted as a decimal.
    let count = 0;
    let cut = s.length;
    for (let i = dot + 1; i < s.length; ++i) {
        if (s[i] === '.') continue;
        if (++count === n) cut = i + 1;
        if (count > n) return s.slice(0, cut);
    }
    return s + '0'.repeat(n - count);
}

// A decimal number at the start of the text, as the C library reads one; no digits give 0.
function parseDecimal(t) {
    let p = 0;
    while (p < t.length && isSpace(t[p]))
        ++p;
    let negative = false;
    if (t[p] === '+' || t[p] === '-') negative = t[p++] === '-';
    const intStart = p;
    while (isDigit(t[p]))
        ++p;
    const intEnd = p;
    let fracStart = p;
    let fracEnd = p;
    if (t[p] === '.') {
        fracStart = ++p;
        while (isDigit(t[p]))
            ++p;
        fracEnd = p;
    }
    if (intStart === intEnd && fracStart === fracEnd) return 0;
    if (t[p] === 'e' || t[p] === 'E') {
        let q = p + 1;
        if (t[q] === '+' || t[q] === '-') ++q;
        if (isDigit(t[q])) {
            while (isDigit(t[q]))
                ++q;
            p = q;
        }
    }
    // Number() reads "5.", ".5" and out-of-range exponents as the C library does.
    const value = Number(t.slice(intStart, p));
    return negative ? -value : value;
}

// A decimal integer at the start of the text; no digits give 0, overflow saturates.
function parseInteger(t) {
    let p = 0;
    while (p < t.length && isSpace(t[p]))
        ++p;
    let negative = false;
    if (t[p] === '+' || t[p] === '-') negative = t[p++] === '-';
    let v = 0;
    while (isDigit(t[p])) {
        if (v <= 0x80000000) v = v * 10 + (t.charCodeAt(p) - 48);
        ++p;
    }
    if (negative) v = -v;
    return Math.max(-0x80000000, Math.min(0x7fffffff, v));
}

// The program's pseudo-random sequence: 0..32767, the same in every page.
let seed = 1;
function drawRandomNumber() {
    seed = (Math.imul(seed, 214013) + 2531011) >>> 0;
    return (seed >>> 16) & 0x7fff;
}
function restartRandomSequence() { seed = 1; }

// Decimal form with a leading "0" when it is one character long.
function twoChars(v) {
    const s = String(v);
    return s.length === 1 ? '0' + s : s;
}
const fieldsText = (a, b, c, sep) => twoChars(a) + sep + twoChars(b) + sep + twoChars(c);

// The three parts around two separators; a missing separator gives zeros.
function splitFields(text, sep) {
    const p1 = text.indexOf(sep);
    const p2 = p1 < 0 ? -1 : text.indexOf(sep, p1 + 1);
    if (p2 < 0) return [0, 0, 0];
    return [parseInteger(text), parseInteger(text.slice(p1 + 1)), parseInteger(text.slice(p2 + 1))];
}

const wrap32 = (v) => v | 0;
const sign = (a, b) => (a > b ? 1 : a < b ? -1 : 0);

function clockText(time) {
    const now = new Date();
    const two = (v) => String(v).padStart(2, '0');
    if (time) return two(now.getHours()) + ':' + two(now.getMinutes()) + ':' + two(now.getSeconds());
    return two(now.getMonth() + 1) + '/' + two(now.getDate()) + '/' + two(now.getFullYear() % 100);
}

class Value {
    constructor(stored) {
        const s = stored || {};
        this.kind = s.kind || KIND_NONE;
        this.subtype = s.subtype || 0;
        this.number = typeof s.number === 'string' ? Number(s.number) : s.number || 0;
        this.text = s.text || '';
        this.f1 = s.fields ? s.fields[0] : 0;
        this.f2 = s.fields ? s.fields[1] : 0;
        this.f3 = s.fields ? s.fields[2] : 0;
    }

    copy() {
        const v = new Value();
        Object.assign(v, this);
        return v;
    }

    hasDateOrder() { return this.kind === KIND_DATE && (this.subtype === 0 || this.subtype === 1); }

    formatNumber() {
        this.text = fixed6(this.number);
        if (Number.isFinite(this.number)) this.text = padDecimals(this.text, this.subtype);
    }

    // The display text without evaluation; null for a date whose subtype has no order.
    displayText() {
        switch (this.kind) {
        case KIND_NUMBER: {
            if (this.subtype === LIVE) return 'Random Number';
            const c = this.copy();
            c.formatNumber();
            return c.text;
        }
        case KIND_DATE:
            if (this.subtype === LIVE) return 'System Date';
            if (this.subtype === 0) return fieldsText(this.f1, this.f2, this.f3, '/');
            if (this.subtype === 1) return fieldsText(this.f2, this.f1, this.f3, '/');
            return null;
        case KIND_TIME:
            if (this.subtype === LIVE) return 'System Time';
            return fieldsText(this.f1, this.f2, this.f3, ':');
        default:
            return this.text;
        }
    }

    toText(evaluate) {
        if (evaluate && this.subtype === LIVE) {
            switch (this.kind) {
            case KIND_NUMBER: {
                const r = drawRandomNumber();
                this.number = r;
                return padDecimals(String(r), 10);
            }
            case KIND_DATE:
                return clockText(false);
            case KIND_TIME:
                return clockText(true);
            default:
                break;
            }
        }
        return this.displayText();
    }

    fromText(text) {
        switch (this.kind) {
        case KIND_NUMBER:
            this.number = text === '' ? 0 : parseDecimal(text);
            this.formatNumber();
            break;
        case KIND_NONE:
        case KIND_TEXT:
            this.text = text;
            break;
        case KIND_DATE:
            if (this.subtype === 1)
                [this.f2, this.f1, this.f3] = splitFields(text, '/');
            else
                [this.f1, this.f2, this.f3] = splitFields(text, '/');
            break;
        case KIND_TIME:
            [this.f1, this.f2, this.f3] = splitFields(text, ':');
            break;
        default:
            break;
        }
    }

    isValidText(s) {
        switch (this.kind) {
        case KIND_NUMBER: {
            if (s === '') return true;
            let digits = 0;
            let dots = 0;
            for (let i = s[0] === '-' ? 1 : 0; i < s.length; ++i) {
                if (isDigit(s[i]))
                    ++digits;
                else if (s[i] === '.' && this.subtype !== 0 && dots === 0)
                    ++dots;
                else
                    return false;
            }
            return digits > 0;
        }
        case KIND_DATE:
            return this.hasDateOrder() && s.split('/').length > 2;
        case KIND_TIME:
            return this.subtype >= 0 && this.subtype <= 3 && s.split(':').length > 2;
        default:
            return true;
        }
    }

    // Takes the other's evaluated text when it suits this value's type; kind and subtype stay.
    assign(other) {
        if (this.hasDateOrder() && other.kind === KIND_DATE) {
            const source = other.copy();
            if (source.subtype === LIVE)
                source.fromText(source.toText(true));
            else if (!source.hasDateOrder())
                return;
            this.f1 = source.f1;
            this.f2 = source.f2;
            this.f3 = source.f3;
            return;
        }
        const text = other.toText(true);
        if (text === null || !this.isValidText(text)) return;
        this.fromText(text);
    }

    add(other) {
        evaluateLive(other);
        switch (this.kind) {
        case KIND_NUMBER:
            this.number += other.number;
            this.formatNumber();
            break;
        case KIND_TEXT: {
            const room = MAX_TEXT - this.text.length;
            if (room > 0) this.text += other.text.slice(0, room);
            break;
        }
        case KIND_DATE:
        case KIND_TIME:
            this.f1 = wrap32(this.f1 + other.f1);
            this.f2 = wrap32(this.f2 + other.f2);
            this.f3 = wrap32(this.f3 + other.f3);
            break;
        default:
            break;
        }
    }

    subtract(other) {
        evaluateLive(other);
        switch (this.kind) {
        case KIND_NUMBER:
            this.number -= other.number;
            this.formatNumber();
            break;
        case KIND_TEXT: {
            const keep = this.text.length - other.text.length;
            this.text = keep > 0 ? this.text.slice(0, keep) : '';
            break;
        }
        case KIND_DATE:
        case KIND_TIME:
            this.f1 = wrap32(this.f1 - other.f1);
            this.f2 = wrap32(this.f2 - other.f2);
            this.f3 = wrap32(this.f3 - other.f3);
            break;
        default:
            break;
        }
    }

    multiply(other) {
        evaluateLive(other);
        if (this.kind !== KIND_NUMBER) return;
        this.number *= other.number;
        this.formatNumber();
    }

    divide(other) {
        evaluateLive(other);
        if (this.kind !== KIND_NUMBER) return;
        this.number = other.number === 0 ? -1 : this.number / other.number;
        this.formatNumber();
    }

    // 1, 0 or -1 when this value is greater than, equal to or less than the other.
    compare(other) {
        evaluateLive(other);
        switch (this.kind) {
        case KIND_NUMBER:
            return this.number > other.number ? 1 : this.number < other.number ? -1 : 0;
        case KIND_DATE:
            return sign(this.f3, other.f3) || sign(this.f1, other.f1) || sign(this.f2, other.f2);
        case KIND_TIME:
            return sign(this.f1, other.f1) || sign(this.f2, other.f2) || sign(this.f3, other.f3);
        default: {
            const a = this.text;
            const b = other.text;
            const n = Math.min(a.length, b.length);
            for (let i = 0; i < n; ++i) {
                const d = byteOf(a, i) - byteOf(b, i);
                if (d) return d > 0 ? 1 : -1;
            }
            return sign(a.length, b.length);
        }
        }
    }
}

// Live operands take their current value before they are used.
function evaluateLive(v) {
    if (v.subtype >= 0) return;
    const t = v.toText(true);
    if (t !== null) v.fromText(t);
}

Qy.Value = Value;
Qy.values = {
    fixed6,
    padDecimals,
    parseDecimal,
    parseInteger,
    drawRandomNumber,
    restartRandomSequence
};
})(typeof module === 'object' ? module.exports : (window.QyPlayer = window.QyPlayer || {}));
