/*
 * Draws the program's bitmaps, icons and cursors in code when they are asked for. The functions at
 * the end are the entry points: they pick a drawing routine by numeric id or, for the Action
 * Control's buttons, by name. Bitmaps are painted into an opaque 32-bit QImage and leave as the
 * bytes PackDib makes of it, while icons and cursors leave as images with transparency. Smooth
 * shapes go through QPainter and pixel-exact ones through Canvas, sometimes one after the other on
 * the same image. An id or name without a drawing yields an empty result, so callers must be ready
 * for an empty vector or a null image.
 */
#include "resources/art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "resources/art_internal.h"
#include "resources/resource_tables.h"

namespace qy::art {

namespace {

// ---------------------------------------------------------------------------------------------
// Bitmaps

std::vector<BYTE> ToolbarStrip(const QyToolBarResource& bar) {
    // Separators have no picture, so they are dropped before the strip is measured. An image's
    // place in the strip is therefore its index among the real buttons, not its index in
    // bar.commands: in {A, separator, B}, B has the second cell.
    std::vector<UINT> buttons;
    for (UINT id : bar.commands)
        if (id != ID_SEPARATOR) buttons.push_back(id);
    QImage strip(bar.imageWidth * static_cast<int>(buttons.size()), bar.imageHeight, QImage::Format_RGB32);
    strip.fill(kSilver);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The canvas is offset to the button's own cell, so DrawToolButton can draw from (0, 0)
        // for every button. With cells 16 wide, the third button starts at x = 32.
        Canvas c(strip, bar.imageWidth * static_cast<int>(i), 0);
        DrawToolButton(buttons[i], c);
    }
    return PackDib(strip, 4);
}

// Cells of 20 x 20 whose frame lines the neighbours share, as the library maker frames each cell.
std::vector<BYTE> EmptySheet() {
    QImage sheet(160, 300, QImage::Format_RGB32);
    sheet.fill(kWhite);
    Canvas c(sheet);
    // Lines run along the left and top of each cell only: eight columns at x = 0 to 140 and
    // fifteen rows at y = 0 to 280. No line runs along x = 159 or y = 299, the outer right and
    // bottom edges of the sheet.
    for (int x = 0; x < 160; x += 20) c.Line(x, 0, x, 299, kBlack);
    for (int y = 0; y < 300; y += 20) c.Line(0, y, 159, y, kBlack);
    return PackDib(sheet, 4);
}

std::vector<BYTE> BlankCell() {
    // A QImage made from a size and a format starts with undefined pixels, so the fill is what
    // makes the cell blank.
    QImage cell(70, 70, QImage::Format_RGB32);
    cell.fill(kWhite);
    return PackDib(cell, 8);
}

// Adds a five-pointed star in the painter's current pen and brush. Its ten corners are 36 degrees
// apart and alternate between the outer and the inner radius. Subtracting a quarter turn puts the
// first point straight up, because y grows downwards; turn is in radians and rotates the star
// clockwise.
void Star(QPainter& p, QPointF centre, double outer, double inner, double turn) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double a = turn + i * M_PI / 5 - M_PI / 2;
        const double r = i % 2 ? inner : outer;
        star << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.drawPolygon(star);
}

