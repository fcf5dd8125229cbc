/*
 * Draws shapes, character maps and small text into a QImage pixel by pixel, and packs a finished
 * image into the bytes of a Windows bitmap. Nearly all drawing ends in Dot, which adds the canvas
 * origin and clips to the image; only the inside of a polygon goes through QPainter. Shapes are
 * filled first and outlined second, so that the outline stays whole. PackDib works apart from the
 * canvas and needs only the image and a bit depth.
 */
#include "resources/art_canvas.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace qy::art {

namespace {

// 3 x 5 glyphs, one string of 15 cells per character, rows top first.
const std::map<char, const char*>& Font() {
    // The five row strings join into one of 15 characters. Text reads all 15 cells without
    // checking the length, so a new glyph must have exactly that many.
    static const std::map<char, const char*> font = {
        {'A', ".#." "#.#" "###" "#.#" "#.#"},
        {'B', "##." "#.#" "##." "#.#" "##."},
        {'C', ".##" "#.." "#.." "#.." ".##"},
        {'D', "##." "#.#" "#.#" "#.#" "##."},
        {'E', "###" "#.." "##." "#.." "###"},
        {'F', "###" "#.." "##." "#.." "#.."},
        {'G', ".##" "#.." "#.#" "#.#" ".##"},
        {'H', "#.#" "#.#" "###" "#.#" "#.#"},
        {'I', "###" ".#." ".#." ".#." "###"},
        {'K', "#.#" "#.#" "##." "#.#" "#.#"},
        {'L', "#.." "#.." "#.." "#.." "###"},
        {'M', "#.#" "###" "###" "#.#" "#.#"},
        {'N', "##." "#.#" "#.#" "#.#" "#.#"},
        {'O', ".#." "#.#" "#.#" "#.#" ".#."},
        {'P', "##." "#.#" "##." "#.." "#.."},
        {'Q', ".#." "#.#" "#.#" "##." ".##"},
        {'R', "##." "#.#" "##." "#.#" "#.#"},
        {'S', ".##" "#.." ".#." "..#" "##."},
        {'T', "###" ".#." ".#." ".#." ".#."},
        {'U', "#.#" "#.#" "#.#" "#.#" "###"},
        {'Y', "#.#" "#.#" ".#." ".#." ".#."},
        {'1', ".#." "##." ".#." ".#." "###"},
        {':', "..." ".#." "..." ".#." "..."},
        {'?', "##." "..#" ".#." "..." ".#."},
        {'+', "..." ".#." "###" ".#." "..."},
        {'-', "..." "..." "###" "..." "..."},
        {' ', "..." "..." "..." "..." "..."},
    };
    return font;
}

}  // namespace

// Keeps a reference to the image, so the image must outlive the canvas.
Canvas::Canvas(QImage& image, int originX, int originY) : m_image(image), m_x(originX), m_y(originY) {}

// Clips to the whole image, not to a cell: with origin 16, column 16 of a picture lands in the
// next cell at 32. The colour replaces the pixel, alpha included.
void Canvas::Dot(int x, int y, QRgb c) {
    x += m_x;
    y += m_y;
    if (x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height()) m_image.setPixel(x, y, c);
}

void Canvas::Line(int x0, int y0, int x1, int y1, QRgb c) {
    // Bresenham's algorithm in integers, with both ends drawn. dy is kept negative so that one
    // error term serves both axes. From (0,0) to (4,2) it visits (0,0), (1,1), (2,1), (3,2),
    // (4,2). Equal ends give a single dot.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Dot(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::Frame(int l, int t, int r, int b, QRgb c) {
    Line(l, t, r, t, c);
    Line(l, b, r, b, c);
    Line(l, t, l, b, c);
    Line(r, t, r, b, c);
}

// Draws nothing when r < l or b < t.
void Canvas::Fill(int l, int t, int r, int b, QRgb c) {
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) Dot(x, y, c);
}

// The frame must follow the fill, which covers the edges too. Here a fill of 0 writes transparent
// pixels; only Ellipse and Polygon take it to mean that the inside is left alone.
void Canvas::Box(int l, int t, int r, int b, QRgb outline, QRgb fill) {
    Fill(l, t, r, b, fill);
    Frame(l, t, r, b, outline);
}

