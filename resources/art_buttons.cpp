// The toolbars' button images, 16 x 15 each, in the classic sixteen colours on the button face.
#include "resources/art_internal.h"

#include <cmath>

#include "resources/resource_ids.h"

namespace qy::art {

namespace {

// A magnifying glass whose lens holds a sign.
void Magnifier(Canvas& c, const char* sign) {
    // The order of calls is the stacking: lens, then handle, then glint and sign on the white
    // glass. The handle is three neighbouring diagonals, which makes it thicker than the outline.
    c.Ellipse(1, 1, 10, 10, kBlack, kWhite);
    c.Line(9, 9, 13, 13, kBlack);
    c.Line(10, 9, 14, 13, kBlack);
    c.Line(9, 10, 13, 14, kBlack);
    // The glint takes columns 2 and 3 only. The sign's 3 x 5 glyph covers columns 4 to 6, so the
    // two do not touch.
    c.Map(2, 2, {"..." , "CC.", "C.."});
    c.Text(4, 3, sign, kNavy);
}

// Two or three overlapping squares; the blue one is drawn at the given layer.
void Layers(Canvas& c, int squares, int blueLayer) {
    // Later squares cover earlier ones, so layer 0 is at the back and layer squares - 1 in front.
    // Three squares step by 3 and end at 1 + 6 + 7 = 14; two step by 5 and end at 13. Both stay
    // inside the 15 rows of a button.
    for (int i = 0; i < squares; ++i) {
        const int at = i * (squares == 3 ? 3 : 5);
        c.Box(1 + at, 1 + at, 8 + at, 8 + at, kBlack, i == blueLayer ? kBlue : kWhite);
    }
}

// A 5 x 5 arrow with its top left at (x, y): the rows are 1, 3 and 5 pixels wide for the head,
// then two rows of 3 for the shaft.
void ArrowUp(Canvas& c, int x, int y, QRgb color) {
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            if ((row == 0 && col == 2) || (row == 1 && col >= 1 && col <= 3) || row == 2 || (row >= 3 && col >= 1 && col <= 3))
                c.Dot(x + col, y + row, color);
}

// The rows of ArrowUp in reverse order: shaft on rows 0 and 1, widest row 2, tip on row 4.
void ArrowDown(Canvas& c, int x, int y, QRgb color) {
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            if ((row == 4 && col == 2) || (row == 3 && col >= 1 && col <= 3) || row == 2 || (row <= 1 && col >= 1 && col <= 3))
                c.Dot(x + col, y + row, color);
}

// Three quarters of a ring with an arrowhead at the top; clockwise points right, the other way left.
void Rotation(Canvas& c, bool clockwise) {
    // Mirrors a column within the 16 pixel cell, so 8 becomes 7 and 11 becomes 4. Both directions
    // share the geometry below, and every column must pass through here.
    const auto x = [clockwise](int v) { return clockwise ? v : 15 - v; };
    for (int py = 0; py < 15; ++py)
        for (int px = 0; px < 16; ++px) {
            // The centre lies between pixels, so dx and dy are never zero and each pixel belongs
            // to exactly one quarter.
            const double dx = px - 7.5, dy = py - 7.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            // Keeps a band a little over two pixels wide. Just left of the centre line it covers
            // rows 2 and 3, where the arrowhead joins it.
            if (r < 4.0 || r > 6.3) continue;
            if (dx > 0 && dy < 0) continue;  // the open quarter, top right
            c.Dot(x(px), py, kNavy);
        }
    // The head is four columns that shrink to a point: column 8 spans rows -1 to 5 and column 11
    // only row 2. Row -1 lies above the cell, and Dot drops it when the canvas origin is on the
    // image's top row.
    for (int i = 0; i < 4; ++i) c.Line(x(8 + i), 2 - (3 - i), x(8 + i), 2 + (3 - i), kNavy);
}

}  // namespace

// Draws over what the cell already holds and does not clear it first, so untouched pixels keep the
// strip's background. Within a case, later calls cover earlier ones; reordering them changes the
// picture.
void DrawToolButton(UINT command, Canvas& c) {
    switch (command) {
    // Command toolbar
    case ID_FILE_NEW:
        c.Polygon({{2, 0}, {9, 0}, {13, 4}, {13, 14}, {2, 14}}, kBlack, kWhite);
        // These two lines fold down the corner that the polygon cuts off between (9, 0) and (13,
        // 4).
        c.Line(9, 0, 9, 4, kBlack);
        c.Line(9, 4, 13, 4, kBlack);
        break;
    case ID_FILE_OPEN:
        c.Polygon({{0, 3}, {4, 3}, {5, 4}, {11, 4}, {11, 13}, {0, 13}}, kBlack, kYellow);
        // The olive front overlaps the yellow back and must follow it.
        c.Polygon({{3, 7}, {15, 7}, {12, 13}, {0, 13}}, kBlack, kOlive);
        break;
    case ID_FILE_SAVE:
        c.Box(1, 1, 14, 14, kBlack, kNavy);
        c.Box(4, 1, 11, 6, kBlack, kWhite);
        c.Line(5, 3, 10, 3, kGrey);
        c.Box(4, 9, 11, 14, kBlack, kSilver);
        c.Fill(5, 10, 6, 13, kNavy);
        break;
    case ID_EDIT_CUT:
        // Each blade is a black line with a grey one beside it. The rings come last, with fill 0
        // so that the background shows through them.
        c.Line(4, 0, 9, 8, kBlack);
        c.Line(5, 0, 10, 8, kGrey);
        c.Line(11, 0, 6, 8, kBlack);
        c.Line(10, 0, 5, 8, kGrey);
        c.Ellipse(1, 8, 6, 13, kNavy, 0);
        c.Ellipse(9, 8, 14, 13, kNavy, 0);
        break;
    case ID_EDIT_COPY:
        c.Box(1, 1, 8, 10, kBlack, kWhite);
        c.Line(3, 3, 6, 3, kGrey);
        c.Line(3, 5, 6, 5, kGrey);
        // The front sheet hides the lower right part of the back one, so it is drawn second, and
        // its lines of text after it.
        c.Box(6, 4, 14, 14, kBlack, kWhite);
        for (int y = 6; y <= 12; y += 2) c.Line(8, y, 12, y, kNavy);
        break;
    case ID_EDIT_PASTE:
        c.Box(1, 2, 11, 14, kBlack, kOlive);
        c.Box(4, 0, 8, 3, kBlack, kSilver);
        c.Box(6, 6, 14, 14, kBlack, kWhite);
        for (int y = 8; y <= 12; y += 2) c.Line(8, y, 12, y, kNavy);
        break;
    case ID_EDIT_UNDO:
        c.Polygon({{0, 5}, {5, 0}, {5, 10}}, kNavy, kNavy);
        // The shaft runs on rows 4 to 6, centred on the arrowhead's tip at row 5. The map
        // continues it from column 10 and bends it down to row 13.
        c.Fill(5, 4, 10, 6, kNavy);
        c.Map(10, 4, {"BB...", "BBB..", "BBBB.", ".BBBB", "..BBB", "..BBB", "..BBB", ".BBB.", "BBB..", "BB..."});
        break;
    case ID_FILE_PRINT:
        c.Box(4, 0, 11, 5, kBlack, kWhite);
        c.Polygon({{1, 6}, {14, 6}, {14, 11}, {1, 11}}, kBlack, kSilver);
        c.Line(2, 7, 13, 7, kWhite);
        c.Dot(12, 9, kLime);
        // The printed sheet comes out over the printer's lower edge, so it is drawn after the
        // body.
        c.Box(4, 10, 11, 14, kBlack, kWhite);
        c.Line(5, 12, 10, 12, kGrey);
        break;
    case ID_APP_ABOUT:
        c.Ellipse(1, 0, 14, 13, kNavy, kBlue);
        c.Map(5, 2, {".WWWW.", "WW..WW", "....WW", "...WW.", "..WW..", "..WW..", "......", "..WW..", "..WW.."});
        break;

    // Main toolbar
    case ID_TOOL_SELECT:
        c.Map(4, 0, {"K.......", "KK......", "KWK.....", "KWWK....", "KWWWK...", "KWWWWK..", "KWWWWWK.",
                     "KWWWWWWK", "KWWWKKKK", "KWKWK...", "KK.KWK..", "K...KWK.", "....KWK.", ".....KWK",
                     ".....KK."});
        break;
    case ID_TOOL_CROP:
        // Four bars, two pixels thick, form two overlapping corners. Their ends run past the
        // crossings on purpose of the shape: the square inside is columns 5 to 10, rows 5 to 9.
        c.Fill(3, 0, 4, 11, kBlack);
        c.Fill(3, 10, 15, 11, kBlack);
        c.Fill(0, 3, 12, 4, kBlack);
        c.Fill(11, 3, 12, 14, kBlack);
        break;
    case ID_TOOL_RECTANGLE:
        c.Box(1, 2, 14, 12, kBlack, kWhite);
        break;
    case ID_TOOL_ROUNDED_RECTANGLE:
        // Three overlapping fills widen in steps, so no white lands outside the rounded corners.
        // The straight edges and the four corner maps then close the outline.
        c.Fill(4, 2, 11, 12, kWhite);
        c.Fill(1, 5, 14, 9, kWhite);
        c.Fill(2, 3, 13, 11, kWhite);
        c.Line(4, 2, 11, 2, kBlack);
        c.Line(4, 12, 11, 12, kBlack);
        c.Line(1, 5, 1, 9, kBlack);
        c.Line(14, 5, 14, 9, kBlack);
        c.Map(1, 2, {"..KK", ".K..", "K..."});
        c.Map(11, 2, {"KK..", "..K.", "...K"});
        c.Map(1, 10, {"K...", ".K..", "..KK"});
        c.Map(11, 10, {"...K", "..K.", "KK.."});
        break;
    case ID_TOOL_CIRCLE:
        c.Ellipse(1, 1, 14, 14, kBlack, kWhite);
        break;
    case ID_TOOL_LINE:
        c.Line(1, 13, 14, 1, kBlack);
        // A second line, shifted by one pixel at its ends, thickens the first.
        c.Line(2, 13, 14, 2, kBlack);
        break;
    case ID_TOOL_POLYGON:
        c.Polygon({{1, 6}, {7, 1}, {14, 4}, {12, 13}, {3, 12}}, kBlack, kWhite);
        break;
    case ID_TOOL_FREEHAND_POLYGON:
        c.Map(0, 1, {"...KKK.....KK...", "..KWWWK...KWWK..", ".KWWWWWKKKWWWWK.", ".KWWWWWWWWWWWWK.",
                     "KWWWWWWWWWWWWK..", "KWWWWWWWWWWWK...", ".KWWWWWWWWWWWK..", "..KWWWWWWWWWWWK.",
                     "..KWWWWWWWWWWWWK", ".KWWWWWWKKWWWWK.", ".KWWWWWK..KWWK..", "..KWWK.....KK...",
                     "...KK..........."});
        break;
    case ID_TOOL_POLYGON_RESHAPE:
        c.Polygon({{2, 7}, {8, 2}, {13, 6}, {11, 12}, {4, 12}}, kGrey, 0);
        // A 3 x 3 handle on each corner. The points repeat those of the polygon above, so the two
        // lists must change together.
        for (QPoint p : {QPoint(2, 7), QPoint(8, 2), QPoint(13, 6), QPoint(11, 12), QPoint(4, 12)})
            c.Fill(p.x() - 1, p.y() - 1, p.x() + 1, p.y() + 1, kBlack);
        break;
    case ID_TOOL_TEXT:
        c.Map(2, 1, {"....KKKK....", "....KKKK....", "...KKKKKK...", "...KK..KK...", "...KK..KK...",
                     "..KK....KK..", "..KK....KK..", "..KKKKKKKK..", ".KKKKKKKKKK.", ".KK......KK.",
                     ".KK......KK.", "KKK......KKK", "KKKK....KKKK"});
        break;
    case ID_WINDOWS_RUN:
        c.Polygon({{4, 1}, {12, 7}, {4, 13}}, kBlack, kLime);
        break;

    // Object toolbar
    case ID_OBJECTS_BRING_TO_FRONT: Layers(c, 3, 2); break;
    case ID_OBJECTS_SEND_TO_BACK:
        // The same three squares as for bringing to front, but drawn from the lower right up,
        // which leaves the blue one at the back.
        c.Box(7, 7, 14, 14, kBlack, kBlue);
        c.Box(4, 4, 11, 11, kBlack, kWhite);
        c.Box(1, 1, 8, 8, kBlack, kWhite);
        break;
    case ID_OBJECTS_MOVE_FORWARD:
        c.Box(1, 6, 8, 13, kBlack, kWhite);
        c.Box(4, 3, 11, 10, kBlack, kBlue);
        // The arrow's shaft is narrower than its head and starts at column 12, so it clears the
        // blue square's corner at (11, 3).
        ArrowUp(c, 11, 0, kGreen);
        break;
    case ID_OBJECTS_MOVE_BACKWARD:
        c.Box(4, 3, 11, 10, kBlack, kBlue);
        c.Box(1, 6, 8, 13, kBlack, kWhite);
        ArrowDown(c, 11, 10, kMaroon);
        break;
    case ID_OBJECTS_GROUP:
        c.Frame(0, 0, 15, 14, kGrey);
        c.Box(2, 2, 7, 7, kBlack, kBlue);
        c.Ellipse(7, 6, 13, 12, kBlack, kRed);
        // Handles of 2 x 2 pixels; starting at 14 and 13 they end exactly on the frame's corners
        // at 15 and 14.
        for (QPoint p : {QPoint(0, 0), QPoint(14, 0), QPoint(0, 13), QPoint(14, 13)}) c.Fill(p.x(), p.y(), p.x() + 1, p.y() + 1, kBlack);
        break;
    case ID_OBJECTS_UNGROUP:
        c.Box(1, 1, 6, 6, kBlack, kBlue);
        c.Ellipse(8, 7, 14, 13, kBlack, kRed);
        // Each object gets its own four corner marks, one pixel outside its bounds: the square
        // spans 1 to 6, its marks sit at 0 and 7.
        for (QPoint p : {QPoint(0, 0), QPoint(7, 0), QPoint(0, 7), QPoint(7, 7)}) c.Dot(p.x(), p.y(), kBlack);
        for (QPoint p : {QPoint(7, 6), QPoint(15, 6), QPoint(7, 14), QPoint(15, 14)}) c.Dot(p.x(), p.y(), kBlack);
        break;
    case ID_FLIP_HORIZONTALLY:
        c.Polygon({{6, 2}, {6, 12}, {0, 12}}, kBlack, kBlue);
        // The mirror image under x to 15 - x: columns 6 and 0 become 9 and 15.
        c.Polygon({{9, 2}, {9, 12}, {15, 12}}, kBlack, kWhite);
        for (int y = 0; y <= 14; y += 2) c.Dot(7, y, kGrey), c.Dot(8, y + 1, kGrey);
        break;
    case ID_FLIP_VERTICALLY:
        c.Polygon({{2, 6}, {13, 6}, {13, 0}}, kBlack, kBlue);
        // Mirrored about row 7 under y to 14 - y, so rows 6 and 0 become 8 and 14.
        c.Polygon({{2, 8}, {13, 8}, {13, 14}}, kBlack, kWhite);
        for (int x = 0; x <= 15; x += 2) c.Dot(x, 7, kGrey);
        break;
    case ID_ROTATE_CW: Rotation(c, true); break;
    case ID_ROTATE_CCW: Rotation(c, false); break;
    case ID_OBJECTS_ZOOM_IN: Magnifier(c, "+"); break;
    case ID_OBJECTS_ZOOM_OUT: Magnifier(c, "-"); break;
    case ID_OBJECTS_ORIGINAL_SIZE:
        c.Box(0, 2, 15, 12, kBlack, kWhite);
        // The text is 11 pixels wide, so it covers columns 3 to 13 inside the box.
        c.Text(3, 5, "1:1", kNavy);
        break;

    // The library toolbar's placeholder: the frame draws one picture per library over it.
    case ID_LIBRARY_FIRST: {
        QImage icon = QyIconArt(IDI_LIBRARY, 16);
        // Copies 16 rows, one more than the other buttons have. Transparent pixels are skipped
        // because Dot replaces a pixel instead of blending, and would wipe out the background.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(icon.pixel(x, y))) c.Dot(x, y, icon.pixel(x, y));
        break;
    }
    default: break;
    }
}

}  // namespace qy::art
