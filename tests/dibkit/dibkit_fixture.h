// Bitmaps for the library's tests: files in a temporary folder, resources in a module of their own,
// and a 32-bit canvas to draw on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/framework.h"
#include "tests/images/bmp_fixtures.h"

namespace dibkit_test {

using fixtures::Bytes;

// A 32-bit DIB section in a memory DC, filled with one colour.
struct Canvas {
    CDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas(int width, int height, COLORREF fill) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc.CreateCompatibleDC(nullptr);
        old = ::SelectObject(dc.m_hDC, bitmap);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc.m_hDC, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        ::SelectObject(dc.m_hDC, old);
        dc.DeleteDC();
        DeleteObject(bitmap);
    }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
};

class DibkitTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qy_dibkit_XXXXXX";
        m_dir = mkdtemp(pattern);
        m_module = QyRegisterModule("Dibkit tests");
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    void AddBitmap(UINT id, const Bytes& packed) { QyAddBitmap(m_module, id, Bytes(packed)); }

    std::string m_dir;
    HINSTANCE m_module = nullptr;
};

// An 8-bit picture w x h of the given rows (top row first), with its colours (0x00RRGGBB).
inline Bytes EightBitRows(int width, const std::vector<std::vector<BYTE>>& topDown) {
    const uint32_t stride = fixtures::RowBytes(width, 8);
    Bytes out(stride * topDown.size(), 0);
    for (size_t y = 0; y < topDown.size(); ++y)
        std::memcpy(out.data() + stride * (topDown.size() - 1 - y), topDown[y].data(), topDown[y].size());
    return out;
}

inline fixtures::BmpFile EightBitFile(int width, const std::vector<std::vector<BYTE>>& topDown,
                                      std::vector<DWORD> colors) {
    fixtures::BmpFile f;
    f.width = width;
    f.height = static_cast<int>(topDown.size());
    f.bits = 8;
    f.clrUsed = static_cast<DWORD>(colors.size());
    f.colors = std::move(colors);
    f.pixels = EightBitRows(width, topDown);
    return f;
}

}  // namespace dibkit_test
