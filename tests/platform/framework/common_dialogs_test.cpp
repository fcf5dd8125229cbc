/*
 * Runs the common dialogs without a screen: a responder function plays the user, sets the choice
 * and returns TRUE for OK or FALSE for Cancel. DoModal then checks that choice and may ask the
 * responder again, so several tests script more than one answer. Shown dialogs and message boxes
 * are recorded in a log, which the tests read to see what the user would have been told.
 * Responders and log are shared by the process, so the fixture resets them before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/framework.h"

namespace {

class CommonDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        QyResetResponders();
        char pattern[] = "/tmp/qy_cd_XXXXXX";
        m_dir = mkdtemp(pattern);
        std::ofstream(m_dir + "/a.qyl") << "a";
        std::ofstream(m_dir + "/b.qyl") << "b";
    }
    void TearDown() override {
        // Responders capture local variables of the test by reference, and those are gone by now,
        // so a responder left installed must not be called again.
        QyResetResponders();
        std::filesystem::remove_all(m_dir);
    }
    CString P(const char* name) const { return CString(m_dir + "/" + name); }
    // Picks only the message texts from the log, in the order shown, because the log also holds
    // the file dialogs.
    std::vector<CString> Boxes() const {
        std::vector<CString> out;
        for (const QyShownUI& s : QyShownLog())
            if (s.kind == QyShownUI::MessageBox) out.push_back(s.text);
        return out;
    }
    std::string m_dir;
};

}  // namespace

TEST_F(CommonDialogsTest, OpenDialogChecksTheFileAndRecordsFilterAndFlags) {
    // One entry per answer: the missing file is refused inside DoModal, which then asks again and
    // gets the existing one. A third question would find the script empty.
    std::vector<std::vector<CString>> script = {{P("missing.qyl")}, {P("a.qyl")}};
    QySetFileDialogResponder([&](CFileDialog& d) {
        // The second argument is the filter the user picked, counted from 1; it comes back in
        // nFilterIndex.
        d.QySetChosen(script.front(), 2);
        script.erase(script.begin());
        return TRUE;
    });
    CFileDialog dialog(TRUE, "qyl", nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       "Quillory Library (*.qyl)|*.qyl|All Files (*.*)|*.*||");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), P("a.qyl"));
    EXPECT_EQ(dialog.GetFileName(), "a.qyl");
    EXPECT_EQ(dialog.GetFileExt(), "qyl");
    EXPECT_EQ(dialog.GetFileTitle(), "a");
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2u);
    ASSERT_EQ(Boxes().size(), 1u);  // the missing file was refused first
    EXPECT_EQ(Boxes()[0], "missing.qyl\nFile not found.\nPlease verify the correct file name was given.");
    const QyShownUI& shown = QyShownLog().front();
    EXPECT_EQ(shown.kind, QyShownUI::FileDialog);
    EXPECT_EQ(shown.caption, "Quillory Library (*.qyl)|*.qyl|All Files (*.*)|*.*||");
    EXPECT_TRUE(shown.flags & OFN_FILEMUSTEXIST);
    // The filter reaches the caller's structure as NUL-separated pairs.
    EXPECT_STREQ(dialog.m_ofn.lpstrFilter, "Quillory Library (*.qyl)");
    // The description has 24 characters and a NUL, so its pattern starts at offset 25.
    EXPECT_STREQ(dialog.m_ofn.lpstrFilter + 25, "*.qyl");
}

TEST_F(CommonDialogsTest, SaveDialogAddsTheExtensionAndAsksBeforeReplacing) {
    int turn = 0;
    QySetFileDialogResponder([&](CFileDialog& d) {
        // The first answer "b" becomes "b.qyl", which exists, so the user is asked and says no.
        // The dialog then comes up again, and "c" becomes the free name "c.qyl", which needs no
        // question.
        d.QySetChosen({turn++ == 0 ? P("b") : P("c")});
        return TRUE;
    });
    QySetMessageBoxResponder([](const QyShownUI&) { return IDNO; });
    CFileDialog dialog(FALSE, "qyl", "Untitled.qyl", OFN_OVERWRITEPROMPT, "Quillory Library (*.qyl)|*.qyl||");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), P("c.qyl"));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], P("b.qyl") + " already exists.\nDo you want to replace it?");

    QySetFileDialogResponder([](CFileDialog&) { return FALSE; });
    CFileDialog cancelled(FALSE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

TEST_F(CommonDialogsTest, MultipleSelectionFillsFolderThenNames) {
    QySetFileDialogResponder([&](CFileDialog& d) {
        d.QySetChosen({P("a.qyl"), P("b.qyl")});
        return TRUE;
    });
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The buffer holds the folder, then each bare name, every part ended by a NUL and the whole
    // list by one more. Each step below skips a string and its terminator.
    const char* buffer = dialog.m_ofn.lpstrFile;
    EXPECT_EQ(CString(buffer), CString(m_dir));
    buffer += std::strlen(buffer) + 1;
    EXPECT_STREQ(buffer, "a.qyl");
    buffer += std::strlen(buffer) + 1;
    EXPECT_STREQ(buffer, "b.qyl");
    EXPECT_EQ(buffer[std::strlen(buffer) + 1], '\0');
    POSITION pos = dialog.GetStartPosition();
    EXPECT_EQ(dialog.GetNextPathName(pos), P("a.qyl"));
    EXPECT_EQ(dialog.GetNextPathName(pos), P("b.qyl"));
    // The position turns null after the last name, which is what ends a caller's loop.
    EXPECT_EQ(pos, nullptr);

    // A buffer too small for the names refuses them rather than cutting them.
    char small[8];
    CFileDialog tiny(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    tiny.m_ofn.lpstrFile = small;
    tiny.m_ofn.nMaxFile = sizeof small;
    // The responder from above still answers OK, so the cancel result comes from the 8-byte buffer
    // alone; the folder path by itself is longer than that.
    EXPECT_EQ(tiny.DoModal(), IDCANCEL);
}

TEST_F(CommonDialogsTest, FolderPicker) {
    QySetFileDialogResponder([&](CFileDialog& d) {
        EXPECT_TRUE(d.m_bQyPickFolder);
        // The title is checked by way of the answer: if it did not reach the dialog, the responder
        // would pick "nope" and the folder comparison below would fail.
        d.QySetChosen({d.m_ofn.lpstrTitle == CString("Choose Destination Directory") ? CString(m_dir) : P("nope")});
        return TRUE;
    });
    CString folder;
    EXPECT_TRUE(QyBrowseForFolder(folder, "Choose Destination Directory", nullptr));
    EXPECT_EQ(folder, CString(m_dir));
}

TEST_F(CommonDialogsTest, ColorAndFontInAndOut) {
    QySetColorDialogResponder([](CColorDialog& d) {
        // A COLORREF keeps red in its lowest byte, then green, then blue, so 0x0000FFFF is yellow.
        EXPECT_EQ(d.GetColor(), 0x0000FFFFu);
        d.SetCurrentColor(RGB(1, 2, 3));
        return TRUE;
    });
    CColorDialog color(0x0000FFFF, CC_FULLOPEN);
    ASSERT_EQ(color.DoModal(), IDOK);
    EXPECT_EQ(color.GetColor(), RGB(1, 2, 3));
    QySetColorDialogResponder([](CColorDialog& d) {
        // The responder changes the colour and then cancels, so the check below fails if the
        // change is kept.
        d.SetCurrentColor(0);
        return FALSE;
    });
    CColorDialog cancelled(RGB(9, 9, 9));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), RGB(9, 9, 9));  // Cancel leaves the colour as it was

    LOGFONT lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Arial");
    QySetFontDialogResponder([](CFontDialog& d) {
        EXPECT_STREQ(d.m_lf.lfFaceName, "Arial");
        // A negative height is the character height in pixels without the internal leading.
        d.m_lf.lfHeight = -16;
        d.m_lf.lfWeight = 700;
        d.m_cf.rgbColors = RGB(255, 0, 0);
        return TRUE;
    });
    CFontDialog font(&lf, CF_SCREENFONTS | CF_EFFECTS);
    ASSERT_EQ(font.DoModal(), IDOK);
    LOGFONT out{};
    font.GetCurrentFont(&out);
    EXPECT_EQ(out.lfHeight, -16);
    EXPECT_TRUE(font.IsBold());
    EXPECT_EQ(font.GetColor(), RGB(255, 0, 0));
    // GetSize counts in tenths of a point: 16 * 72 / 96 = 12 points, hence 120.
    EXPECT_EQ(font.GetSize(), 120);  // 16 pixels at 96 dots per inch are 12 points
    EXPECT_EQ(lf.lfHeight, -12);      // the caller's font is only read
    QySetFontDialogResponder([](CFontDialog& d) {
        d.m_lf.lfHeight = -40;
        return FALSE;
    });
    CFontDialog again(&lf);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    // The -40 set before cancelling is undone, and the dialog shows the caller's -12 again.
    EXPECT_EQ(again.m_lf.lfHeight, -12);
}
