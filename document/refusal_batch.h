// How often a refused record is told: once per reason while a batch of imports runs.
#pragma once

#include <vector>

#include "platform/winapi.h"

// While one lives, each reason a record is refused for is told once: a drop of many files onto a full
// disk gives one message, not one per file. A batch inside another is part of the outer one.
class CRefusalBatch {
public:
    CRefusalBatch();
    ~CRefusalBatch();
    CRefusalBatch(const CRefusalBatch&) = delete;
    CRefusalBatch& operator=(const CRefusalBatch&) = delete;
    // FALSE when a batch is running and has told the text already; the text counts as told from now on.
    static BOOL FirstTelling(UINT text);

private:
    BOOL m_bOuter;
    std::vector<UINT> m_told;
};
