// The document's host, giving the test's scratch folder as the program directory.
#pragma once

#include "document/doc_host.h"
#include "platform/framework.h"

class ScratchDirHost : public CQlyDocHost {
public:
    CString GetProgramDirectory() override { return m_dir; }
    CString m_dir;
};