void Canvas::Ellipse(int l, int t, int r, int b, QRgb outline, QRgb fill) {
    // Each row's span from the ellipse equation, so the outline closes without gaps at any size.
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    // The extra half pixel reaches from the centres of the border pixels to their outer edges, and
    // keeps ay above zero for a single row.
    const double ax = (r - l) / 2.0 + 0.5, ay = (b - t) / 2.0 + 0.5;
    std::vector<std::pair<int, int>> spans;
    for (int y = t; y <= b; ++y) {
        const double v = (y - cy) / ay;
        const double w = ax * std::sqrt(std::max(0.0, 1.0 - v * v));
        // The quarter pixel pulls both ends inwards. For columns 7 to 13 the middle row would end
        // at 13.5 and round to 14, outside the bounds; 13.25 rounds to 13.
        spans.emplace_back(static_cast<int>(std::lround(cx - w + 0.25)), static_cast<int>(std::lround(cx + w - 0.25)));
    }
    for (size_t i = 0; i < spans.size(); ++i) {
        const int y = t + static_cast<int>(i);
        const auto [x0, x1] = spans[i];
        if (fill) Fill(x0, y, x1, y, fill);
        // The outline covers this row's ends and reaches to the neighbouring rows' ends.
        const auto reach = [&](int j) { return j < 0 || j >= static_cast<int>(spans.size()) ? spans[i] : spans[static_cast<size_t>(j)]; };
        const auto up = reach(static_cast<int>(i) - 1), down = reach(static_cast<int>(i) + 1);
        const int leftEnd = std::max(x0, std::min(up.first, down.first) - 1);
        const int rightEnd = std::min(x1, std::max(up.second, down.second) + 1);
        // The top and bottom rows are outline over their whole span, since no further row closes
        // the shape there.
        if (i == 0 || i + 1 == spans.size()) {
            Fill(x0, y, x1, y, outline);
        } else {
            Fill(x0, y, std::max(x0, leftEnd), y, outline);
            Fill(std::min(x1, rightEnd), y, x1, y, outline);
        }
    }
}

void Canvas::Polygon(std::initializer_list<QPoint> points, QRgb outline, QRgb fill) {
    if (fill) {
        QPolygon poly;
        // QPainter knows nothing of the canvas origin, so it is added here. Line below takes the
        // plain points because Dot adds it. The painter ends with this block, before pixels are
        // set directly again.
        for (const QPoint& p : points) poly << QPoint(p.x() + m_x, p.y() + m_y);
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(fill));
        painter.drawPolygon(poly);
    }
    // Starting from the last point makes the first line the closing one. The list needs at least
    // one point.
    const QPoint* prev = points.end() - 1;
    for (const QPoint& p : points) {
        Line(prev->x(), prev->y(), p.x(), p.y(), outline);
        prev = &p;
    }
}

// The letters are not all initials: B is blue, so black is K; G is grey, so green is N; navy is V
// and aqua C. Lower case letters count as unknown and give kClear.
QRgb Canvas::Color(char code) {
    switch (code) {
    case 'K': return kBlack;
    case 'M': return kMaroon;
    case 'N': return kGreen;
    case 'O': return kOlive;
    case 'V': return kNavy;
    case 'P': return kPurple;
    case 'T': return kTeal;
    case 'S': return kSilver;
    case 'G': return kGrey;
    case 'R': return kRed;
    case 'L': return kLime;
    case 'Y': return kYellow;
    case 'B': return kBlue;
    case 'F': return kFuchsia;
    case 'C': return kAqua;
    case 'W': return kWhite;
    default: return kClear;
    }
}

void Canvas::Map(int x, int y, std::initializer_list<const char*> rows) {
    int row = 0;
    for (const char* line : rows) {
        // Rows may differ in length. Black is drawn as well, because its alpha byte makes the
        // value nonzero.
        for (int col = 0; line[col]; ++col)
            if (const QRgb color = Color(line[col])) Dot(x + col, y + row, color);
        ++row;
    }
}