// The program's picture: a stage on which a ball bounces, a star turns and a quill writes.
std::vector<BYTE> AboutPicture() {
    QImage image(432, 200, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(0xDD, 0xEB, 0xFF));
    sky.setColorAt(1, QColor(0xFF, 0xFF, 0xFF));
    p.fillRect(image.rect(), sky);
    p.fillRect(QRect(0, 168, 432, 32), QColor(0x9C, 0xCC, 0x7A));
    p.setPen(QPen(QColor(0x5E, 0x8E, 0x44), 2));
    p.drawLine(0, 168, 432, 168);

    // The ball's path, then the ball at each of its stops.
    p.setPen(QPen(QColor(0x90, 0x90, 0xB0), 1.5, Qt::DashLine));
    // Each hop is 80 wide: one curve falls to y = 150 at its middle and the next rises to its end,
    // 26 lower than the end before. Hop 0 goes from (24, 60) through (64, 150) to (104, 72), where
    // hop 1 starts. The painter still has its default empty brush, so only the dashed line shows.
    QPainterPath path(QPointF(24, 60));
    for (int hop = 0; hop < 3; ++hop) {
        const double x0 = 24 + hop * 80.0;
        path.quadTo(x0 + 20, 60 + 150 - hop * 30.0, x0 + 40, 150);
        path.quadTo(x0 + 60, 40 + hop * 25.0, x0 + 80, 72 + hop * 26.0);
    }
    p.drawPath(path);
    p.setPen(QPen(QColor(0x80, 0x10, 0x10), 2));
    // These are the end points of the curves above, written out again. A change to the path has to
    // be repeated here, or the balls leave their track.
    const double stops[][2] = {{24, 60}, {64, 150}, {104, 72}, {144, 150}, {184, 98}, {224, 150}, {264, 124}};
    for (size_t i = 0; i < std::size(stops); ++i) {
        // Later balls are darker: red falls by 10 a stop, from 224 at the first to 164 at the
        // seventh.
        const int shade = 0xE0 - static_cast<int>(i) * 10;
        p.setBrush(QColor(shade, 0x30, 0x28));
        p.drawEllipse(QPointF(stops[i][0], stops[i][1]), 13, 13);
    }

    p.setPen(QPen(QColor(0x8A, 0x6A, 0x00), 2));
    p.setBrush(QColor(0xFF, 0xD0, 0x20));
    Star(p, QPointF(330, 58), 34, 14, 0.2);
    p.setBrush(QColor(0x30, 0x80, 0xE0));
    p.setPen(QPen(QColor(0x10, 0x30, 0x70), 2));
    p.drawRoundedRect(QRectF(300, 112, 52, 44), 8, 8);

    // The quill and the line it writes.
    p.setPen(QPen(QColor(0x30, 0x30, 0x60), 2.5));
    // The blue brush of the rounded square is still set, and drawPath fills even an open path, so
    // without this the curve would be filled as well as stroked.
    p.setBrush(Qt::NoBrush);
    QPainterPath ink(QPointF(250, 186));
    ink.cubicTo(QPointF(290, 176), QPointF(320, 196), QPointF(360, 184));
    p.drawPath(ink);
    QPainterPath feather(QPointF(362, 184));
    // Two curves, out to the top at (424, 70) and back to the start, close the feather into an
    // outline that can be filled. Its foot at (362, 184) lies just past the end of the ink line at
    // (360, 184), so the quill seems to be writing it.
    feather.cubicTo(QPointF(380, 120), QPointF(400, 90), QPointF(424, 70));
    feather.cubicTo(QPointF(420, 110), QPointF(400, 150), QPointF(362, 184));
    p.setPen(QPen(QColor(0x50, 0x40, 0x70), 1.5));
    p.setBrush(QColor(0xF4, 0xF0, 0xFA));
    p.drawPath(feather);
    p.drawLine(QPointF(362, 184), QPointF(414, 88));
    p.end();
    return PackDib(image, 24);
}

