/*
 * A SQLite virtual file system that wraps the default one and injects write failures. The
 * constructor registers it as the default, so connections opened afterwards go through it, and the
 * destructor makes the real one the default again. Opened files get a File header in front of the
 * real file's storage. Each callback forwards to the real file or VFS. Writes, truncates and syncs
 * on the data file and journal, plus every delete, pass through nextWrite. nextWrite counts them
 * in one shared State and decides, from the settings made by countOnly() or failAt(), whether this
 * write fails and with which error.
 */
#include "support/FaultyDisk.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace testing {

namespace {

// Shared by the callbacks and every FaultyDisk member. real is the wrapped VFS, and vfs is the
// record registered with SQLite.
struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    int writes = 0;
    int failAt = 0; // 0: nothing fails
    // False fails only the write numbered failAt; true fails that one and every later one.
    bool onward = false;
    FaultyDisk::Fault fault = FaultyDisk::Fault::IoError;
    // Set when a write has been made to fail. countOnly() and failAt() reset it.
    bool failed = false;
};

// A function-local static, since the C callbacks get no pointer back to a FaultyDisk object.
State& state() {
    static State s;
    return s;
}

// The file as the engine sees it, with the real file after it.
struct File {
    // Must stay the first member: SQLite hands back the sqlite3_file pointer, and file() casts it
    // straight to File.
    sqlite3_file base;
    bool watched; // the data file or its journal, not the engine's temporary files
    // The real file's storage starts right after this struct. That is why szOsFile is sizeof(File)
    // plus the real VFS's size.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* file(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

// Counts one write; the error it is to fail with, or SQLITE_OK.
int nextWrite(int ioError) {
    State& s = state();
    ++s.writes;
    // With failAt 3 and onward false, writes 1 and 2 pass, 3 fails and 4 onward pass again. With
    // onward true, 3 and every later write fail. failAt 0 lets everything through.
    if (s.failAt == 0 || s.writes < s.failAt || (s.writes > s.failAt && !s.onward))
        return SQLITE_OK;
    s.failed = true;
    const bool full = s.fault == FaultyDisk::Fault::DiskFull;
    // Set here so that vfsGetLastError reports the system error a real failing disk would leave.
    errno = full ? ENOSPC : EIO;
    // A full disk shows on writes; a sync or delete on a full disk fails as an I/O error.
    return full && ioError == SQLITE_IOERR_WRITE ? SQLITE_FULL : ioError;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = file(f)->real();
    // The real file is closed only if its open succeeded. Clearing this file's pMethods marks it
    // closed.
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return file(f)->real()->pMethods->xRead(file(f)->real(), p, n, off);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    // Only the data file and its journal are counted and failed. The engine's temporary files
    // always pass.
    if (file(f)->watched)
        if (const int rc = nextWrite(SQLITE_IOERR_WRITE))
            return rc;
    return file(f)->real()->pMethods->xWrite(file(f)->real(), p, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (file(f)->watched)
        if (const int rc = nextWrite(SQLITE_IOERR_TRUNCATE))
            return rc;
    return file(f)->real()->pMethods->xTruncate(file(f)->real(), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (file(f)->watched)
        if (const int rc = nextWrite(SQLITE_IOERR_FSYNC))
            return rc;
    return file(f)->real()->pMethods->xSync(file(f)->real(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return file(f)->real()->pMethods->xFileSize(file(f)->real(), size);
}
int xLock(sqlite3_file* f, int level) {
    return file(f)->real()->pMethods->xLock(file(f)->real(), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return file(f)->real()->pMethods->xUnlock(file(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return file(f)->real()->pMethods->xCheckReservedLock(file(f)->real(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return file(f)->real()->pMethods->xFileControl(file(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return file(f)->real()->pMethods->xSectorSize(file(f)->real());
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return file(f)->real()->pMethods->xDeviceCharacteristics(file(f)->real());
}

// Version 1 is enough: the data file keeps a rollback journal, so no shared memory or mapping.
const sqlite3_io_methods Methods = {
    1,         xClose,      xRead,         xWrite,           xTruncate,     xSync,
    xFileSize, xLock,       xUnlock,       xCheckReservedLock, xFileControl, xSectorSize,
    xDeviceCharacteristics, nullptr,       nullptr,          nullptr,       nullptr,
    nullptr,   nullptr};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    State& s = state();
    File* mine = file(f);
    // Null until the real open succeeds. SQLite calls xClose only on a file whose pMethods is set,
    // so a failed open is never closed through these methods.
    mine->base.pMethods = nullptr;
    // Whether a file is watched is fixed at open from its open flags.
    mine->watched = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    const int rc = s.real->xOpen(s.real, name, mine->real(), flags, outFlags);
    if (rc == SQLITE_OK)
        mine->base.pMethods = &Methods;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // Deletes are counted whatever the file. In the rollback-journal mode this is how the journal
    // is removed at commit.
    if (const int rc = nextWrite(SQLITE_IOERR_DELETE))
        return rc;
    return state().real->xDelete(state().real, name, syncDir);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state().real->xAccess(state().real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return state().real->xFullPathname(state().real, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return state().real->xDlOpen(state().real, name);
}
void vfsDlError(sqlite3_vfs*, int n, char* out) {
    state().real->xDlError(state().real, n, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) {
    return state().real->xDlSym(state().real, lib, sym);
}
void vfsDlClose(sqlite3_vfs*, void* lib) {
    state().real->xDlClose(state().real, lib);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) {
    return state().real->xRandomness(state().real, n, out);
}
int vfsSleep(sqlite3_vfs*, int us) {
    return state().real->xSleep(state().real, us);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return state().real->xCurrentTime(state().real, out);
}
// The engine asks this for the system's error number of a failed call, as the real disk does.
int vfsGetLastError(sqlite3_vfs*, int, char*) {
    return errno;
}

} // namespace

FaultyDisk::FaultyDisk() {
    State& s = state();
    // The current default VFS, which every call is forwarded to.
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = sqlite3_vfs{};
    s.vfs.iVersion = 1;
    // Reserves room for the File header plus the real file behind it.
    s.vfs.szOsFile = int(sizeof(File)) + s.real->szOsFile;
    s.vfs.mxPathname = s.real->mxPathname;
    s.vfs.zName = "faulty-disk";
    s.vfs.xOpen = vfsOpen;
    s.vfs.xDelete = vfsDelete;
    s.vfs.xAccess = vfsAccess;
    s.vfs.xFullPathname = vfsFullPathname;
    s.vfs.xDlOpen = vfsDlOpen;
    s.vfs.xDlError = vfsDlError;
    s.vfs.xDlSym = vfsDlSym;
    s.vfs.xDlClose = vfsDlClose;
    s.vfs.xRandomness = vfsRandomness;
    s.vfs.xSleep = vfsSleep;
    s.vfs.xCurrentTime = vfsCurrentTime;
    s.vfs.xGetLastError = vfsGetLastError;
    // Starts counting from zero with nothing failing.
    countOnly();
    // The second argument makes this the default VFS. Connections opened afterwards use it without
    // naming it.
    sqlite3_vfs_register(&s.vfs, 1);
}

FaultyDisk::~FaultyDisk() {
    State& s = state();
    // The real VFS is registered as default again, so later connections bypass the faults.
    sqlite3_vfs_unregister(&s.vfs);
    sqlite3_vfs_register(s.real, 1);
}

void FaultyDisk::countOnly() {
    State& s = state();
    s.writes = 0;
    s.failAt = 0;
    s.onward = false;
    s.failed = false;
}

// Resets the count, so n counts from this call. For example, failAt(1, ...) fails the very next
// watched write.
void FaultyDisk::failAt(int n, Fault fault, bool onward) {
    State& s = state();
    s.writes = 0;
    s.failAt = n;
    s.onward = onward;
    s.fault = fault;
    s.failed = false;
}

int FaultyDisk::writes() const {
    return state().writes;
}

bool FaultyDisk::failed() const {
    return state().failed;
}

} // namespace testing