void Canvas::Text(int x, int y, const char* text, QRgb c, int scale) {
    for (; *text; ++text) {
        auto it = Font().find(*text);
        // Each set cell becomes a square of scale pixels: cell 7 is column 1, row 2, and at scale
        // 2 covers x + 2 to x + 3 and y + 4 to y + 5.
        if (it != Font().end())
            for (int cell = 0; cell < 15; ++cell)
                if (it->second[cell] == '#')
                    Fill(x + (cell % 3) * scale, y + (cell / 3) * scale, x + (cell % 3 + 1) * scale - 1,
                         y + (cell / 3 + 1) * scale - 1, c);
        // An unknown character draws nothing but still takes its place.
        x += 4 * scale;
    }
}

int Canvas::TextWidth(const char* text, int scale) {
    const int n = static_cast<int>(std::strlen(text));
    // The last letter has no gap after it, so "1:1" is 4 * 3 - 1 = 11 wide. Empty text is 0, not a
    // negative width.
    return n ? (4 * n - 1) * scale : 0;
}

std::vector<BYTE> PackDib(const QImage& source, int bitCount) {
    // Alpha is dropped here; the packed pixels carry colour only.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::vector<QRgb> palette;
    if (bitCount == 4) {
        // The order is the pixel value: black is 0, silver 7, white 15.
        palette = {kBlack, kMaroon, kGreen, kOlive, kNavy,  kPurple,  kTeal, kSilver,
                   kGrey,  kRed,    kLime,  kYellow, kBlue, kFuchsia, kAqua, kWhite};
    } else if (bitCount == 8) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = image.pixel(x, y) | 0xFF000000;
                // Colours are numbered in the order they first appear. Once 256 are taken, further
                // ones are left out and indexOf gives them the nearest entry.
                if (std::find(palette.begin(), palette.end(), c) == palette.end() && palette.size() < 256)
                    palette.push_back(c);
            }
    }
    const auto indexOf = [&](QRgb c) {
        c |= 0xFF000000;
        int best = 0, bestDistance = INT32_MAX;
        for (size_t i = 0; i < palette.size(); ++i) {
            const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]), db = qBlue(c) - qBlue(palette[i]);
            const int d = dr * dr + dg * dg + db * db;
            // An exact match has distance 0. On a tie the lower index stays, because the
            // comparison is strict.
            if (d < bestDistance) best = static_cast<int>(i), bestDistance = d;
        }
        return best;
    };

    // DIB rows are padded to four bytes: 5 pixels of 24 bits are 15 bytes and take 16.
    const size_t rowBytes = (static_cast<size_t>(w) * bitCount + 31) / 32 * 4;
    // The zeroes are needed: they stand for the padding and the fourth byte of each colour entry,
    // and the 4 bit rows are built with |= on top of them.
    std::vector<BYTE> out(40 + palette.size() * 4 + rowBytes * h, 0);
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = w;
    // A positive height declares the rows bottom-up, which the row order below must match.
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(rowBytes * h);
    header.biClrUsed = static_cast<DWORD>(palette.size());
    std::memcpy(out.data(), &header, 40);
    BYTE* table = out.data() + 40;
    for (size_t i = 0; i < palette.size(); ++i) {
        table[i * 4 + 0] = static_cast<BYTE>(qBlue(palette[i]));
        table[i * 4 + 1] = static_cast<BYTE>(qGreen(palette[i]));
        table[i * 4 + 2] = static_cast<BYTE>(qRed(palette[i]));
    }
    BYTE* bits = table + palette.size() * 4;
    for (int y = 0; y < h; ++y) {
        BYTE* row = bits + rowBytes * static_cast<size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            if (bitCount == 24) {
                row[x * 3 + 0] = static_cast<BYTE>(qBlue(c));
                row[x * 3 + 1] = static_cast<BYTE>(qGreen(c));
                row[x * 3 + 2] = static_cast<BYTE>(qRed(c));
            } else if (bitCount == 8) {
                row[x] = static_cast<BYTE>(indexOf(c));
            } else {
                // Two pixels share a byte, the left one in the high half: black then white gives
                // 0x0F.
                row[x / 2] |= static_cast<BYTE>(x % 2 ? indexOf(c) : indexOf(c) << 4);
            }
        }
    }
    return out;
}

}  // namespace qy::art
