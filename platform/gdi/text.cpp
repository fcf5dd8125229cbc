// Fonts from LOGFONT through Qt's font system (fontconfig), and text drawn through a coverage mask.
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/base/text_codec.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

using namespace qy::gdi;

namespace {

// Fonts need a GUI application; tests and tools that draw text before making one get a quiet one.
void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    // Qt keeps references to argc and argv for as long as the application lives, so these are
    // static and not locals that die on return.
    static int argc = 1;
    static char name[] = "quillory";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// Windows faces and the metric-compatible faces installed here.
const char* InstalledFace(const char* face, BYTE pitchAndFamily) {
    static const struct {
        const char* windows;
        const char* here;
    } map[] = {
        {"Arial", "Liberation Sans"},          {"Helvetica", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},  {"MS Shell Dlg", "Liberation Sans"},
        {"MS Shell Dlg 2", "Liberation Sans"}, {"System", "Liberation Sans"},
        {"Tahoma", "DejaVu Sans"},             {"Verdana", "DejaVu Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
        {"MS Serif", "Liberation Serif"},      {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},        {"Fixedsys", "Liberation Mono"},
        {"Terminal", "Liberation Mono"},       {"Lucida Console", "Liberation Mono"},
    };
    // The first entry that matches without regard to case wins, so "tahoma" gives DejaVu Sans. Any
    // other name is passed on as it is, so the result may point into the caller's buffer; MakeFont
    // copies it into a QString at once.
    for (const auto& m : map)
        if (strcasecmp(face, m.windows) == 0) return m.here;
    if (*face) return face;
    // Only an empty name gets here. The low two bits hold the pitch and the high four the family:
    // 0x12 is neither FIXED_PITCH nor FF_MODERN, but its 0x10 is FF_ROMAN, so it gives Liberation
    // Serif.
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return "Liberation Mono";
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
    return "Liberation Sans";
}

QFont MakeFont(const LOGFONT& lf) {
    EnsureGuiApplication();
    QFont f(QString::fromLatin1(InstalledFace(lf.lfFaceName, lf.lfPitchAndFamily)));
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    // Zero, GDI's "don't care", and negative weights become normal; the rest are held to 1..1000,
    // the range QFont accepts, so 1200 becomes 1000.
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    // Negative: the character (em) height in pixels; positive: the cell height; 0: a default cell.
    const int64_t h = lf.lfHeight;
    // The height is widened to 64 bits so that negating the lowest 32-bit value cannot overflow.
    // -12 gives 12 pixels.
    if (h < 0) {
        f.setPixelSize(static_cast<int>(std::min<int64_t>(-h, 2048)));
    } else {
        const int cell = h == 0 ? 16 : static_cast<int>(std::min<int64_t>(h, 2048));
        // QFont cannot be asked for a cell height, so the font is measured at 100 pixels and
        // scaled from that. If the reference cell is 115, a wanted cell of 16 gives 16 * 100 / 115
        // + 0.5 = 14.4, cut to 14 pixels. One max avoids a division by zero, the other keeps the
        // size above 0, as setPixelSize requires.
        f.setPixelSize(100);
        const int ref = QFontMetrics(f).height();
        f.setPixelSize(std::max(1, static_cast<int>(cell * 100.0 / std::max(ref, 1) + 0.5)));
    }
    return f;
}

// Borrowed for one call: the reference points at the QFont cached in the FontObject and must not
// outlive that object.
struct TextDc {
    DeviceContext* dc;
    const QFont& font;
};

// A handle with no device context gives nullopt, which the callers turn into their failure value;
// a DC with no font selected falls back to the stock system font.
std::optional<TextDc> ForText(HDC hdc) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc) return std::nullopt;
    FontObject* f = dc->State().font.get();
    if (!f) f = static_cast<FontObject*>(Stock(SYSTEM_FONT));
    return TextDc{dc, f->Font()};
}

// A negative length means the text ends at its null byte. DrawText lets that through; TextOut and
// GetTextExtentPoint32 refuse it first.
QString Decode(LPCSTR text, int length) {
    if (!text) return QString();
    if (length < 0) length = static_cast<int>(std::strlen(text));
    return QStringFrom1252(text, length);
}

