/*
 * Checks placeholder filling, string splitting and message boxes that a callback answers in place
 * of a user. Added strings, the program name, the responder and the log of shown boxes outlive the
 * call that sets them, so a test adds its strings before looking them up, and the message box
 * tests reset the responders at both ends.
 */
#include <gtest/gtest.h>

#include "platform/framework.h"

TEST(FormatStrings, PlaceholdersAreOneDigit) {
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"Initialization Error:\n1-511%10", "Initialization Error:\n1-511-10"},
        {"%2 then %1", "B then -1"},
        {"%3 stays", "%3 stays"},
        {"100%", "100%"},
        {"%%1", "%-1"},
        {"", ""},
    };
    // A placeholder is a percent sign and one digit, counted from 1, so %10 is %1 followed by a
    // plain 0 and gives "-10". With two strings handed over, %3 has no match and stays as text. In
    // "%%1" the first percent sign is plain text and the second starts the placeholder.
    for (const Case& c : cases) {
        CString out;
        LPCSTR strings[] = {"-1", "B"};
        AfxFormatStrings(out, c.format, strings, 2);
        EXPECT_EQ(out, c.expected) << c.format;
    }
}

TEST(FormatStrings, FrameworkPromptsByIdAndProgramStringsFirst) {
    CString out;
    AfxFormatString2(out, AFX_IDP_PARSE_INT_RANGE, "1", "30");
    EXPECT_EQ(out, "Please enter an integer between 1 and 30.");
    QyAddString(QyProgramModule(), 40001, "Please place %1 in the same directory as the application.");
    AfxFormatString1(out, 40001, "About.mov");
    EXPECT_EQ(out, "Please place About.mov in the same directory as the application.");
}

TEST(ExtractSubString, DocumentStringPieces) {
    const char* doc = "\nqly\nqly\nQuillory Files (*.qly)\n.qly\nQuillory.Document\nQuillory Document";
    const char* expected[] = {"", "qly", "qly", "Quillory Files (*.qly)", ".qly", "Quillory.Document",
                              "Quillory Document"};
    CString piece;
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(AfxExtractSubString(piece, doc, i));
        EXPECT_EQ(piece, expected[i]);
    }
    // The leading newline makes piece 0 empty yet present, so the seven pieces are 0 to 6. Index 7
    // fails and also clears the piece left by the previous call.
    EXPECT_FALSE(AfxExtractSubString(piece, doc, 7));
    EXPECT_EQ(piece, "");
}

TEST(MessageBoxes, ResponderAnswersAndLogRecords) {
    QyResetResponders();
    QySetAppName("Quillory");
    QyAddString(QyProgramModule(), 40002, "Cannot continue without at least one Quillory Library ( *.qyl )");
    QySetMessageBoxResponder([](const QyShownUI& box) { return box.flags == MB_YESNOCANCEL ? IDNO : IDOK; });
    EXPECT_EQ(AfxMessageBox("Do you want to save x before closing?", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(AfxMessageBox(40002), IDOK);
    ASSERT_EQ(QyShownLog().size(), 2u);
    EXPECT_EQ(QyShownLog()[0].text, "Do you want to save x before closing?");
    EXPECT_EQ(QyShownLog()[0].caption, "Quillory");
    EXPECT_EQ(QyShownLog()[1].text, "Cannot continue without at least one Quillory Library ( *.qyl )");
    EXPECT_EQ(QyShownLog()[1].stringId, 40002u);
    EXPECT_EQ(QyShownLog()[1].id, 40002u);
    QyResetResponders();
}

TEST(MessageBoxes, AnswersOutsideTheBoxAndNoResponderGiveTheDefault) {
    QyResetResponders();
    EXPECT_EQ(AfxMessageBox("x", MB_YESNO | MB_DEFBUTTON2), IDNO);  // offscreen: nobody to ask
    QySetMessageBoxResponder([](const QyShownUI&) { return IDCANCEL; });
    EXPECT_EQ(AfxMessageBox("x", MB_YESNO), IDYES);  // a Yes/No box has no Cancel
    EXPECT_EQ(AfxMessageBox("x", MB_YESNOCANCEL), IDCANCEL);
    QyResetResponders();
}
