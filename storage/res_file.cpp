#include "storage/res_file.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/base/file_mapping.h"
#include "platform/base/memory.h"
#include "storage/compressor.h"

static_assert(std::endian::native == std::endian::little, "the stored layouts are copied as they lie in memory");

struct ResType {
    LONG type;
    LONG count;
    LONG base;  // absolute offset of the type's first record
    RESIDENTRY* ids;
    LONG capacity;
};

struct ResMap {
    LONG dataLength;
    LONG dataOffset;
    LONG typeCount;
    LONG typeCapacity;
    ResType* types;
};

namespace {

constexpr LONG kHeaderSize = sizeof(RESFILEHEADER);
constexpr LONG kMinFreeMemory = 64;
// Tails move through a buffer of up to kMoveChunk bytes, small enough to stay in the processor's caches.
constexpr LONG kMoveChunk = 1 << 20;
constexpr LONG kMovePiece = 32767;
constexpr LONG kSmallMovePiece = 4096;

std::function<bool(size_t)>& AllocHook() {
    static std::function<bool(size_t)> hook;
    return hook;
}

ULONGLONG NextChangeStamp() {
    static std::atomic<ULONGLONG> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool MayAllocate(size_t bytes) {
    const auto& hook = AllocHook();
    return !hook || hook(bytes);
}

// Record and move buffers: whole pages, zero-filled. An empty record still gets a block of its own.
void* AllocBlock(size_t bytes) {
    if (!MayAllocate(bytes))
        return nullptr;
    return VirtualAlloc(nullptr, bytes ? bytes : 1, MEM_COMMIT, PAGE_READWRITE);
}

void FreeBlock(void* block) {
    if (block)
        VirtualFree(block, 0, MEM_RELEASE);
}

// Frees a block when a CFileException passes through.
struct BlockGuard {
    void* block;
    ~BlockGuard() { FreeBlock(block); }
};

template <class T>
T* ResizeTable(T* table, size_t count) {
    if (!MayAllocate(count * sizeof(T)))
        return nullptr;
    return static_cast<T*>(std::realloc(table, count * sizeof(T)));
}

// The most bytes an LZSS stream of n bytes can give: every token ends before the stream's last bit,
// and the densest token is a 14-bit match of 17 bytes.
LONGLONG MaxExpandedSize(LONG streamBytes) {
    return static_cast<LONGLONG>(streamBytes) * 8 / 14 * 17 + 17;
}

}  // namespace

void SetResFileAllocHookForTest(std::function<bool(size_t bytes)> hook) { AllocHook() = std::move(hook); }

CResFile::CResFile()
    : m_pMap(nullptr), m_nLastError(RESFILE_OK), m_bMapDirty(FALSE), m_pMoveBuffer(nullptr), m_nMoveBuffer(0),
      m_nChangeStamp(NextChangeStamp()) {}

CResFile::~CResFile() { ReleaseMap(); }

// ---- Opening and closing ----

BOOL CResFile::CreateResFile(LPCSTR path, BOOL keepOpen) {
    m_nLastError = RESFILE_OK;
    if (IsOpen() || m_hFile != hFileNull || !Open(path, modeCreate | modeReadWrite | shareExclusive)) {
        Fail(RESFILE_IOERR);
        return FALSE;
    }
    const RESFILEHEADER header = {RESFILE_MAGIC, RESFILE_VERSION, kHeaderSize, kHeaderSize, 0,
                                  sizeof(RESMAPHEAD)};
    const RESMAPHEAD head = {0, 0, 0, kHeaderSize};
    Write(&header, sizeof header);
    Write(&head, sizeof head);
    if (!keepOpen) {
        Close();
        return TRUE;
    }
    ForgetReadBytes();
    DWORD magic = 0;
    if (ReadAt(0, &magic, sizeof magic) != sizeof magic || magic != RESFILE_MAGIC || LoadMap() != RESFILE_OK) {
        Abort();
        Fail(RESFILE_IOERR);
        return FALSE;
    }
    return TRUE;
}

BOOL CResFile::OpenResFile(LPCSTR path, UINT openFlags) {
    m_nLastError = RESFILE_OK;
    if (IsOpen() || m_hFile != hFileNull || !Open(path, openFlags)) {
        Fail(RESFILE_IOERR);
        return FALSE;
    }
    ForgetReadBytes();
    return LoadOpenedFile();
}

BOOL CResFile::OpenCopyOf(CFile* source, LPCSTR path) {
    m_nLastError = RESFILE_OK;
    if (!source || IsOpen() || m_hFile != hFileNull || !Open(path, modeReadWrite | shareExclusive)) {
        Fail(RESFILE_IOERR);
        return FALSE;
    }
    // A document that fits in one piece is read in one call, and its bytes stay for the reads that follow.
    constexpr UINT kPiece = 1 << 20;
    UINT piece = kPiece;
    try {
        const DWORD length = source->GetLength();
        if (length < kPiece) piece = length + 1;
    } catch (CFileException* e) {
        e->Delete();
        Abort();
        Fail(RESFILE_IOERR);
        return FALSE;
    }
    std::unique_ptr<BYTE[]> buffer(MayAllocate(piece) ? new (std::nothrow) BYTE[piece] : nullptr);
    if (!buffer) {
        Abort();
        Fail(RESFILE_MEMFULL);
        return FALSE;
    }
    UINT whole = 0;
    try {
        source->SeekToBegin();
        UINT got = source->Read(buffer.get(), piece);
        // Something else under a document's name is not copied at all.
        DWORD magic = 0;
        if (got >= sizeof magic) std::memcpy(&magic, buffer.get(), sizeof magic);
        if (magic != RESFILE_MAGIC) {
            Abort();
            Fail(RESFILE_IOERR);
            return FALSE;
        }
        SetLength(0);
        DWORD at = 0;
        for (;;) {
            CFile::WriteAt(at, buffer.get(), got);
            at += got;
            // A short read has met the end.
            if (got < piece) break;
            got = source->Read(buffer.get(), piece);
            if (got == 0) break;
        }
        if (at < piece) whole = at;
    } catch (CFileException* e) {
        const LONG error = ResFileStatusOf(e);
        e->Delete();
        Abort();
        Fail(error);
        return FALSE;
    }
    ForgetReadBytes();
    if (whole > 0) {
        m_pCopied = std::move(buffer);
        m_nCopied = static_cast<LONG>(whole);
    }
    if (LoadOpenedFile()) return TRUE;
    ForgetReadBytes();
    return FALSE;
}

BOOL CResFile::LoadOpenedFile() {
    DWORD magic = 0;
    if (ReadCached(0, &magic, sizeof magic) != sizeof magic || magic != RESFILE_MAGIC) {
        Abort();
        Fail(RESFILE_IOERR);
        return FALSE;
    }
    if (const LONG status = LoadMap(); status != RESFILE_OK) {
        Abort();
        Fail(status);
        return FALSE;
    }
    return TRUE;
}

BOOL CResFile::CloseResFile() {
    m_nLastError = RESFILE_OK;
    if (IsOpen() && m_bMapDirty)
        WriteMap();
    ReleaseMap();
    if (m_hFile != hFileNull)
        Close();
    return TRUE;
}

void CResFile::Commit() {
    m_nLastError = RESFILE_OK;
    if (IsOpen() && m_bMapDirty)
        WriteMap();
}

// ---- Lookup ----

int CResFile::FindType(LONG type) const {
    if (!m_pMap)
        return -1;
    for (int t = 0; t < m_pMap->typeCount; ++t)
        if (m_pMap->types[t].type == type)
            return t;
    return -1;
}

BOOL CResFile::FindRecord(LONG type, LONG id, Slot* slot) const {
    const int t = FindType(type);
    if (t < 0)
        return FALSE;
    const ResType& entry = m_pMap->types[t];
    for (int r = 0; r < entry.count; ++r) {
        if (entry.ids[r].id == id) {
            *slot = {t, r};
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CResFile::FindRecordByIndex(LONG type, LONG index, Slot* slot) const {
    const int t = FindType(type);
    if (t < 0 || index < 1 || index > m_pMap->types[t].count)
        return FALSE;
    *slot = {t, static_cast<int>(index - 1)};
    return TRUE;
}

LONG CResFile::DataEnd() const { return m_pMap->dataOffset + m_pMap->dataLength; }

LONG CResFile::RecordPos(Slot slot) const {
    const ResType& entry = m_pMap->types[slot.type];
    return entry.base + entry.ids[slot.record].offset;
}

// Where the next record starts: the room this record's byte count and bytes may fill.
LONG CResFile::RecordLimit(Slot slot) const {
    const ResType& entry = m_pMap->types[slot.type];
    if (slot.record + 1 < entry.count)
        return entry.base + entry.ids[slot.record + 1].offset;
    if (slot.type + 1 < m_pMap->typeCount)
        return m_pMap->types[slot.type + 1].base;
    return DataEnd();
}

LONG CResFile::ReadByteCount(Slot slot, LONG* count) {
    const LONG position = RecordPos(slot);
    LONG stored = 0;
    if (ReadCached(position, &stored, sizeof stored) < sizeof stored)
        return RESFILE_IOERR;
    if (stored < 0 || static_cast<LONGLONG>(position) + 4 + stored > RecordLimit(slot))
        return RESFILE_IOERR;
    *count = stored;
    return RESFILE_OK;
}

LONG CResFile::Locate(LONG type, LONG id, Slot* slot, LONG* count) {
    if (!FindRecord(type, id, slot))
        return RESFILE_NOTFOUND;
    return ReadByteCount(*slot, count);
}

LONG CResFile::TestRecord(LONG type, LONG id) {
    m_nLastError = RESFILE_OK;
    Slot slot;
    return FindRecord(type, id, &slot) ? RESFILE_OK : Fail(RESFILE_NOTFOUND);
}

LONG CResFile::CountRecords(LONG type) {
    m_nLastError = RESFILE_OK;
    const int t = FindType(type);
    if (t < 0) {
        Fail(RESFILE_NOTFOUND);
        return 0;
    }
    return m_pMap->types[t].count;
}

LONG CResFile::GetIdByIndex(LONG type, LONG index) {
    m_nLastError = RESFILE_OK;
    Slot slot;
    if (!FindRecordByIndex(type, index, &slot)) {
        Fail(RESFILE_NOTFOUND);
        return 0;
    }
    return m_pMap->types[slot.type].ids[slot.record].id;
}

LONG CResFile::GetUnusedId(LONG type) {
    m_nLastError = RESFILE_OK;
    const int t = FindType(type);
    if (t < 0)
        return 128;
    const ResType& entry = m_pMap->types[t];
    // The type holds count ids, so one of the count + 1 values from 128 up is free.
    for (LONGLONG candidate = 128;; ++candidate) {
        bool used = false;
        for (int r = 0; r < entry.count && !used; ++r)
            used = entry.ids[r].id == candidate;
        if (!used)
            return static_cast<LONG>(candidate);
    }
}

LONG CResFile::GetRecordSize(LONG type, LONG id) {
    m_nLastError = RESFILE_OK;
    Slot slot;
    LONG count = 0;
    if (const LONG status = Locate(type, id, &slot, &count); status != RESFILE_OK) {
        Fail(status);
        return 0;
    }
    return count;
}

// ---- Reading ----

void* CResFile::ReadRecordAt(BOOL found, Slot slot) {
    m_nLastError = RESFILE_OK;
    LONG count = 0;
    if (!found) {
        Fail(RESFILE_NOTFOUND);
        return nullptr;
    }
    if (ReadByteCount(slot, &count) != RESFILE_OK) {
        Fail(RESFILE_IOERR);
        return nullptr;
    }
    void* buffer = AllocBlock(static_cast<size_t>(count));
    if (!buffer) {
        Fail(RESFILE_MEMFULL);
        return nullptr;
    }
    BlockGuard guard{buffer};
    // A short read leaves the rest zero and is reported; the caller still gets the buffer.
    if (ReadCached(RecordPos(slot) + 4, buffer, static_cast<UINT>(count)) != static_cast<UINT>(count))
        Fail(RESFILE_IOERR);
    guard.block = nullptr;
    return buffer;
}

void* CResFile::ReadRecord(LONG type, LONG id) {
    Slot slot{};
    const BOOL found = FindRecord(type, id, &slot);
    return ReadRecordAt(found, slot);
}

void* CResFile::ReadRecordByIndex(LONG type, LONG index) {
    Slot slot{};
    const BOOL found = FindRecordByIndex(type, index, &slot);
    return ReadRecordAt(found, slot);
}

LONG CResFile::ReadRecordPart(LONG type, LONG id, LONG offset, void* buffer, LONG length) {
    m_nLastError = RESFILE_OK;
    Slot slot;
    LONG count = 0;
    if (const LONG status = Locate(type, id, &slot, &count); status != RESFILE_OK)
        return Fail(status);
    // Negative parts would read the byte count or the record before; 64 bits keep the sum exact.
    if (offset < 0 || length < 0 || static_cast<LONGLONG>(offset) + length > count)
        return Fail(RESFILE_EOF);
    if (length == 0)
        return RESFILE_OK;
    if (!buffer)
        return Fail(RESFILE_IOERR);
    if (ReadCached(RecordPos(slot) + 4 + offset, buffer, static_cast<UINT>(length)) != static_cast<UINT>(length))
        return Fail(RESFILE_IOERR);
    return RESFILE_OK;
}

void CResFile::FreeRecord(void* buffer) {
    m_nLastError = RESFILE_OK;
    FreeBlock(buffer);
}

// ---- Changing ----

BOOL CResFile::LowMemory() const {
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    const DWORD available = status.dwAvailPhys != 0 ? status.dwAvailPhys : status.dwAvailVirtual;
    return available < static_cast<DWORD>(kMinFreeMemory);
}

// An unknown figure refuses nothing: the file layer still reports a full disk when it meets one.
BOOL CResFile::DiskSpaceBelow(LONGLONG bytes) const {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceEx(GetFilePath(), &available, nullptr, nullptr))
        return FALSE;
    return available.QuadPart < static_cast<ULONGLONG>(bytes);
}

BOOL CResFile::ReserveIdEntry(int type) {
    ResType& entry = m_pMap->types[type];
    if (entry.count < entry.capacity)
        return TRUE;
    const LONG capacity = entry.capacity < 8 ? 8 : entry.capacity * 2;
    RESIDENTRY* ids = ResizeTable(entry.ids, static_cast<size_t>(capacity));
    if (!ids)
        return FALSE;
    entry.ids = ids;
    entry.capacity = capacity;
    return TRUE;
}

BOOL CResFile::ReserveTypeEntry() {
    if (m_pMap->typeCount < m_pMap->typeCapacity)
        return TRUE;
    const LONG capacity = m_pMap->typeCapacity < 8 ? 8 : m_pMap->typeCapacity * 2;
    ResType* types = ResizeTable(m_pMap->types, static_cast<size_t>(capacity));
    if (!types)
        return FALSE;
    m_pMap->types = types;
    m_pMap->typeCapacity = capacity;
    return TRUE;
}

// Moves everything stored after the record by delta: the type's later records, the later types and
// the end of the data.
void CResFile::ShiftFollowing(Slot slot, LONG delta) {
    ResType& entry = m_pMap->types[slot.type];
    for (int r = slot.record + 1; r < entry.count; ++r)
        entry.ids[r].offset += delta;
    for (int t = slot.type + 1; t < m_pMap->typeCount; ++t)
        m_pMap->types[t].base += delta;
    m_pMap->dataLength += delta;
}

// Grows or shrinks the record's tail in place; the record keeps its place.
LONG CResFile::Resize(Slot slot, LONG oldLength, LONG newLength) {
    const LONG delta = newLength - oldLength;
    if (delta == 0)
        return RESFILE_OK;
    if (static_cast<LONGLONG>(DataEnd()) + delta > INT_MAX)
        return RESFILE_DISKFULL;
    if (const LONG status = MoveTail(RecordPos(slot) + 4 + oldLength, delta, 0); status != RESFILE_OK)
        return status;
    ShiftFollowing(slot, delta);
    WriteMap();
    return RESFILE_OK;
}

// A buffer for moving span bytes, kept from one change to the next and taken from the heap: moving
// through memory already in use spares the page faults of a fresh block, which cost more than the
// copy. Up to kMoveChunk at a time when memory allows, else one of the smaller pieces; the kept buffer
// serves whenever it is large enough.
BYTE* CResFile::MoveBuffer(LONG span, LONG* size) {
    const LONG want = span < kMoveChunk ? span : kMoveChunk;
    for (const LONG piece : {want, kMovePiece, kSmallMovePiece}) {
        if (piece > want)
            continue;
        if (piece <= m_nMoveBuffer) {
            *size = piece;
            return m_pMoveBuffer;
        }
        if (void* buffer = MayAllocate(static_cast<size_t>(piece)) ? std::malloc(static_cast<size_t>(piece)) : nullptr) {
            std::free(m_pMoveBuffer);
            m_pMoveBuffer = static_cast<BYTE*>(buffer);
            m_nMoveBuffer = piece;
            *size = piece;
            return m_pMoveBuffer;
        }
    }
    return nullptr;
}

// Copies [from, from + count) to `to`; pieces go from the end backwards when moving up and from the
// start forwards when moving down, so nothing is overwritten before it is read.
void CResFile::MoveData(LONG from, LONG to, LONG count, BYTE* buffer, LONG size) {
    for (LONG done = 0; done < count;) {
        const LONG piece = count - done < size ? count - done : size;
        const LONG offset = to > from ? count - done - piece : done;
        const UINT got = ReadAt(from + offset, buffer, static_cast<UINT>(piece));
        if (got < static_cast<UINT>(piece))
            std::memset(buffer + got, 0, static_cast<size_t>(piece) - got);
        WriteAt(to + offset, buffer, static_cast<UINT>(piece));
        done += piece;
    }
}

// Moves the data from `at` to the end of the data by delta: up opens a gap of delta bytes before `at`,
// down closes the -delta bytes just below it; the map is about to change by mapDelta bytes. The buffer
// comes first, so a refusal changes nothing. Then the file grows to its length after the change: on a
// full disk that throws while the old bytes and the old map are still whole, and once it is done
// nothing the change writes needs new room. A shrinking file is cut to length by the map writer.
LONG CResFile::MoveTail(LONG at, LONG delta, LONG mapDelta) {
    const LONG end = DataEnd();
    LONG size = 0;
    BYTE* buffer = at < end ? MoveBuffer(end - at, &size) : nullptr;
    if (at < end && !buffer)
        return RESFILE_MEMFULL;
    GrowTo(static_cast<LONGLONG>(end) + delta + MapLength() + mapDelta);
    // From the first change on the file's map is stale until it is written again.
    m_bMapDirty = TRUE;
    if (at < end)
        MoveData(at, at + delta, end - at, buffer, size);
    return RESFILE_OK;
}

// Growing allocates the new bytes, so a full disk throws here with the length unchanged.
void CResFile::GrowTo(LONGLONG length) {
    if (length > static_cast<LONGLONG>(GetLength())) {
        ForgetReadBytes();
        SetLength(static_cast<DWORD>(length));
    }
}

// The tests every write of record bytes passes first.
LONG CResFile::CheckWrite(const void* data, LONG length) const {
    if (!IsOpen() || length < 0 || (length > 0 && !data))
        return RESFILE_IOERR;
    return LowMemory() ? RESFILE_MEMFULL : RESFILE_OK;
}

// The byte count, then the bytes.
void CResFile::WriteRecordAt(LONG position, const void* data, LONG length) {
    WriteAt(position, &length, sizeof length);
    WriteAt(position + 4, data, static_cast<UINT>(length));
}

LONG CResFile::AddRecord(LONG type, LONG id, const void* data, LONG length) {
    m_nLastError = RESFILE_OK;
    if (const LONG status = CheckWrite(data, length); status != RESFILE_OK)
        return Fail(status);
    if (DiskSpaceBelow(static_cast<LONGLONG>(length) + 4) ||
        static_cast<LONGLONG>(DataEnd()) + length + 4 > INT_MAX)
        return Fail(RESFILE_DISKFULL);
    const LONG size = length + 4;
    const int t = FindType(type);
    if (t >= 0) {
        const Slot last = {t, static_cast<int>(m_pMap->types[t].count - 1)};
        for (int r = 0; r <= last.record; ++r)
            if (m_pMap->types[t].ids[r].id == id)
                return Fail(RESFILE_DUPID);
        LONG lastLength = 0;
        if (ReadByteCount(last, &lastLength) != RESFILE_OK)
            return Fail(RESFILE_IOERR);
        if (!ReserveIdEntry(t))
            return Fail(RESFILE_MEMFULL);
        ResType& entry = m_pMap->types[t];
        const LONG offset = entry.ids[last.record].offset + 4 + lastLength;
        const LONG at = entry.base + offset;
        if (const LONG status = MoveTail(at, size, sizeof(RESIDENTRY)); status != RESFILE_OK)
            return Fail(status);
        ShiftFollowing(last, size);
        entry.ids[entry.count++] = {id, offset};
        WriteRecordAt(at, data, length);
    } else {
        std::unique_ptr<RESIDENTRY, void (*)(void*)> ids(ResizeTable<RESIDENTRY>(nullptr, 1), std::free);
        if (!ids || !ReserveTypeEntry())
            return Fail(RESFILE_MEMFULL);
        // The new type's block starts at the end of the data, over the old map; nothing moves.
        const LONG at = DataEnd();
        MoveTail(at, size, sizeof(RESTYPEENTRY) + sizeof(RESIDENTRY));
        WriteRecordAt(at, data, length);
        ids.get()[0] = {id, 0};
        m_pMap->types[m_pMap->typeCount++] = {type, 1, at, ids.release(), 1};
        m_pMap->dataLength += size;
    }
    WriteMap();
    return RESFILE_OK;
}

LONG CResFile::WriteRecord(LONG type, LONG id, const void* data, LONG length) {
    m_nLastError = RESFILE_OK;
    if (const LONG status = CheckWrite(data, length); status != RESFILE_OK)
        return Fail(status);
    Slot slot;
    LONG oldLength = 0;
    if (const LONG status = Locate(type, id, &slot, &oldLength); status == RESFILE_NOTFOUND)
        return AddRecord(type, id, data, length);
    else if (status != RESFILE_OK)
        return Fail(status);
    if (length > oldLength && DiskSpaceBelow(static_cast<LONGLONG>(length) - oldLength))
        return Fail(RESFILE_DISKFULL);
    if (const LONG status = Resize(slot, oldLength, length); status != RESFILE_OK)
        return Fail(status);
    WriteRecordAt(RecordPos(slot), data, length);
    return RESFILE_OK;
}

LONG CResFile::SetRecordSize(LONG type, LONG id, LONG newLength) {
    m_nLastError = RESFILE_OK;
    if (!IsOpen() || newLength < 0)
        return Fail(RESFILE_IOERR);
    Slot slot;
    LONG oldLength = 0;
    if (const LONG status = Locate(type, id, &slot, &oldLength); status != RESFILE_OK)
        return Fail(status);
    if (newLength == oldLength)
        return RESFILE_OK;
    if (const LONG status = Resize(slot, oldLength, newLength); status != RESFILE_OK)
        return Fail(status);
    WriteAt(RecordPos(slot), &newLength, sizeof newLength);
    return RESFILE_OK;
}

LONG CResFile::DeleteRecord(LONG type, LONG id) {
    m_nLastError = RESFILE_OK;
    if (!IsOpen())
        return Fail(RESFILE_IOERR);
    if (LowMemory())
        return Fail(RESFILE_MEMFULL);
    Slot slot;
    LONG length = 0;
    if (const LONG status = Locate(type, id, &slot, &length); status != RESFILE_OK)
        return Fail(status);
    const LONG size = length + 4;
    const LONG mapDelta = -static_cast<LONG>(sizeof(RESIDENTRY)) -
                          (m_pMap->types[slot.type].count == 1 ? static_cast<LONG>(sizeof(RESTYPEENTRY)) : 0);
    if (const LONG status = MoveTail(RecordPos(slot) + size, -size, mapDelta); status != RESFILE_OK)
        return Fail(status);
    ShiftFollowing(slot, -size);
    ResType& entry = m_pMap->types[slot.type];
    std::memmove(entry.ids + slot.record, entry.ids + slot.record + 1,
                 sizeof(RESIDENTRY) * static_cast<size_t>(entry.count - slot.record - 1));
    if (--entry.count == 0) {
        std::free(entry.ids);
        std::memmove(m_pMap->types + slot.type, m_pMap->types + slot.type + 1,
                     sizeof(ResType) * static_cast<size_t>(m_pMap->typeCount - slot.type - 1));
        --m_pMap->typeCount;
    }
    WriteMap();
    return RESFILE_OK;
}

// ---- Mapping ----

BOOL CResFile::MapRecord(LONG type, LONG id, HANDLE* mapping, void** view, LONG* offsetInView) {
    m_nLastError = RESFILE_OK;
    *mapping = nullptr;
    *view = nullptr;
    *offsetInView = 0;
    Slot slot;
    LONG length = 0;
    if (const LONG status = Locate(type, id, &slot, &length); status != RESFILE_OK) {
        Fail(status);
        return FALSE;
    }
    return MapSlot(slot, length, mapping, view, offsetInView);
}

BOOL CResFile::MapSlot(Slot slot, LONG length, HANDLE* mapping, void** view, LONG* offsetInView) {
    // A writable view can change any byte.
    ForgetReadBytes();
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    const DWORD data = static_cast<DWORD>(RecordPos(slot) + 4);
    const DWORD viewStart = data / info.dwAllocationGranularity * info.dwAllocationGranularity;
    const LONG offset = static_cast<LONG>(data - viewStart);
    // An empty record still maps one byte: the map always follows the data.
    const SIZE_T viewBytes = offset + length > 0 ? static_cast<SIZE_T>(offset) + length : 1;

    DWORD access = FILE_MAP_ALL_ACCESS;
    HANDLE handle = CreateFileMapping(m_hFile, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    if (!handle) {
        handle = CreateFileMapping(m_hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
        access = FILE_MAP_READ;
    }
    if (!handle) {
        Fail(RESFILE_IOERR);
        return FALSE;
    }
    void* address = MapViewOfFile(handle, access, 0, viewStart, viewBytes);
    if (!address) {
        CloseHandle(handle);
        Fail(RESFILE_IOERR);
        return FALSE;
    }
    *mapping = handle;
    *view = address;
    *offsetInView = offset;
    return TRUE;
}

BOOL CResFile::UnmapRecord(HANDLE mapping, void* view) {
    m_nLastError = RESFILE_OK;
    ForgetReadBytes();
    if (view)
        UnmapViewOfFile(view);
    if (mapping)
        CloseHandle(mapping);
    return TRUE;
}

void* CResFile::ReadExpandedRecord(LONG type, LONG id, LONG* size) {
    m_nLastError = RESFILE_OK;
    *size = 0;
    Slot slot;
    LONG length = 0;
    if (const LONG status = Locate(type, id, &slot, &length); status != RESFILE_OK || length < 5) {
        Fail(status != RESFILE_OK ? status : RESFILE_IOERR);
        return nullptr;
    }
    HANDLE mapping;
    void* view;
    LONG offset;
    if (!MapSlot(slot, length, &mapping, &view, &offset))
        return nullptr;
    const BYTE* record = static_cast<const BYTE*>(view) + offset;
    DWORD expanded;
    std::memcpy(&expanded, record, sizeof expanded);
    const LONG streamBytes = length - 4;

    void* buffer = nullptr;
    LONG bufferSize = 0;
    LONG status = RESFILE_OK;
    if (expanded == 0) {
        bufferSize = streamBytes;
        if ((buffer = AllocBlock(static_cast<size_t>(bufferSize))) != nullptr)
            std::memcpy(buffer, record + 4, static_cast<size_t>(bufferSize));
        else
            status = RESFILE_MEMFULL;
    } else if (static_cast<LONGLONG>(expanded) > MaxExpandedSize(streamBytes)) {
        // No stream of this length gives that much: a damaged size must not cost gigabytes.
        status = RESFILE_IOERR;
    } else {
        bufferSize = static_cast<LONG>(expanded);
        if ((buffer = AllocBlock(static_cast<size_t>(bufferSize))) != nullptr) {
            COXCompressor compressor;
            const LONG written =
                compressor.Expand(record + 4, streamBytes, static_cast<BYTE*>(buffer), bufferSize);
            // A stream that runs over or stops short of its size is damaged; the bytes still go back.
            if (written != bufferSize)
                status = RESFILE_IOERR;
        } else {
            status = RESFILE_MEMFULL;
        }
    }
    UnmapRecord(mapping, view);
    m_nLastError = status;
    if (buffer)
        *size = bufferSize;
    return buffer;
}

// ---- The map ----

LONG CResFile::LoadMap() {
    RESFILEHEADER header;
    if (ReadCached(0, &header, sizeof header) != sizeof header)
        return RESFILE_IOERR;
    const LONG mapOffset = header.mapOffset, mapLength = header.mapLength;
    // A map that does not lie inside the file is damage, not a reason to ask for memory.
    if (mapLength < static_cast<LONG>(sizeof(RESMAPHEAD)) || mapOffset < kHeaderSize ||
        static_cast<LONGLONG>(mapOffset) + mapLength > static_cast<LONGLONG>(GetLength()))
        return RESFILE_IOERR;
    // From the heap: a block of fresh pages would cost more in page faults than the read.
    std::unique_ptr<BYTE, void (*)(void*)> block(ResizeTable<BYTE>(nullptr, static_cast<size_t>(mapLength)), std::free);
    BYTE* raw = block.get();
    if (!raw)
        return RESFILE_MEMFULL;
    if (ReadCached(mapOffset, raw, static_cast<UINT>(mapLength)) != static_cast<UINT>(mapLength))
        return RESFILE_IOERR;

    RESMAPHEAD head;
    std::memcpy(&head, raw, sizeof head);
    const LONGLONG dataEnd = static_cast<LONGLONG>(head.dataOffset) + head.dataLength;
    if (head.typeCount < 0 || 16 + 16 * static_cast<LONGLONG>(head.typeCount) > mapLength ||
        head.dataOffset < kHeaderSize || head.dataLength < 0 || dataEnd > mapOffset)
        return RESFILE_IOERR;

    ResMap* map = ResizeTable<ResMap>(nullptr, 1);
    ResType* types = head.typeCount ? ResizeTable<ResType>(nullptr, static_cast<size_t>(head.typeCount)) : nullptr;
    if (!map || (head.typeCount && !types)) {
        std::free(map);
        std::free(types);
        return RESFILE_IOERR;
    }
    *map = {head.dataLength, head.dataOffset, 0, head.typeCount, types};
    m_pMap = map;  // released below on any failure

    // Every record must lie inside the data area, after the one before it, in map order.
    LONG status = RESFILE_OK;
    LONGLONG position = sizeof head, previousEnd = head.dataOffset;
    for (LONG t = 0; t < head.typeCount && status == RESFILE_OK; ++t) {
        RESTYPEENTRY entry;
        if (position + static_cast<LONGLONG>(sizeof entry) > mapLength) {
            status = RESFILE_IOERR;
            break;
        }
        std::memcpy(&entry, raw + position, sizeof entry);
        position += sizeof entry;
        if (entry.count < 1 || position + 8 * static_cast<LONGLONG>(entry.count) > mapLength ||
            entry.baseOffset < previousEnd) {
            status = RESFILE_IOERR;
            break;
        }
        RESIDENTRY* ids = ResizeTable<RESIDENTRY>(nullptr, static_cast<size_t>(entry.count));
        if (!ids) {
            status = RESFILE_MEMFULL;
            break;
        }
        std::memcpy(ids, raw + position, sizeof(RESIDENTRY) * static_cast<size_t>(entry.count));
        position += 8 * static_cast<LONGLONG>(entry.count);
        map->types[map->typeCount++] = {entry.type, entry.count, entry.baseOffset, ids, entry.count};
        LONGLONG next = entry.baseOffset;
        for (LONG r = 0; r < entry.count; ++r) {
            const LONGLONG record = static_cast<LONGLONG>(entry.baseOffset) + ids[r].offset;
            if (record < next || record + 4 > dataEnd) {
                status = RESFILE_IOERR;
                break;
            }
            next = record + 4;
        }
        previousEnd = next;
    }
    if (status != RESFILE_OK)
        ReleaseMap();
    m_bMapDirty = FALSE;
    return status;
}

LONG CResFile::MapLength() const {
    LONG length = sizeof(RESMAPHEAD);
    for (LONG t = 0; t < m_pMap->typeCount; ++t)
        length += sizeof(RESTYPEENTRY) + sizeof(RESIDENTRY) * m_pMap->types[t].count;
    return length;
}

void CResFile::WriteMap() {
    const LONG end = DataEnd();
    GrowTo(static_cast<LONGLONG>(end) + MapLength());

    // Large pieces: each write call costs more than the copy of a large map.
    BYTE chunk[65536];
    size_t used = 0;
    LONG mapLength = 0;
    auto put = [&](const void* bytes, size_t count) {
        for (const BYTE* from = static_cast<const BYTE*>(bytes); count > 0;) {
            if (used == sizeof chunk) {
                WriteAt(end + mapLength - static_cast<LONG>(used), chunk, static_cast<UINT>(used));
                used = 0;
            }
            const size_t piece = std::min(count, sizeof chunk - used);
            std::memcpy(chunk + used, from, piece);
            used += piece, from += piece, count -= piece;
            mapLength += static_cast<LONG>(piece);
        }
    };
    const RESMAPHEAD head = {m_pMap->typeCount, 0, m_pMap->dataLength, m_pMap->dataOffset};
    put(&head, sizeof head);
    for (LONG t = 0; t < m_pMap->typeCount; ++t) {
        const ResType& type = m_pMap->types[t];
        const RESTYPEENTRY entry = {type.type, type.count, type.base, 0};
        put(&entry, sizeof entry);
        put(type.ids, sizeof(RESIDENTRY) * static_cast<size_t>(type.count));
    }
    WriteAt(end + mapLength - static_cast<LONG>(used), chunk, static_cast<UINT>(used));
    SetLength(static_cast<DWORD>(end) + static_cast<DWORD>(mapLength));

    // The magic and version stay as they are.
    const LONG places[4] = {m_pMap->dataOffset, end, m_pMap->dataLength, mapLength};
    static_assert(offsetof(RESFILEHEADER, mapLength) - offsetof(RESFILEHEADER, dataOffset) == 12);
    WriteAt(offsetof(RESFILEHEADER, dataOffset), places, sizeof places);
    m_bMapDirty = FALSE;
}

void CResFile::ReleaseMap() {
    ForgetReadBytes();
    std::free(m_pMoveBuffer);
    m_pMoveBuffer = nullptr;
    m_nMoveBuffer = 0;
    if (!m_pMap)
        return;
    for (LONG t = 0; t < m_pMap->typeCount; ++t)
        std::free(m_pMap->types[t].ids);
    std::free(m_pMap->types);
    std::free(m_pMap);
    m_pMap = nullptr;
    m_bMapDirty = FALSE;
}

// ---- File access ----

void CResFile::ForgetReadBytes() {
    m_pCopied.reset();
    m_nCopied = 0;
    m_window.held = 0;
    m_nChangeStamp = NextChangeStamp();
}

UINT CResFile::ReadCached(LONG position, void* buffer, UINT count) {
    if (position >= 0 && static_cast<LONGLONG>(position) + count <= m_nCopied) {
        std::memcpy(buffer, m_pCopied.get() + position, count);
        return count;
    }
    const LONGLONG offset = static_cast<LONGLONG>(position) - m_window.start;
    if (offset >= 0 && offset + count <= m_window.held) {
        std::memcpy(buffer, m_window.bytes + offset, count);
        return count;
    }
    if (count > sizeof m_window.bytes / 2)
        return ReadAt(static_cast<DWORD>(position), buffer, count);
    m_window.held = 0;
    const UINT got = ReadAt(static_cast<DWORD>(position), m_window.bytes, sizeof m_window.bytes);
    m_window.start = position;
    m_window.held = static_cast<LONG>(got);
    const UINT copied = got < count ? got : count;
    std::memcpy(buffer, m_window.bytes, copied);
    return copied;
}

void CResFile::WriteAt(LONG position, const void* buffer, UINT count) {
    ForgetReadBytes();
    if (position < 0)
        Seek(position, begin);  // throws as a seek before the start does
    CFile::WriteAt(static_cast<DWORD>(position), buffer, count);
}