std::vector<BYTE> ActionControlBackground() {
    QImage image(500, 160, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient panel(0, 0, 0, 160);
    panel.setColorAt(0, QColor(0xF2, 0xF5, 0xFA));
    panel.setColorAt(1, QColor(0xD6, 0xDE, 0xEA));
    p.fillRect(image.rect(), panel);
    // The painter finishes with the image before Canvas starts on it; BigGlyph keeps the same
    // order.
    p.end();
    // The preview square sits at (9, 10) - (53, 54): a sunken frame around it.
    Canvas c(image);
    // Dark lines above and to the left with white ones below and to the right make the square look
    // sunken. All four lie outside the square's own pixels, so moving the preview means moving
    // them too.
    c.Line(7, 8, 54, 8, 0xFF8088A0);
    c.Line(7, 8, 7, 55, 0xFF8088A0);
    c.Line(8, 55, 54, 55, kWhite);
    c.Line(54, 9, 54, 55, kWhite);
    return PackDib(image, 24);
}

// The Action Control's owner-drawn buttons: a raised face when up, a sunken one when down.
constexpr QRgb kFaceUp = 0xFFDCE2EE, kFaceDown = 0xFFC4CCDC, kShadow = 0xFF606A80, kLabel = 0xFF1C2C5C;

// Paints the whole face, so it has to come before any glyph or label. Canvas coordinates include
// the last pixel, hence r and b are one less than the size. Inside the black frame, a raised face
// has white at the top and left and shadow at the bottom and right; a pressed one has only shadow
// at the top and left.
void ButtonFace(QImage& image, bool down) {
    Canvas c(image);
    const int r = image.width() - 1, b = image.height() - 1;
    c.Fill(0, 0, r, b, down ? kFaceDown : kFaceUp);
    c.Frame(0, 0, r, b, kBlack);
    c.Line(1, 1, r - 1, 1, down ? kShadow : kWhite);
    c.Line(1, 1, 1, b - 1, down ? kShadow : kWhite);
    if (!down) {
        c.Line(1, b - 1, r - 1, b - 1, kShadow);
        c.Line(r - 1, 1, r - 1, b - 1, kShadow);
    }
}

// Draws the picture of a large button above its label. The origin moves to the middle of the
// 43-pixel width, so shapes are given around (0, 0), and shift moves everything one pixel down and
// right when the button is pressed. The kind compared here is the label, so the stop button
// arrives as "STOP", not as its caption "STOPP".
void BigGlyph(QImage& image, const char* kind, int shift) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(21.5 + shift, 17 + shift);
    if (!std::strcmp(kind, "LINK")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x20, 0x50, 0xB0), 3));
        p.rotate(-35);
        p.drawRoundedRect(QRectF(-13, -5, 15, 10), 5, 5);
        p.setPen(QPen(QColor(0x30, 0x80, 0xE0), 3));
        p.drawRoundedRect(QRectF(-2, -5, 15, 10), 5, 5);
    } else if (!std::strcmp(kind, "PLAY")) {
        p.setPen(QPen(QColor(0x10, 0x60, 0x20), 1.5));
        p.setBrush(QColor(0x30, 0xC0, 0x40));
        p.drawPolygon(QPolygonF({QPointF(-8, -11), QPointF(11, 0), QPointF(-8, 11)}));
    } else if (!std::strcmp(kind, "STOP")) {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at an eighth of pi, half of one step, gives the octagon flat sides at the
            // top and bottom instead of corners.
            const double a = M_PI / 8 + i * M_PI / 4;
            octagon << QPointF(12 * std::cos(a), 12 * std::sin(a));
        }
        p.setPen(QPen(QColor(0x70, 0x00, 0x00), 1.5));
        p.setBrush(QColor(0xD8, 0x20, 0x20));
        p.drawPolygon(octagon);
        p.fillRect(QRectF(-7, -2, 14, 4), QColor(0xFF, 0xF0, 0xF0));
    } else {
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.5));
        p.setBrush(QColor(0xFF, 0xD0, 0x30));
        p.drawPolygon(QPolygonF({QPointF(0, -13), QPointF(13, 0), QPointF(0, 13), QPointF(-13, 0)}));
    }
    p.end();
    // The question mark goes on top of the diamond, through Canvas once the painter has ended.
    if (!std::strcmp(kind, "IF")) Canvas(image).Text(19 + shift, 12 + shift, "?", kLabel, 2);
}

