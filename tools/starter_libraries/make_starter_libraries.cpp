// Makes the starter image libraries as the library maker makes a library and fills its cells: a fresh
// sheet, one blank cell more than the sheet shows, then each picture written into its cell and drawn
// into the sheet, and the layout record last. The pictures are our own, drawn here.
//
//   make_starter_libraries FOLDER      writes Pictures.qyl, Button.qyl and Animation.qyl into FOLDER

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "images/dib_surface.h"
#include "images/packed_dib.h"
#include "library/library_file.h"
#include "resources/art.h"
#include "resources/art_canvas.h"
#include "resources/resource_ids.h"
#include "storage/record_types.h"

namespace {

// Library images keep pure white for the background: it is the key colour an image object starts
// with, so inside a picture the lightest colour is a shade off white.
const QColor kOffWhite(0xF4, 0xF4, 0xF0);
const QColor kInk(0x30, 0x28, 0x20);

// Copies a packed DIB into a new surface created at depth 32. The result is nullptr when the bytes
// give no header or when Create returns anything but 0, so a caller has to test the pointer before
// using it. The header test stands first in the condition, so Create is not tried with a size that
// came from no picture.
std::unique_ptr<CDibSurface> SurfaceFromDib(const std::vector<BYTE>& dib) {
    CPackedDib view(dib.data(), dib.size());
    SIZE size{0, 0};
    view.GetSize(&size);
    auto surface = std::make_unique<CDibSurface>();
    if (!view.GetHeader() || surface->Create(size.cx, size.cy, 32, TRUE) != 0) return nullptr;
    surface->ConvertFromDib(view.GetHeader(), view.GetBits(FALSE), view.GetBitsSize());
    return surface;
}

// Drawn pictures take the same road as the built-in sheet and blank cell: packed into a DIB, then
// through SurfaceFromDib. All of them therefore end as surfaces of the same depth, and nullptr
// means the same failure for each.
std::unique_ptr<CDibSurface> SurfaceFromImage(const QImage& image) {
    return SurfaceFromDib(qy::art::PackDib(image, 24));
}

using Drawing = std::function<void(QPainter&)>;

// Runs the drawing callback at once on a white image of w by h pixels. A new QImage holds
// undefined pixels, so the fill is needed as well as being the key colour. With smooth false,
// shapes get hard edges and no pixel is a blend with the background; the callback may still change
// the hints for itself.
QImage Draw(int w, int h, const Drawing& draw, bool smooth = true) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setRenderHint(QPainter::TextAntialiasing, smooth);
    draw(p);
    // The painter has to let go of the image before the image is returned.
    p.end();
    return image;
}

// Ten corners, alternately at the outer and inner radius, 36 degrees apart. The angles are in
// radians, and since y grows downward, taking off a quarter turn puts corner 0 straight above the
// centre. With c (32, 34), radii 29 and 12 and turn 0, corner 0 is (32, 5) and corner 5, an inner
// one, is (32, 46).
QPolygonF StarShape(QPointF c, double outer, double inner, double turn) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double a = turn + i * M_PI / 5 - M_PI / 2;
        const double r = i % 2 ? inner : outer;
        star << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    return star;
}

// ---------------------------------------------------------------------------------------------
// Pictures.qyl: a dozen simple pictures.

