// Tests of modal dialogs: each dialog that comes up is answered by the next turn of a script, and the
// texts of message boxes are recorded (each answered OK).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework.h"
#include "platform/framework/responder.h"
#include "resources/window_resources.h"

inline std::string Item(CDialog& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text.GetString();
}

inline std::vector<std::string> ListRows(CDialog& d, int id) {
    std::vector<std::string> rows;
    const int count = static_cast<int>(d.SendDlgItemMessage(id, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(d.SendDlgItemMessage(id, LB_GETTEXTLEN, i));
        std::string line(length > 0 ? length + 1 : 1, '\0');
        d.SendDlgItemMessage(id, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        line.resize(std::char_traits<char>::length(line.c_str()));
        rows.push_back(std::move(line));
    }
    return rows;
}

class ScriptedDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }
    void SetUp() override {
        QyResetResponders();
        QySetMessageBoxResponder([this](const QyShownUI& box) {
            m_boxes.emplace_back(box.text.GetString());
            return IDOK;
        });
    }
    void TearDown() override {
        QyResetResponders();
        QySetMenuResponder(nullptr);
    }
    // Each turn answers whichever dialog is up; turns past the script cancel.
    void Script(std::vector<std::function<UINT(CDialog&)>> turns) {
        m_turns = std::move(turns);
        m_turn = 0;
        QySetDialogResponder([this](CDialog& d) -> UINT { return m_turn < m_turns.size() ? m_turns[m_turn++](d) : 0; });
    }

    std::vector<std::string> m_boxes;
    std::vector<std::function<UINT(CDialog&)>> m_turns;
    size_t m_turn = 0;
};