// Names are the button's caption in capitals and "U" (up) or "D" (down).
std::vector<BYTE> ActionButton(const char* name) {
    // The caption is what the name is matched against and the label is what is drawn. They differ
    // for "STOPP", which shows "STOP", and for "OPENN", which shows a triangle and no text.
    struct Kind {
        const char* caption;
        int width, height;
        const char* label;  // shown on the face
        bool big;
    };
    static const Kind kinds[] = {
        {"LINK", 43, 44, "LINK", true},      {"PLAY", 43, 44, "PLAY", true},     {"STOPP", 43, 44, "STOP", true},
        {"IF", 43, 44, "IF", true},          {"SETS", 41, 12, "SETS", false},    {"NUMBER", 41, 12, "NUMBER", false},
        {"DURATION", 41, 12, "DURATION", false}, {"PATH", 41, 12, "PATH", false}, {"OPENN", 21, 12, "", false},
        {"RUN", 29, 12, "RUN", false},
    };
    const size_t n = std::strlen(name);
    // A name needs at least one caption character and the state letter; this also keeps name[n -
    // 1] in range for an empty string.
    if (n < 2) return {};
    const char state = name[n - 1];
    if (state != 'U' && state != 'D' && state != 'u' && state != 'd') return {};
    const bool down = state == 'D' || state == 'd';
    for (const Kind& kind : kinds) {
        // The lengths must agree as well, since strncasecmp looks at n - 1 characters only.
        // "STOPPD" has five before its state letter and matches "STOPP", whereas "STOPU" would
        // match its first four if the length were not checked.
        if (std::strlen(kind.caption) != n - 1 || strncasecmp(kind.caption, name, n - 1) != 0) continue;
        QImage image(kind.width, kind.height, QImage::Format_RGB32);
        ButtonFace(image, down);
        const int shift = down ? 1 : 0;
        Canvas c(image);
        if (kind.big) {
            BigGlyph(image, kind.label, shift);
            c.Text((kind.width - Canvas::TextWidth(kind.label)) / 2 + shift, 34 + shift, kind.label, kLabel);
        } else if (!std::strcmp(kind.caption, "OPENN")) {
            // Unfolds the list below: a triangle pointing down.
            for (int i = 0; i < 4; ++i) c.Line(7 + i + shift, 4 + i + shift, 13 - i + shift, 4 + i + shift, kLabel);
        } else if (!std::strcmp(kind.caption, "RUN")) {
            // A green triangle pointing right, built from four columns that shrink from 7 pixels
            // high to 1.
            for (int i = 0; i < 4; ++i) c.Line(4 + i + shift, 3 + i + shift, 4 + i + shift, 9 - i + shift, 0xFF209030);
            c.Text(12 + shift, 4 + shift, kind.label, kLabel);
        } else {
            c.Text((kind.width - Canvas::TextWidth(kind.label)) / 2 + shift, 4 + shift, kind.label, kLabel);
        }
        return PackDib(image, 24);
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Icons, drawn on a 32-unit grid and kept fully opaque or fully transparent at either size.

void DrawIcon(QPainter& p, UINT id) {
    // The cases share this dark outline pen unless they set their own. Coordinates are in the
    // 32-unit grid whatever the final size, because the caller has already scaled the painter. An
    // id without a case draws nothing.
    const QColor ink(0x20, 0x20, 0x40);
    p.setPen(QPen(ink, 1.6));
    switch (id) {
    case IDR_MAINFRAME: {  // the program, and any library without a picture of its own
        p.setBrush(QColor(0xFF, 0xFF, 0xF4));
        p.drawRoundedRect(QRectF(2, 4, 28, 24), 3, 3);
        p.setBrush(QColor(0xE0, 0x30, 0x28));
        p.drawEllipse(QRectF(5, 7, 11, 11));
        p.setBrush(QColor(0x30, 0x80, 0xE0));
        p.drawRect(QRectF(17, 15, 10, 10));
        p.setBrush(QColor(0xFF, 0xC8, 0x20));
        Star(p, QPointF(22, 10), 6, 2.6, 0);
        p.setBrush(QColor(0x40, 0xB0, 0x50));
        p.drawPolygon(QPolygonF({QPointF(5, 25), QPointF(10, 17), QPointF(15, 25)}));
        break;
    }
    case IDR_QLYTYPE:  // a document: a page with an applet's shapes
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(20, 2), QPointF(27, 9), QPointF(27, 30), QPointF(5, 30)}));
        p.drawPolyline(QPolygonF({QPointF(20, 2), QPointF(20, 9), QPointF(27, 9)}));
        p.setBrush(QColor(0xE0, 0x30, 0x28));
        p.drawEllipse(QRectF(8, 11, 9, 9));
        p.setBrush(QColor(0x30, 0x80, 0xE0));
        p.drawRect(QRectF(14, 19, 9, 8));
        break;
    case IDI_LIBRARY_MAKER: {  // a sheet of cells and a pencil
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawRect(QRectF(2, 2, 22, 28));
        const QColor cells[] = {QColor(0xE0, 0x30, 0x28), QColor(0x30, 0x80, 0xE0), QColor(0xFF, 0xC8, 0x20),
                                QColor(0x40, 0xB0, 0x50)};
        for (int i = 0; i < 4; ++i) p.fillRect(QRectF(4 + (i % 2) * 10, 4 + (i / 2) * 9, 8, 7), cells[i]);
        p.drawLine(QPointF(13, 2), QPointF(13, 30));
        p.drawLine(QPointF(2, 12), QPointF(24, 12));
        p.drawLine(QPointF(2, 21), QPointF(24, 21));
        p.setBrush(QColor(0xF0, 0xB0, 0x30));
        p.drawPolygon(QPolygonF({QPointF(14, 29), QPointF(15, 23), QPointF(27, 6), QPointF(31, 9), QPointF(19, 26)}));
        break;
    }
    case IDI_ANIMATION_LIBRARY: {  // a film strip whose frames show a ball falling
        p.setBrush(QColor(0x30, 0x30, 0x38));
        p.drawRect(QRectF(1, 6, 30, 20));
        for (int i = 0; i < 3; ++i) {
            p.fillRect(QRectF(3 + i * 9.5, 10, 8, 12), QColor(0xFF, 0xFF, 0xF0));
            p.setBrush(QColor(0xE0, 0x30, 0x28));
            p.setPen(Qt::NoPen);
            // The ball's top moves from 10.5 to 14 to 17.5 over the three frames, which makes it
            // fall.
            p.drawEllipse(QRectF(4.5 + i * 9.5, 10.5 + i * 3.5, 5, 5));
            p.setPen(QPen(ink, 1.6));
        }
        for (int i = 0; i < 7; ++i) {
            p.fillRect(QRectF(3 + i * 4, 7.2, 2, 1.8), QColor(0xFF, 0xFF, 0xFF));
            p.fillRect(QRectF(3 + i * 4, 23, 2, 1.8), QColor(0xFF, 0xFF, 0xFF));
        }
        break;
    }
    case IDI_BUTTON_LIBRARY:  // a raised button
        p.setBrush(QColor(0x30, 0xA0, 0x40));
        p.drawRoundedRect(QRectF(2, 8, 28, 16), 7, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x90, 0xE0, 0x98));
        p.drawRoundedRect(QRectF(6, 10.5, 20, 4), 2, 2);
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawRect(QRectF(10, 17, 12, 2.5));
        break;
    default: break;
    }
}