std::vector<QImage> Pictures() {
    // The order here decides the cells: MakeLibrary puts element 0, the sun, into cell 1 and
    // element 11, the smiley, into cell 12. Inserting a picture in the middle moves all those
    // after it.
    std::vector<QImage> out;
    out.push_back(Draw(64, 64, [](QPainter& p) {  // sun
        p.setPen(QPen(QColor(0xF0, 0x90, 0x10), 4, Qt::SolidLine, Qt::RoundCap));
        // Twelve rays, 30 degrees apart, running from radius 20 to 29. The disc drawn afterwards
        // reaches 17 with half its outline, and the round caps of the rays reach in to 18, so a
        // thin white ring stays between them.
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            p.drawLine(QPointF(32 + 20 * std::cos(a), 32 + 20 * std::sin(a)),
                       QPointF(32 + 29 * std::cos(a), 32 + 29 * std::sin(a)));
        }
        p.setPen(QPen(QColor(0xE0, 0x80, 0x00), 2));
        p.setBrush(QColor(0xFF, 0xD0, 0x20));
        p.drawEllipse(QPointF(32, 32), 16, 16);
    }));
    out.push_back(Draw(64, 64, [](QPainter& p) {  // house
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(0xE8, 0xC8, 0x90));
        p.drawRect(QRectF(12, 30, 40, 28));
        // The roof comes after the wall because they overlap: the wall starts at y 30 and the
        // roof's base lies at 32, so the roof hides the wall's top edge.
        p.setBrush(QColor(0xC0, 0x30, 0x28));
        p.drawPolygon(QPolygonF({QPointF(6, 32), QPointF(32, 8), QPointF(58, 32)}));
        p.setBrush(QColor(0x80, 0x50, 0x28));
        p.drawRect(QRectF(27, 40, 11, 18));
        p.setBrush(QColor(0x90, 0xC8, 0xF0));
        p.drawRect(QRectF(16, 36, 8, 8));
        p.drawRect(QRectF(42, 36, 8, 8));
    }));
    out.push_back(Draw(48, 72, [](QPainter& p) {  // tree
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(0x8A, 0x5A, 0x30));
        p.drawRect(QRectF(20, 46, 8, 22));
        // The crown reaches down to y 50 and the trunk starts at 46, so the crown must be drawn
        // second to hide the trunk's upper end.
        p.setBrush(QColor(0x38, 0xA0, 0x40));
        p.drawEllipse(QRectF(4, 4, 40, 46));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x60, 0xC0, 0x60));
        p.drawEllipse(QRectF(12, 12, 12, 12));
    }));
    out.push_back(Draw(64, 64, [](QPainter& p) {  // star
        p.setPen(QPen(QColor(0xB0, 0x80, 0x00), 2));
        p.setBrush(QColor(0xFF, 0xD0, 0x20));
        p.drawPolygon(StarShape(QPointF(32, 34), 29, 12, 0));
    }));
    out.push_back(Draw(64, 64, [](QPainter& p) {  // heart
        // The path leaves the bottom tip, climbs the left side to (20, 10), dips into the notch at
        // (32, 20), and comes back down the right side, which mirrors the left about x 32. It ends
        // on its starting point, so the outline is complete without closing the subpath.
        QPainterPath heart(QPointF(32, 56));
        heart.cubicTo(QPointF(4, 36), QPointF(4, 8), QPointF(20, 10));
        heart.cubicTo(QPointF(28, 10), QPointF(32, 18), QPointF(32, 20));
        heart.cubicTo(QPointF(32, 18), QPointF(36, 10), QPointF(44, 10));
        heart.cubicTo(QPointF(60, 8), QPointF(60, 36), QPointF(32, 56));
        p.setPen(QPen(QColor(0x80, 0x00, 0x10), 2));
        p.setBrush(QColor(0xE0, 0x20, 0x40));
        p.drawPath(heart);
    }));
    out.push_back(Draw(72, 40, [](QPainter& p) {  // arrow
        p.setPen(QPen(QColor(0x10, 0x30, 0x80), 2));
        p.setBrush(QColor(0x30, 0x80, 0xE0));
        p.drawPolygon(QPolygonF({QPointF(4, 14), QPointF(44, 14), QPointF(44, 4), QPointF(68, 20), QPointF(44, 36),
                                 QPointF(44, 26), QPointF(4, 26)}));
    }));
    out.push_back(Draw(64, 64, [](QPainter& p) {  // ball
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(0xE0, 0x30, 0x28));
        p.drawEllipse(QPointF(32, 32), 27, 27);
        p.setPen(QPen(QColor(0xF8, 0xE0, 0x30), 5));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // 0 and 180 * 16 give the upper half of the ellipse. Its rectangle spans x 5 to 59, the
        // same as the ball (32 less and plus 27), so the stripe ends at the ball's sides.
        p.drawArc(QRectF(5, 16, 54, 32), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF8, 0xA0, 0x98));
        p.drawEllipse(QPointF(22, 20), 5, 4);
    }));
    out.push_back(Draw(56, 72, [](QPainter& p) {  // flower
        p.setPen(QPen(QColor(0x20, 0x80, 0x30), 4));
        p.drawLine(QPointF(28, 36), QPointF(28, 70));
        p.setPen(QPen(QColor(0x20, 0x60, 0x20), 1.5));
        p.setBrush(QColor(0x40, 0xB0, 0x50));
        p.drawEllipse(QRectF(30, 50, 16, 8));
        p.setPen(QPen(QColor(0xA0, 0x20, 0x70), 1.5));
        p.setBrush(QColor(0xF0, 0x60, 0xB0));
        // Six petals, 60 degrees apart, centred 13 from the middle of the flower. They cover the
        // top of the stem, which is drawn earlier, and the yellow disc after the loop covers the
        // place where they meet.
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            p.drawEllipse(QPointF(28 + 13 * std::cos(a), 26 + 13 * std::sin(a)), 9, 9);
        }
        p.setPen(QPen(QColor(0xA0, 0x60, 0x00), 1.5));
        p.setBrush(QColor(0xFF, 0xD0, 0x20));
        p.drawEllipse(QPointF(28, 26), 8, 8);
    }));
    out.push_back(Draw(80, 48, [](QPainter& p) {  // cloud
        QPainterPath cloud;
        // The parts overlap. With the default odd-even rule the overlaps would count as holes; the
        // winding rule makes them solid, and simplified() below then merges the parts, so the pen
        // follows only the outer edge and not the lines inside.
        cloud.setFillRule(Qt::WindingFill);
        cloud.addEllipse(QRectF(6, 18, 30, 26));
        cloud.addEllipse(QRectF(20, 6, 34, 34));
        cloud.addEllipse(QRectF(44, 16, 30, 28));
        cloud.addRect(QRectF(20, 30, 40, 14));
        p.setPen(QPen(QColor(0x70, 0x80, 0xA0), 2));
        p.setBrush(QColor(0xDC, 0xE6, 0xF4));
        p.drawPath(cloud.simplified());
    }));
    out.push_back(Draw(72, 48, [](QPainter& p) {  // fish
        p.setPen(QPen(QColor(0x90, 0x40, 0x00), 2));
        p.setBrush(QColor(0xF0, 0x80, 0x20));
        // The tail's point at x 50 lies inside the body, which reaches x 58, so the tail is drawn
        // first and the body covers the joint.
        p.drawPolygon(QPolygonF({QPointF(50, 24), QPointF(68, 8), QPointF(68, 40)}));
        p.drawEllipse(QRectF(4, 8, 54, 32));
        p.setBrush(kOffWhite);
        p.drawEllipse(QPointF(18, 20), 5, 5);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(17, 20), 2, 2);
        p.setBrush(Qt::NoBrush);
        // Starts 60 degrees below three o'clock and turns 120 degrees counter-clockwise, which
        // leaves the right-hand side of the ellipse, bulging towards the tail.
        p.drawArc(QRectF(26, 12, 14, 24), -60 * 16, 120 * 16);
    }));
    out.push_back(Draw(80, 48, [](QPainter& p) {  // car
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(0x30, 0x70, 0xD0));
        QPainterPath body(QPointF(4, 36));
        body.lineTo(4, 24);
        body.lineTo(18, 22);
        body.lineTo(28, 8);
        body.lineTo(54, 8);
        body.lineTo(64, 22);
        body.lineTo(76, 25);
        body.lineTo(76, 36);
        // Closing adds the bottom edge from (76, 36) back to (4, 36). The wheels, centred at y 37,
        // are painted over it later.
        body.closeSubpath();
        p.drawPath(body);
        p.setBrush(QColor(0xB8, 0xE0, 0xF8));
        p.drawPolygon(QPolygonF({QPointF(24, 22), QPointF(31, 12), QPointF(40, 12), QPointF(40, 22)}));
        p.drawPolygon(QPolygonF({QPointF(44, 22), QPointF(44, 12), QPointF(52, 12), QPointF(59, 22)}));
        p.setBrush(QColor(0x38, 0x38, 0x40));
        p.drawEllipse(QPointF(20, 37), 8, 8);
        p.drawEllipse(QPointF(60, 37), 8, 8);
        p.setBrush(QColor(0xB0, 0xB0, 0xB8));
        p.drawEllipse(QPointF(20, 37), 3, 3);
        p.drawEllipse(QPointF(60, 37), 3, 3);
    }));
    out.push_back(Draw(64, 64, [](QPainter& p) {  // smiley
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(0xFF, 0xD8, 0x30));
        p.drawEllipse(QPointF(32, 32), 28, 28);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(22, 24), 3.5, 5);
        p.drawEllipse(QPointF(42, 24), 3.5, 5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        // The negative span turns clockwise, from -30 through -90, the bottom, to -150 degrees,
        // which gives a smile. A positive span would run up the right side instead.
        p.drawArc(QRectF(16, 20, 32, 28), -30 * 16, -120 * 16);
    }));
    return out;
}

