// One running copy per user: a lock file in the user's runtime folder, and a local socket through
// which a second copy asks the first to come to the front. A window's title alone proves nothing,
// since any program can name its window so.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

class QLockFile;
class CQyInstanceSocket;

class CQyInstanceLock {
public:
    CQyInstanceLock();
    ~CQyInstanceLock();

    // TRUE when this copy now holds the lock; FALSE when another live copy does, which is then asked
    // to show its window.
    BOOL Acquire();
    // Called (on the user-interface thread) when another copy asked this one to come to the front.
    std::function<void()> onShowRequest;
    // The folder of the lock and the socket; tests point it elsewhere. Empty: the user's runtime folder.
    CString m_strFolder;

private:
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<CQyInstanceSocket> m_server;
};
