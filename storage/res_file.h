// The container file: records addressed by a 32-bit type and a 32-bit id, stored in one data area
// behind a 24-byte header, with the record map at the end of the file. Every change rewrites the map,
// so the file on disk is complete after each operation.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/base/file.h"
#include "platform/base/types.h"

// The four bytes "kzt&" read as a little-endian integer.
constexpr DWORD RESFILE_MAGIC = 0x26747A6B;
constexpr LONG RESFILE_VERSION = 1;

// Last-error values.
constexpr LONG RESFILE_OK = 0;
constexpr LONG RESFILE_IOERR = 1;       // not opened or created, not a container, damaged, or read short
constexpr LONG RESFILE_DISKFULL = -34;  // too little free space (or past what 32-bit offsets address)
constexpr LONG RESFILE_EOF = -39;       // a part read would run past the end of the record
constexpr LONG RESFILE_NOTFOUND = -43;  // no such type, id or index
constexpr LONG RESFILE_MEMFULL = -108;  // no buffer could be had, or the system is out of memory
constexpr LONG RESFILE_DUPID = -192;    // the type already holds that id

// Stored layouts, all integers little-endian, no padding.
struct RESFILEHEADER {
    DWORD magic;
    LONG version;
    LONG dataOffset;
    LONG mapOffset;
    LONG dataLength;
    LONG mapLength;
};
struct RESMAPHEAD {
    LONG typeCount;
    LONG reserved;
    LONG dataLength;
    LONG dataOffset;
};
struct RESTYPEENTRY {
    LONG type;
    LONG count;
    LONG baseOffset;
    LONG reserved;
};
// offset: of the record's byte count, from its type's base offset.
struct RESIDENTRY {
    LONG id;
    LONG offset;
};
static_assert(sizeof(RESFILEHEADER) == 24 && sizeof(RESMAPHEAD) == 16);
static_assert(sizeof(RESTYPEENTRY) == 16 && sizeof(RESIDENTRY) == 8);

struct ResMap;

class CResFile : public CFile {
public:
    CResFile();
    // Releases the map without writing it; CFile closes the file.
    ~CResFile() override;

    // Creates or truncates (read-write, exclusive) an empty container; keepOpen leaves it open.
    BOOL CreateResFile(LPCSTR path, BOOL keepOpen);
    BOOL OpenResFile(LPCSTR path, UINT openFlags);
    // Fills the file at path with source's bytes and opens it as the container, read-write and
    // exclusive. The file is held before its first byte is written, so nobody takes it for a leftover.
    BOOL OpenCopyOf(CFile* source, LPCSTR path);
    // Writes the map when it changed, then closes. Always 1.
    BOOL CloseResFile();
    void Commit();
    BOOL IsOpen() const { return m_pMap != nullptr; }
    LONG GetError() const { return m_nLastError; }
    // Taken anew whenever the bytes may change (a write, a resize, a delete, a writable mapping, an
    // open or a close) and never the same in two containers: what was decoded from a record at one
    // stamp still stands for it while the stamp lasts.
    ULONGLONG GetChangeStamp() const { return m_nChangeStamp; }

    // 0 when present, RESFILE_NOTFOUND when absent.
    LONG TestRecord(LONG type, LONG id);
    LONG CountRecords(LONG type);
    // index from 1, in map order; 0 when out of range.
    LONG GetIdByIndex(LONG type, LONG index);
    // The smallest id from 128 up that the type does not use.
    LONG GetUnusedId(LONG type);
    LONG GetRecordSize(LONG type, LONG id);

    // A new buffer with the record's bytes, released with FreeRecord; NULL on failure.
    void* ReadRecord(LONG type, LONG id);
    void* ReadRecordByIndex(LONG type, LONG index);
    LONG ReadRecordPart(LONG type, LONG id, LONG offset, void* buffer, LONG length);
    void FreeRecord(void* buffer);

    LONG AddRecord(LONG type, LONG id, const void* data, LONG length);
    // Replaces the record's bytes, or adds it when absent.
    LONG WriteRecord(LONG type, LONG id, const void* data, LONG length);
    // Keeps the first min(old, new) bytes; bytes past them are undefined until written.
    LONG SetRecordSize(LONG type, LONG id, LONG newLength);
    LONG DeleteRecord(LONG type, LONG id);

