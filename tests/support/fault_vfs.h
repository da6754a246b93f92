// Test support: an SQLite VFS over the system's one that fails on request and counts how
// long SQLite asked to sleep instead of sleeping. While one exists it is SQLite's default,
// so every connection the code under test opens goes through it. Busy waits (the busy
// handler's sleeps) and pauses taken with sqlite3_sleep become a clock a test can read.
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/engine/sqlite/sqlite_setup.h"

namespace testing_support {

class FaultVfs {
  public:
    // Error code the opening of a main database file fails with (0 = none), for the next
    // `openFailures` opens; only opens for writing when `onlyForWriting`.
    int openError = 0;
    int openFailures = 1 << 30;
    bool onlyForWriting = false;
    // Error code every write to any file fails with (0 = none): a full disk.
    int writeError = 0;
    // Writes that still succeed before every later one fails (-1 = no limit): the process
    // stops writing there, as if killed, while the test goes on.
    long long writesLeft = -1;
    long long writes = 0;  // writes to any file through this VFS (failed ones too)
    int writeErrno = 0;    // errno a failing write leaves (ENOSPC: a full disk)
    // Microseconds of sleep SQLite asked for since the start (none was taken).
    long long sleptUs = 0;
    int opens = 0;  // main database files opened (or refused) through this VFS
    int syncs = 0;  // files flushed to the disk (fsync) through this VFS

    FaultVfs() {
        eng::PrepareSqlite();  // before SQLite starts, as every connection the game opens does
        real_ = sqlite3_vfs_find(nullptr);
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.mxPathname = real_->mxPathname;
        vfs_.zName = "tarvex-test-faults";
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultVfs::Open;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* n, int s) { return Real(v)->xDelete(Real(v), n, s); };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* n, int f, int* r) { return Real(v)->xAccess(Real(v), n, f, r); };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
            return Real(v)->xFullPathname(Real(v), n, size, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* n) { return Real(v)->xDlOpen(Real(v), n); };
        vfs_.xDlError = [](sqlite3_vfs* v, int n, char* m) { Real(v)->xDlError(Real(v), n, m); };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* h, const char* s) { return Real(v)->xDlSym(Real(v), h, s); };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* h) { Real(v)->xDlClose(Real(v), h); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return Real(v)->xRandomness(Real(v), n, out); };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) {
            Self(v)->sleptUs += us;
            return us;
        };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* t) { return Real(v)->xCurrentTime(Real(v), t); };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* m) { return Real(v)->xGetLastError(Real(v), n, m); };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
            return Real(v)->xCurrentTimeInt64(Real(v), t);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    double sleptMs() const { return static_cast<double>(sleptUs) / 1000.0; }

  private:
    // Our file: the real file's handle follows it in the same allocation.
    struct File {
        sqlite3_file base;
        FaultVfs* owner;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static_assert(sizeof(File) % 8 == 0);

    static FaultVfs* Self(sqlite3_vfs* v) { return static_cast<FaultVfs*>(v->pAppData); }
    static sqlite3_vfs* Real(sqlite3_vfs* v) { return Self(v)->real_; }
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* R(sqlite3_file* f) { return Of(f)->real(); }

    static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        FaultVfs* self = Self(v);
        File* file = Of(f);
        file->base.pMethods = nullptr;
        file->owner = self;
        if (flags & SQLITE_OPEN_MAIN_DB) {
            ++self->opens;
            const bool writing = (flags & SQLITE_OPEN_READWRITE) != 0;
            if (self->openError && self->openFailures > 0 && (writing || !self->onlyForWriting)) {
                --self->openFailures;
                return self->openError;
            }
        }
        const int rc = self->real_->xOpen(self->real_, name, file->real(), flags, outFlags);
        if (file->real()->pMethods) file->base.pMethods = &kMethods;
        return rc;
    }

    // Defined after the class: its functions reach into FaultVfs, complete only there.
    static const sqlite3_io_methods kMethods;

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

inline const sqlite3_io_methods FaultVfs::kMethods = {
    3,
    [](sqlite3_file* f) {
        const int rc = R(f)->pMethods->xClose(R(f));
        return rc;
    },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), b, n, o); },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        FaultVfs* owner = Of(f)->owner;
        ++owner->writes;
        if (owner->writeError) {
            if (owner->writeErrno) errno = owner->writeErrno;
            return owner->writeError;
        }
        if (owner->writesLeft == 0) return SQLITE_IOERR_WRITE;
        if (owner->writesLeft > 0) --owner->writesLeft;
        return R(f)->pMethods->xWrite(R(f), b, n, o);
    },
    [](sqlite3_file* f, sqlite3_int64 s) { return R(f)->pMethods->xTruncate(R(f), s); },
    [](sqlite3_file* f, int flags) {
        ++Of(f)->owner->syncs;
        return R(f)->pMethods->xSync(R(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* s) { return R(f)->pMethods->xFileSize(R(f), s); },
    [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); },
    [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); },
    [](sqlite3_file* f, int* r) { return R(f)->pMethods->xCheckReservedLock(R(f), r); },
    [](sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); },
    [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
    [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
    [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
        return R(f)->pMethods->xShmMap(R(f), pg, sz, ext, p);
    },
    [](sqlite3_file* f, int off, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), off, n, flags); },
    [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
    [](sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return R(f)->pMethods->xFetch(R(f), o, n, p); },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->pMethods->xUnfetch(R(f), o, p); },
};

}  // namespace testing_support