// One line of text at logical (x, y), its cell filled first in opaque mode; text ignores the ROP2.
void DrawLine(DeviceContext& dc, const QFont& font, const QString& s, int x, int y, const RECT* clipTo) {
    const QFontMetrics fm(font);
    const POINT o = dc.ToSurface(POINT{x, y});
    RECT limit = dc.EffectiveClip().Box();
    if (clipTo) {
        const RECT c = dc.ToSurface(*clipTo);
        limit = RECT{std::max(limit.left, c.left), std::max(limit.top, c.top), std::min(limit.right, c.right),
                     std::min(limit.bottom, c.bottom)};
    }
    if (limit.left >= limit.right || limit.top >= limit.bottom) return;
    // The cell goes down before the glyphs, or it would cover them. It is one span per row, cut to
    // the limit: text at 10 with an advance of 50 in a limit of 20 to 40 gives spans from 20 to
    // 40.
    if (dc.State().bkMode == OPAQUE) {
        std::vector<Span> cell;
        const int x0 = std::max<int>(o.x, limit.left), x1 = std::min<int>(o.x + fm.horizontalAdvance(s), limit.right);
        for (int row = std::max<int>(o.y, limit.top); row < std::min<int>(o.y + fm.height(), limit.bottom); ++row)
            if (x0 < x1) cell.push_back(Span{row, x0, x1});
        Ink bk;
        bk.value = dc.TargetValue(dc.State().bkColor);
        dc.Paint(cell, bk, R2_COPYPEN);
    }
    if (s.isEmpty()) return;
    Ink ink;
    ink.value = dc.TargetValue(dc.State().textColor);
    dc.Paint(TextSpans(font, s, o, limit), ink, R2_COPYPEN);
}

// DrawText's lines: CR, LF and CRLF break them; word breaking wraps at blanks to fit width.
std::vector<QString> Lines(const QString& text, UINT format, int width, const QFontMetrics& fm) {
    // Even empty text yields one paragraph, so DrawText counts one line height for it. A break at
    // the end adds an empty line.
    std::vector<QString> paragraphs;
    if (format & DT_SINGLELINE) {
        QString one = text;
        one.remove(QChar('\r')).remove(QChar('\n'));
        paragraphs.push_back(one);
    } else {
        QString cur;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == '\r' || c == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                cur += c;
            }
        }
        paragraphs.push_back(cur);
    }
    // DT_SINGLELINE overrides DT_WORDBREAK; the DT_CALCRECT branch of DrawText tests the same pair
    // and must agree with this.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) return paragraphs;
    std::vector<QString> lines;
    for (const QString& p : paragraphs) {
        QString line;
        int i = 0;
        bool any = false;
        // Each turn takes a run of blanks and the word after it. With a fixed pitch and room for 7
        // characters, "one two three" grows to "one two", then breaks and starts a line with
        // "three".
        while (i < p.size()) {
            int j = i;
            while (j < p.size() && p[j] == ' ') ++j;
            const QString blanks = p.mid(i, j - i);
            int k = j;
            while (k < p.size() && p[k] != ' ') ++k;
            const QString word = p.mid(j, k - j);
            // The flag stops a break before the paragraph's first word, which would put out an
            // empty line. A word wider than the width is not split and runs over.
            if (any && !word.isEmpty() && fm.horizontalAdvance(line + blanks + word) > width) {
                lines.push_back(line);
                line = word;  // blanks at a break are dropped
            } else {
                line += blanks + word;
            }
            any = any || !word.isEmpty();
            i = k;
        }
        lines.push_back(line);
    }
    return lines;
}

// A single & is dropped and the character after it kept, while && leaves one &: "&Save && Exit"
// gives "Save & Exit". A lone & at the end disappears.
QString StripPrefixes(const QString& s) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += '&';
            ++i;
            if (i < s.size() && s[i] != '&') out += s[i];
            continue;
        }
        out += s[i];
    }
    return out;
}

}  // namespace