// Must list the same ids as the cases of DrawIcon. An id missing here gets a null image even if it
// can be drawn, and one listed only here gets a fully transparent icon.
bool HasIcon(UINT id) {
    return id == IDR_MAINFRAME || id == IDR_QLYTYPE || id == IDI_LIBRARY_MAKER || id == IDI_ANIMATION_LIBRARY ||
           id == IDI_BUTTON_LIBRARY;
}

// ---------------------------------------------------------------------------------------------
// Cursors: black shapes with a white rim, or black-framed white ones, on transparency.

const std::initializer_list<const char*> kArrow = {
    "K...........", "KK..........", "KWK.........", "KWWK........", "KWWWK.......", "KWWWWK......",
    "KWWWWWK.....", "KWWWWWWK....", "KWWWWWWWK...", "KWWWWWWWWK..", "KWWWWWWWWWK.", "KWWWWWWKKKKK",
    "KWWWKWWK....", "KWWKKWWK....", "KWK..KWWK...", "KK...KWWK...", "K.....KWWK..", "......KWWK..",
    ".......KK...",
};

// Gives every black pixel a white rim where it borders transparency, so the cursor shows on dark ground.
void Rim(QImage& image) {
    QImage out = image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Only fully transparent pixels can become rim, so the shape itself is never altered.
            // Diagonal neighbours count too: a lone black dot gets a ring of eight white pixels.
            // Neighbours beyond the image's edge are skipped.
            if (qAlpha(image.pixel(x, y))) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() &&
                        image.pixel(nx, ny) == kBlack)
                        out.setPixel(x, y, kWhite);
                }
        }
    image = out;
}

// The arms stop short of the centre dot, leaving two pixels on each side that Rim later turns
// white. The dot at (15, 15) is also the hot spot both users of this shape set, so the two must
// move together.
void Crosshair(Canvas& c) {
    c.Line(15, 4, 15, 12, kBlack);
    c.Line(15, 18, 15, 26, kBlack);
    c.Line(4, 15, 12, 15, kBlack);
    c.Line(18, 15, 26, 15, kBlack);
    c.Dot(15, 15, kBlack);
}