// ---------------------------------------------------------------------------------------------
// Button.qyl: button faces on the white key colour. Their edges are not smoothed, so with white as
// the key colour a face stands clean on any background.

QImage LabelButton(QColor face, const char* label) {
    // Half as high as wide, so that the sheet's thumbnail keeps the shape rather than a strip.
    return Draw(80, 40, [face, label](QPainter& p) {
        p.setPen(QPen(face.darker(170), 2));
        p.setBrush(face);
        p.drawRoundedRect(QRectF(1, 1, 77, 37), 12, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(face.lighter(140));
        p.drawRoundedRect(QRectF(8, 4, 63, 11), 5, 5);
        // Draw was asked for hard edges, which turned text smoothing off too. It is turned on
        // again for the label alone: the letters lie within the face, so their blended pixels mix
        // with the button's colours and not with the white key colour.
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(15);
        p.setFont(font);
        p.setPen(kOffWhite);
        p.drawText(QRectF(0, 2, 80, 36), Qt::AlignCenter, QString::fromLatin1(label));
    }, false);
}

// Pen and brush are set before glyph is called, so a glyph only needs to draw its shapes:
// off-white, without an outline. Its coordinates are those of the 40 by 40 image, whose face is
// centred at 19.5, and it has to stay inside that circle.
QImage RoundButton(QColor face, const std::function<void(QPainter&)>& glyph) {
    return Draw(40, 40, [face, glyph](QPainter& p) {
        p.setPen(QPen(face.darker(170), 2));
        p.setBrush(face);
        p.drawEllipse(QRectF(1, 1, 37, 37));
        p.setPen(Qt::NoPen);
        p.setBrush(face.lighter(140));
        p.drawEllipse(QRectF(10, 5, 18, 8));
        p.setBrush(kOffWhite);
        glyph(p);
    }, false);
}

std::vector<QImage> Buttons() {
    const QColor red(0xD0, 0x30, 0x28), green(0x30, 0xA0, 0x40), blue(0x30, 0x70, 0xD0), orange(0xE8, 0x88, 0x18),
        purple(0x80, 0x40, 0xB0), grey(0x70, 0x78, 0x88);
    // Six labelled buttons take cells 1 to 6 and the round ones added below take 7 to 12, in this
    // order.
    std::vector<QImage> out = {
        LabelButton(green, "OK"),    LabelButton(red, "Cancel"), LabelButton(blue, "Next"),
        LabelButton(blue, "Back"),   LabelButton(orange, "Home"), LabelButton(purple, "Help"),
    };
    out.push_back(RoundButton(green, [](QPainter& p) {  // play
        p.drawPolygon(QPolygonF({QPointF(15, 11), QPointF(28, 20), QPointF(15, 29)}));
    }));
    out.push_back(RoundButton(red, [](QPainter& p) { p.drawRect(QRectF(13, 13, 14, 14)); }));  // stop
    out.push_back(RoundButton(grey, [](QPainter& p) {  // pause
        p.drawRect(QRectF(13, 12, 5, 16));
        p.drawRect(QRectF(22, 12, 5, 16));
    }));
    out.push_back(RoundButton(blue, [](QPainter& p) {  // left
        p.drawPolygon(QPolygonF({QPointF(26, 11), QPointF(12, 20), QPointF(26, 29)}));
    }));
    out.push_back(RoundButton(blue, [](QPainter& p) {  // right
        p.drawPolygon(QPolygonF({QPointF(14, 11), QPointF(28, 20), QPointF(14, 29)}));
    }));
    out.push_back(RoundButton(orange, [](QPainter& p) {  // up
        p.drawPolygon(QPolygonF({QPointF(11, 26), QPointF(20, 12), QPointF(29, 26)}));
    }));
    return out;
}

// ---------------------------------------------------------------------------------------------
// Animation.qyl: a ball bouncing in 8 frames, one cell each; frame 1 is the landing, frame 5 the top.

std::vector<QImage> BouncingBall() {
    std::vector<QImage> out;
    constexpr int kFrames = 8;
    for (int k = 0; k < kFrames; ++k) {
        // Dividing by kFrames, not kFrames - 1, means t never reaches 1. Frame 8 has t 0.875, and
        // the repeat then goes on to the landing frame, which is not shown twice.
        const double t = static_cast<double>(k) / kFrames;  // 0 on the ground, 0.5 at the top
        // A parabola, as for a thrown ball: k 0 gives 0, k 2 gives 0.75, k 4 gives 1 and k 6 gives
        // 0.75 again.
        const double height = 4 * t * (1 - t);              // 0 .. 1
        const double squash = k == 0 ? 0.75 : 1.0;
        // One radius is multiplied and the other divided by squash, so the ball keeps its area: on
        // landing it is 12 wide and 6.75 high in radius, otherwise 9 and 9.
        const double ry = 9 * squash, rx = 9 / squash;
        const double ground = 56;
        // Taking off ry keeps the ball's lower edge on the ground when height is 0, squashed or
        // not: on landing cy is 49.25 and the edge is at 56. At the top cy is 9.
        const double cy = ground - ry - height * 38;
        out.push_back(Draw(48, 64, [=](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xB8, 0xB8, 0xC0));
            // The shadow shrinks as the ball rises, from a radius of 12 on the ground to 7 at the
            // top.
            const double shadow = 12 - 5 * height;
            p.drawEllipse(QPointF(24, ground + 2), shadow, 2.5);
            p.setPen(QPen(QColor(0x70, 0x10, 0x10), 2));
            p.setBrush(QColor(0xE0, 0x30, 0x28));
            p.drawEllipse(QPointF(24, cy), rx, ry);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF8, 0xA0, 0x98));
            p.drawEllipse(QPointF(24 - rx * 0.4, cy - ry * 0.4), 2.5, 2);
        }));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