    // Maps the record's bytes; they start at *view + *offsetInView. Release with UnmapRecord.
    BOOL MapRecord(LONG type, LONG id, HANDLE* mapping, void** view, LONG* offsetInView);
    BOOL UnmapRecord(HANDLE mapping, void* view);

    // The record's contents expanded from its compressed form (or as stored when it says so), in a
    // buffer released with FreeRecord; *size is its length.
    void* ReadExpandedRecord(LONG type, LONG id, LONG* size);

private:
    struct Slot {
        int type;    // index into the type table
        int record;  // index into that type's id table
    };

    LONG Fail(LONG error) { return m_nLastError = error; }
    // The opened file checked and its map read, through the window; on failure the file is closed again.
    BOOL LoadOpenedFile();
    int FindType(LONG type) const;
    BOOL FindRecord(LONG type, LONG id, Slot* slot) const;
    BOOL FindRecordByIndex(LONG type, LONG index, Slot* slot) const;
    LONG DataEnd() const;
    LONG RecordPos(Slot slot) const;
    LONG RecordLimit(Slot slot) const;
    // Reads the record's byte count and checks it against the room the map gives the record.
    LONG ReadByteCount(Slot slot, LONG* count);
    // Finds the record and reads its byte count: RESFILE_NOTFOUND, RESFILE_IOERR or RESFILE_OK.
    LONG Locate(LONG type, LONG id, Slot* slot, LONG* count);
    BOOL MapSlot(Slot slot, LONG length, HANDLE* mapping, void** view, LONG* offsetInView);
    void* ReadRecordAt(BOOL found, Slot slot);

    BOOL LowMemory() const;
    LONG CheckWrite(const void* data, LONG length) const;
    void WriteRecordAt(LONG position, const void* data, LONG length);
    BOOL DiskSpaceBelow(LONGLONG bytes) const;
    BOOL ReserveIdEntry(int type);
    BOOL ReserveTypeEntry();
    void ShiftFollowing(Slot slot, LONG delta);
    LONG Resize(Slot slot, LONG oldLength, LONG newLength);
    LONG MoveTail(LONG at, LONG delta, LONG mapDelta);
    void GrowTo(LONGLONG length);
    BYTE* MoveBuffer(LONG span, LONG* size);
    void MoveData(LONG from, LONG to, LONG count, BYTE* buffer, LONG size);

    LONG LoadMap();
    LONG MapLength() const;
    void WriteMap();
    void ReleaseMap();

    // Reads through the window: a small read it does not hold fills it from the read's position on.
    UINT ReadCached(LONG position, void* buffer, UINT count);
    void WriteAt(LONG position, const void* buffer, UINT count);

    ResMap* m_pMap;
    LONG m_nLastError;
    BOOL m_bMapDirty;
    // Kept between changes, freed with the map.
    BYTE* m_pMoveBuffer;
    LONG m_nMoveBuffer;
    // Bytes of the file read ahead: a record is often read several times in a row (its size, then its
    // header, then the rest), and small records are read one after the other in map order. Emptied,
    // and the change stamp taken anew, whenever the bytes may change.
    struct ReadWindow {
        LONG start = 0;
        LONG held = 0;
        BYTE bytes[8192];
    };
    // The bytes may change: what was read ahead or copied is dropped, and the change stamp taken anew.
    void ForgetReadBytes();
    ReadWindow m_window;
    // The whole file as OpenCopyOf read it, until the first change.
    std::unique_ptr<BYTE[]> m_pCopied;
    LONG m_nCopied = 0;
    ULONGLONG m_nChangeStamp;
};

// The status a failed file operation gives: a full disk by name, anything else as an I/O error.
inline LONG ResFileStatusOf(const CFileException* e) {
    return e->m_cause == CFileException::diskFull ? RESFILE_DISKFULL : RESFILE_IOERR;
}

// Tests refuse the container's allocations (record, move and map buffers, map tables): the hook
// answers whether a block of that many bytes may be had. An empty function removes it.
void SetResFileAllocHookForTest(std::function<bool(size_t bytes)> hook);