namespace qy::gdi {

FontObject::FontObject(const LOGFONT& f) : GdiObject(OBJ_FONT), font(f) {
    // A caller's array may be filled to its last byte, and InstalledFace reads up to a null, so
    // one is forced here.
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
}
FontObject::~FontObject() = default;

// Built at first use and kept, so making a font handle needs no GUI application yet. Later changes
// to the LOGFONT don't reach the cached QFont.
const QFont& FontObject::Font() {
    if (!m_qfont) m_qfont = std::make_unique<QFont>(MakeFont(font));
    return *m_qfont;
}

}  // namespace qy::gdi

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    return Register(std::make_unique<FontObject>(*lf));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // The struct starts zeroed and its last byte is never written, so the name stays terminated
    // and a longer one is cut. A null face leaves it empty, and the pitch and family then choose
    // the font.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, LPSIZE out) {
    auto t = ForText(hdc);
    if (!t || !out || length < 0 || (length > 0 && !text)) return FALSE;
    const QFontMetrics fm(t->font);
    *out = SIZE{fm.horizontalAdvance(Decode(text, length)), fm.height()};
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC out) {
    auto t = ForText(hdc);
    if (!t || !out) return FALSE;
    const QFontMetrics fm(t->font);
    const QFontInfo info(t->font);
    TEXTMETRIC tm{};
    tm.tmHeight = fm.height();
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    // The cell height less the em height: a 17 pixel cell for a 14 pixel font gives 3.
    tm.tmInternalLeading = std::max(0, fm.height() - t->font.pixelSize());
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = fm.averageCharWidth();
    tm.tmMaxCharWidth = fm.maxWidth();
    tm.tmWeight = t->font.weight();
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = t->font.italic() ? 1 : 0;
    tm.tmUnderlined = t->font.underline() ? 1 : 0;
    tm.tmStruckOut = t->font.strikeOut() ? 1 : 0;
    // The low bit set means a variable pitch, as GDI has it.
    tm.tmPitchAndFamily = static_cast<BYTE>(info.fixedPitch() ? 0x06 : 0x07);
    tm.tmCharSet = ANSI_CHARSET;
    *out = tm;
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length) {
    auto t = ForText(hdc);
    if (!t || length < 0 || (length > 0 && !text)) return FALSE;
    // A DC without a target draws nothing, yet the call still succeeds.
    if (t->dc->Target()) DrawLine(*t->dc, t->font, Decode(text, length), x, y, nullptr);
    return TRUE;
}

int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rc, UINT format) {
    auto t = ForText(hdc);
    if (!t || !rc || (length != 0 && !text)) return 0;
    const QFontMetrics fm(t->font);
    QString s = Decode(text, length);
    // Prefixes and tabs are handled before the split, as widths must be measured on the characters
    // that are drawn. A tab becomes eight blanks whatever its column, and text can wrap there.
    if (!(format & DT_NOPREFIX)) s = StripPrefixes(s);
    if (format & DT_EXPANDTABS) s.replace(QChar('\t'), QString(8, QChar(' ')));
    const int width = rc->right - rc->left;
    const std::vector<QString> lines = Lines(s, format, width, fm);
    const int lineHeight = fm.height();
    const int total = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));

    if (format & DT_CALCRECT) {
        // Word-broken text keeps the given width (the bottom follows the lines); other text takes its own.
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) rc->right = rc->left + widest;
        rc->bottom = rc->top + total;
        return total;
    }
    int y = rc->top;
    // Only single lines are placed vertically, and centring wins over bottom. A 16 pixel line in a
    // 40 pixel box starts 12 down; a line of 60 starts 10 above the box.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rc->top + (rc->bottom - rc->top - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = rc->bottom - lineHeight;
    }
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rc;
    if (t->dc->Target())
        for (size_t i = 0; i < lines.size(); ++i) {
            const int lw = fm.horizontalAdvance(lines[i]);
            int x = rc->left;
            if (format & DT_CENTER) x = rc->left + (width - lw) / 2;
            else if (format & DT_RIGHT) x = rc->right - lw;
            DrawLine(*t->dc, t->font, lines[i], x, y + lineHeight * static_cast<int>(i), clip);
        }
    // For such a line the result runs from the rectangle's top to the line's bottom: 12 + 16 = 28
    // for the centred one.
    if (format & (DT_VCENTER | DT_BOTTOM) && format & DT_SINGLELINE) return y - rc->top + total;
    return total;
}

// fontconfig keeps a few blocks for the life of the process that the leak checker cannot see as reachable;
// any program that draws text links this file.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
