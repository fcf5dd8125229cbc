// CFile and CFileException over POSIX files, with Windows sharing rules.
#pragma once

#include <ctime>

#include "platform/base/cstring.h"
#include "platform/base/object.h"
#include "platform/base/types.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    // Thrown exceptions are heap objects; the catcher calls Delete.
    void Delete() {
        if (m_bAutoDelete) delete this;
    }

protected:
    BOOL m_bAutoDelete;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    // Throws a new CFileException for a Windows error code (kept in m_lOsError).
    [[noreturn]] static void ThrowOsError(LONG osError, LPCSTR fileName = nullptr);
    // Throws a new CFileException for an errno value (kept in m_lOsError).
    [[noreturn]] static void ThrowErrno(int err, LPCSTR fileName = nullptr);
    static int OsErrorToException(LONG osError);
    static int ErrnoToException(int err);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCSTR fileName = nullptr);

struct CFileStatus {
    time_t m_ctime;
    time_t m_mtime;
    time_t m_atime;
    ULONGLONG m_size;
    BYTE m_attribute;
    CString m_szFullName;
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000, // as exclusive
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum Attribute {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static constexpr HANDLE hFileNull = nullptr;

    CFile() = default;
    // Opens or throws CFileException.
    CFile(LPCSTR fileName, UINT openFlags);
    ~CFile() override;

    // FALSE on failure, with the cause in *error when given; never throws.
    virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    // Reads up to count bytes; fewer only at the end of the file (0 there).
    virtual UINT Read(void* buffer, UINT count);
    // The same at a position, in one call, leaving the file pointer where it was.
    UINT ReadAt(DWORD position, void* buffer, UINT count);
    // Writes all count bytes or throws (diskFull when the volume or the size limit is reached).
    virtual void Write(const void* buffer, UINT count);
    // The same at a position, leaving the file pointer where it was.
    void WriteAt(DWORD position, const void* buffer, UINT count);
    virtual LONG Seek(LONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    // Growing allocates the new bytes (zeros); a full disk throws diskFull with the length unchanged.
    virtual void SetLength(DWORD newLength);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual void SetFilePath(LPCSTR path) { m_strFileName = path; }

    BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(LPCSTR fileName, CFileStatus& status);
    // Both throw CFileException; a file open in this process cannot be removed or renamed, as on Windows.
    static void Remove(LPCSTR fileName);
    static void Rename(LPCSTR oldName, LPCSTR newName);

    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile = hFileNull;
    BOOL m_bCloseOnDelete = FALSE;

protected:
    CString m_strFileName;

private:
    int Descriptor() const; // throws invalidFile when not open
    void CheckReadable() const;
    // At the position when given, else at the file pointer.
    void WriteFrom(const DWORD* position, const void* buffer, UINT count);
};
