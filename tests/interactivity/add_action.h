// Steps a test appends to an action list.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "interactivity/action_list.h"
#include "interactivity/general_action.h"

template <class T = CGeneralAction>
T* Add(CActionList* list, LONG type, LONG target = 0) {
    std::unique_ptr<CAction> action = CreateAction(type);
    action->m_nTarget = target;
    T* raw = static_cast<T*>(action.get());
    EXPECT_TRUE(list->Append(action));
    return raw;
}

// A Scroll Note step, or with append an Append Note one.
inline CGeneralAction* AddNote(CActionList* list, const char* text, BOOL append = TRUE) {
    CGeneralAction* note = Add(list, ACT_SCROLL_NOTE, append ? 1 : 0);
    note->m_szText = text;
    return note;
}
