// Drawing helpers for the program's art: exact pixels on a QImage, with an origin so that one picture
// can be drawn into a cell of a strip. Corners are inclusive.
#pragma once

#include <QImage>
#include <QPoint>
#include <initializer_list>
#include <vector>

#include "platform/base/types.h"

namespace qy::art {

// The sixteen colours of the classic palette; toolbar art keeps to them.
constexpr QRgb kBlack = 0xFF000000, kMaroon = 0xFF800000, kGreen = 0xFF008000, kOlive = 0xFF808000,
               kNavy = 0xFF000080, kPurple = 0xFF800080, kTeal = 0xFF008080, kSilver = 0xFFC0C0C0,
               kGrey = 0xFF808080, kRed = 0xFFFF0000, kLime = 0xFF00FF00, kYellow = 0xFFFFFF00,
               kBlue = 0xFF0000FF, kFuchsia = 0xFFFF00FF, kAqua = 0xFF00FFFF, kWhite = 0xFFFFFFFF;
constexpr QRgb kClear = 0x00000000;

class Canvas {
public:
    explicit Canvas(QImage& image, int originX = 0, int originY = 0);

    void Dot(int x, int y, QRgb c);
    void Line(int x0, int y0, int x1, int y1, QRgb c);
    void Frame(int l, int t, int r, int b, QRgb c);
    void Fill(int l, int t, int r, int b, QRgb c);
    void Box(int l, int t, int r, int b, QRgb outline, QRgb fill);
    void Ellipse(int l, int t, int r, int b, QRgb outline, QRgb fill);
    // A closed outline; fill 0 leaves the inside.
    void Polygon(std::initializer_list<QPoint> points, QRgb outline, QRgb fill);
    // Rows of characters: '.' leaves the pixel, any other character takes its colour from Color().
    void Map(int x, int y, std::initializer_list<const char*> rows);
    // Capital letters, digits and a few signs in a 3 x 5 font, one column between letters.
    void Text(int x, int y, const char* text, QRgb c, int scale = 1);
    static int TextWidth(const char* text, int scale = 1);

    QImage& Image() { return m_image; }

private:
    static QRgb Color(char code);
    QImage& m_image;
    int m_x, m_y;
};

// Packs an image as a DIB of 4 (the classic palette), 8 (its own colours, at most 256) or 24 bits.
std::vector<BYTE> PackDib(const QImage& image, int bitCount);

}  // namespace qy::art