// Draws a cursor on a transparent 32 x 32 image and returns it with its hot spot, the pixel that
// counts as the pointer's position. The hot spot stays at (0, 0), the arrow's tip, unless a case
// sets another, and it has to follow the shape when the drawing moves. An unknown id returns a
// null image before any rim is made.
QyCursorArt Cursor(UINT id) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(kClear);
    Canvas c(image);
    POINT hot{0, 0};
    switch (id) {
    case IDC_DRAW_CURSOR:  // drawing shapes, lines and text, and adding a point
        Crosshair(c);
        hot = {15, 15};
        break;
    case IDC_REMOVE_POINT_CURSOR:  // the arrow over a vertex, with a minus sign
        c.Map(0, 0, kArrow);
        c.Box(13, 20, 23, 26, kBlack, kWhite);
        c.Line(15, 23, 21, 23, kBlack);
        break;
    case IDC_VERTEX_CURSOR:  // the arrow with a vertex handle
        c.Map(0, 0, kArrow);
        c.Box(13, 20, 19, 26, kBlack, kWhite);
        c.Fill(15, 22, 17, 24, kBlack);
        break;
    case IDC_MOVE_PATH_CURSOR:  // moves the whole path: arrows in four directions
        c.Line(15, 4, 15, 26, kBlack);
        c.Line(4, 15, 26, 15, kBlack);
        // Each arrowhead is three lines, 3, 5 and 7 pixels long, that widen away from the tip at
        // the end of the shaft.
        for (int i = 1; i <= 3; ++i) {
            c.Line(15 - i, 4 + i, 15 + i, 4 + i, kBlack);
            c.Line(15 - i, 26 - i, 15 + i, 26 - i, kBlack);
            c.Line(4 + i, 15 - i, 4 + i, 15 + i, kBlack);
            c.Line(26 - i, 15 - i, 26 - i, 15 + i, kBlack);
        }
        hot = {15, 15};
        break;
    case IDC_DRAW_PATH_CURSOR:  // places the points of a motion path
        Crosshair(c);
        // Four dots of 2 x 2 pixels along a curve at the lower right, clear of the crosshair's
        // arms.
        for (QPoint p : {QPoint(20, 28), QPoint(23, 25), QPoint(25, 22), QPoint(28, 20)}) c.Fill(p.x() - 1, p.y() - 1, p.x(), p.y(), kBlack);
        hot = {15, 15};
        break;
    case IDC_FREEHAND_CURSOR:  // a pencil writing at its tip
        c.Polygon({{1, 30}, {3, 23}, {21, 5}, {26, 10}, {8, 28}}, kBlack, kWhite);
        c.Line(3, 23, 8, 28, kBlack);
        c.Line(18, 8, 23, 13, kBlack);
        c.Fill(1, 29, 2, 30, kBlack);
        hot = {1, 30};
        break;
    case IDC_CROP_CURSOR:  // two interlocking corners; the crop starts where they cross
        c.Fill(8, 2, 9, 23, kBlack);
        c.Fill(8, 22, 29, 23, kBlack);
        c.Fill(2, 8, 23, 9, kBlack);
        c.Fill(22, 8, 23, 29, kBlack);
        hot = {8, 8};
        break;
    case IDC_EYE_DROPPER_CURSOR:  // picks the colour under its tip
        c.Polygon({{1, 30}, {2, 26}, {16, 12}, {19, 15}, {5, 29}}, kBlack, kWhite);
        c.Polygon({{15, 10}, {21, 16}, {23, 14}, {17, 8}}, kBlack, kBlack);
        c.Ellipse(20, 3, 28, 11, kBlack, kBlack);
        hot = {1, 30};
        break;
    default: return {QImage(), POINT{0, 0}};
    }
    Rim(image);
    return {image, hot};
}

}  // namespace

}  // namespace qy::art

// Toolbars are looked up first, so an id that names a toolbar gets its button strip and never
// reaches the switch.
std::vector<BYTE> QyBitmapArt(UINT id) {
    using namespace qy::art;
    if (const QyToolBarResource* bar = QuilloryResources().FindToolBar(id)) return ToolbarStrip(*bar);
    switch (id) {
    case IDB_ABOUT: return AboutPicture();
    case IDB_BLANK_CELL: return BlankCell();
    case IDB_ACTION_CONTROL_BACKGROUND: return ActionControlBackground();
    case IDB_EMPTY_SHEET: return EmptySheet();
    default: return {};
    }
}

std::vector<BYTE> QyBitmapArt(const char* name) {
    return name ? qy::art::ActionButton(name) : std::vector<BYTE>{};
}

// Returns a square icon of 16 or 32 pixels, or a null image for another size or an unknown id.
// Both sizes come from the same drawing, so at 16 pixels everything is halved, pen widths
// included: the 1.6 outline becomes 0.8 pixels wide.
QImage QyIconArt(UINT id, int size) {
    using namespace qy::art;
    if (!HasIcon(id) || (size != 16 && size != 32)) return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    DrawIcon(p, id);
    p.end();
    // Window icons hold a mask, not partial transparency: half-covered pixels go one way or the other.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = out.pixel(x, y);
            // Alpha 128 and above becomes fully opaque with its colour kept, and 127 and below
            // becomes clear.
            out.setPixel(x, y, qAlpha(c) >= 128 ? (c | 0xFF000000) : kClear);
        }
    return out;
}

QyCursorArt QyCursorArtFor(UINT id) { return qy::art::Cursor(id); }