bool MakeLibrary(const std::string& path, const std::vector<QImage>& pictures) {
    CResFile library;
    if (!library.CreateResFile(path.c_str(), TRUE)) return false;
    // The default layout sets the number of cells, limits how many pictures are taken, and is
    // itself written as the closing record, so all three agree.
    QyLibraryLayout layout;

    // A fresh sheet and the blank cells 1 to count + 1, as a new library starts.
    std::unique_ptr<CDibSurface> sheet = SurfaceFromDib(QyBitmapArt(IDB_EMPTY_SHEET));
    std::unique_ptr<CDibSurface> blank = SurfaceFromDib(QyBitmapArt(IDB_BLANK_CELL));
    if (!sheet || !blank) return false;
    if (!QyWriteImageRecord(&library, QY_LIBRARY_SHEET_ID, *sheet)) return false;
    // The result serves twice: zero means the write failed, and any other value is the record's
    // length, needed for the copies below.
    const LONG blankSize = QyWriteImageRecord(&library, QY_LIBRARY_SHEET_ID + 1, *blank);
    if (!blankSize) return false;
    // Cell 1's record is read back so that the other blanks can be written as copies of its bytes.
    // The block belongs to the library and goes back through FreeRecord.
    void* blankBytes = library.ReadRecord(RT_IMAGEBITS, QY_LIBRARY_SHEET_ID + 1);
    if (!blankBytes) return false;
    bool written = true;
    // The sheet has record QY_LIBRARY_SHEET_ID and cell n has that number plus n. Cell 1 exists
    // already, so with an imageCount of 3 this would write cells 2, 3 and 4, the last being the
    // extra one. The loop stops at the first write that fails.
    for (LONG n = 2; n <= layout.imageCount + 1 && written; ++n)
        written = library.WriteRecord(RT_IMAGEBITS, QY_LIBRARY_SHEET_ID + n, blankBytes, blankSize) == RESFILE_OK;
    // Released before written is tested, so that the failing exit gives the block back too.
    library.FreeRecord(blankBytes);
    if (!written) return false;

    // Each picture into the next cell: its record first, then the sheet.
    for (size_t i = 0; i < pictures.size() && static_cast<LONG>(i) < layout.imageCount; ++i) {
        std::unique_ptr<CDibSurface> image = SurfaceFromImage(pictures[i]);
        // Cells count from 1 because offset 0 is the sheet. The loop's second condition leaves out
        // pictures for which the sheet has no cell, without reporting an error.
        const int cell = static_cast<int>(i) + 1;
        if (!image || !QyWriteImageRecord(&library, QY_LIBRARY_SHEET_ID + cell, *image)) return false;
        QyDrawIntoCell(&library, sheet.get(), layout, cell, image.get());
    }

    // Mind the two conventions: this call and WriteRecord report success as RESFILE_OK, while
    // QyWriteImageRecord reports failure as zero.
    if (QyWriteLibraryLayout(&library, layout) != RESFILE_OK) return false;
    library.CloseResFile();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_starter_libraries FOLDER\n");
        return 2;
    }
    // Qt reads the variable when the application object is built, so it has to be set before that.
    // A value already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const std::string folder = argv[1];
    // The lists are filled here, after the application object exists, since the button labels need
    // its fonts. All pictures are drawn before the first library file is created.
    const struct {
        const char* name;
        std::vector<QImage> pictures;
    } libraries[] = {
        {"Pictures.qyl", Pictures()},
        {"Button.qyl", Buttons()},
        {"Animation.qyl", BouncingBall()},
    };
    for (const auto& library : libraries) {
        const std::string path = folder + "/" + library.name;
        if (!MakeLibrary(path, library.pictures)) {
            std::fprintf(stderr, "make_starter_libraries: cannot write %s\n", path.c_str());
            // A partly written library is removed and the run ends with 1. Libraries finished
            // earlier in the loop stay in the folder.
            std::remove(path.c_str());
            return 1;
        }
    }
    return 0;
}
