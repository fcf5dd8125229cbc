// A value of a kind (and subtype) holding what the text says, as a user would type it.
#pragma once

#include "interactivity/value.h"

inline CValue MakeValue(LONG kind, LONG subtype, const char* text) {
    CValue v;
    v.m_nKind = kind;
    v.m_nSubtype = subtype;
    v.FromText(text);
    return v;
}

inline CValue MakeValue(LONG kind, const char* text) { return MakeValue(kind, 0, text); }
