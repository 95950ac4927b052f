/*
 * Backs up, checks and restores the SQLite data file, and words the failures for the user. A
 * backup claims a new target name and copies the open database page by page inside a read
 * transaction. It then syncs the copy to disk and runs the integrity check, removing the copy on
 * any failure. A restore checks the backup, takes exclusive use of the data file and makes sure no
 * other connection is mid-transaction. It then copies the backup beside the data file, renames the
 * old file aside and the copy into place, and syncs the folder.
 */
#include "transfer/Backup.h"

#include "data/Database.h"
#include "data/FileInUse.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

namespace transfer {

namespace {

// Pages copied per step: small enough for a progress bar to move, large enough to be quick.
constexpr int PagesPerStep = 512;
// How long a restore waits for a copy that is in the middle of a save.
constexpr int RestoreWaitMs = 2000;

// Paths in failures are made absolute, so the message names the exact file.
FileFailure failure(FileFailure::Reason reason, const QString& path, const QString& detail = {}) {
    return FileFailure{reason, QFileInfo(path).absoluteFilePath(), detail};
}

// The target's own connection, closed however the copy ends.
struct Target {
    // Null until sqlite3_open_v2; the destructor closes it on every return path, including the
    // early failures.
    sqlite3* db = nullptr;
    ~Target() {
        if (db)
            sqlite3_close_v2(db);
    }
};

// The source's read transaction: while it lasts, no other copy can commit, so every page
// copied belongs to the same state of the file.
class ReadSnapshot {
public:
    explicit ReadSnapshot(data::Database& db) : m_db(db) {
        // Begins a read transaction and reads the schema at once; if either step fails, ok() stays
        // false.
        m_ok = m_db.begin(data::Database::Lock::Read) &&
               m_db.execute(QStringLiteral("select count(*) from sqlite_master")) >= 0;
    }
    ~ReadSnapshot() {
        // Rolls back only while a transaction is open, which also covers a constructor that began
        // but failed its read.
        if (m_db.inTransaction())
            m_db.rollback();
    }
    bool ok() const { return m_ok; }

private:
    data::Database& m_db;
    bool m_ok = false;
};

// Opens read-write to get a handle for fsync; returns false if the file cannot be opened or
// synced.
bool syncFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return ::fsync(file.handle()) == 0;
}

void syncFolder(const QString& path) {
    // Syncs the folder entry itself so that completed renames reach the disk; a folder that cannot
    // be opened is skipped without error.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A name beside the data file that is not taken yet.
QString keptName(const QString& dataFile) {
    // The stamp has one-second resolution, so a second replacement within the same second gets -2,
    // then -3 and so on; a name whose journal exists also counts as taken.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = QStringLiteral("%1.replaced-%2").arg(dataFile, stamp);
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-journal")); ++n)
        name = QStringLiteral("%1.replaced-%2-%3").arg(dataFile, stamp).arg(n);
    return name;
}

// Copies in 1 MiB reads, reporting bytes done against the source size after each one; NewOnly
// refuses a target that already exists.
bool copyWithProgress(const QString& from, const QString& to, const Progress& progress, QString* error) {
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = out.errorString();
        return false;
    }
    const qint64 total = in.size();
    qint64 done = 0;
    QByteArray chunk;
    // An empty read ends the loop both at end of file and on a read error, so the error is checked
    // after the loop.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            *error = out.errorString();
            return false;
        }
        done += chunk.size();
        if (progress)
            progress(done, total);
    }
    if (in.error() != QFileDevice::NoError) {
        *error = in.errorString();
        return false;
    }
    // Qt's buffer is flushed before fsync, so every byte is on disk before the caller renames the
    // copy into place.
    out.flush();
    if (::fsync(out.handle()) != 0) {
        *error = QStringLiteral("the copy could not be written to disk");
        return false;
    }
    return true;
}

} // namespace

QString describe(const FileFailure& f, bool chinese) {
    QString text;
    // Each reason has an English and a Chinese text with %1 for the path; a detail, when present,
    // follows in parentheses.
    switch (f.reason) {
    case FileFailure::TargetExists:
        text = chinese ? QStringLiteral("檔案 %1 已存在。備份不會覆蓋任何檔案,請選擇另一個名稱。")
                       : QStringLiteral("The file %1 already exists. A backup never overwrites a file; "
                                        "please choose another name.");
        break;
    case FileFailure::CannotWrite:
        text = chinese ? QStringLiteral("無法寫入 %1。") : QStringLiteral("Cannot write %1.");
        break;
    case FileFailure::CopyFailed:
        text = chinese ? QStringLiteral("無法複製資料檔到 %1,未留下任何檔案。")
                       : QStringLiteral("The data file could not be copied to %1; nothing was left behind.");
        break;
    case FileFailure::CheckFailed:
        text = chinese ? QStringLiteral("%1 未通過完整性檢查。")
                       : QStringLiteral("%1 did not pass the integrity check.");
        break;
    case FileFailure::NotADataFile:
        text = chinese ? QStringLiteral("%1 不是可用的資料檔備份(須能以資料密碼開啟)。")
                       : QStringLiteral("%1 is not a usable backup of the data file (it must open with the "
                                        "data password).");
        break;
    case FileFailure::SameFile:
        text = chinese ? QStringLiteral("%1 就是資料檔本身,無法以它還原。")
                       : QStringLiteral("%1 is the data file itself; it cannot be restored from itself.");
        break;
    case FileFailure::InUse:
        text = chinese ? QStringLiteral("資料檔 %1 正被另一個程式開啟,未作還原。請先關閉其他所有程式,再試一次。")
                       : QStringLiteral("The data file %1 is open in another copy of the program; nothing "
                                        "was restored. Close every other copy and try again.");
        break;
    case FileFailure::ReplaceFailed:
        text = chinese ? QStringLiteral("無法替換資料檔 %1,資料檔保持不變。")
                       : QStringLiteral("The data file %1 could not be replaced; it is left as it was.");
        break;
    }
    text = text.arg(f.path);
    if (!f.detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(f.detail);
    return text;
}

std::optional<FileFailure> CheckDataFile(const QString& path, const QString& password) {
    QString error;
    std::unique_ptr<data::Database> db = data::Database::open(path, password, &error);
    if (!db)
        return failure(FileFailure::NotADataFile, path, error);
    // The integrity check returns one row per problem, or a single row reading ok.
    data::Cursor check = db->query(QStringLiteral("PRAGMA integrity_check"));
    if (!check.ok())
        return failure(FileFailure::CheckFailed, path, check.error());
    QStringList problems;
    for (; !check.eof(); check.next())
        problems << check.field(0).toString();
    if (!check.ok())
        return failure(FileFailure::CheckFailed, path, check.error());
    // Anything but exactly one ok row fails, with a detail listing at most the first five
    // problems.
    if (problems != QStringList{QStringLiteral("ok")})
        return failure(FileFailure::CheckFailed, path, problems.mid(0, 5).join(QStringLiteral("; ")));
    return std::nullopt;
}

std::optional<FileFailure> BackupDataFile(data::Database& source, const QString& target,
                                          const QString& password, const Progress& progress) {
    // A database without a local handle is on a server and cannot be copied page by page.
    const QString path = QFileInfo(target).absoluteFilePath();
    // A server's database is backed up by the server's own tools (or copied to a file).
    if (!source.handle())
        return failure(FileFailure::CopyFailed, path, QStringLiteral("the data is on a server, not in a file"));
    // A symlink counts as existing even when its target does not, so the backup never writes
    // through a link.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return failure(FileFailure::TargetExists, path);
    {
        // Made here and now, refusing a file that appeared meanwhile: nothing is ever overwritten.
        QFile claim(path);
        // NewOnly makes the claim fail on a file that appeared since the check, giving
        // TargetExists; any other open failure gives CannotWrite.
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return failure(claim.exists() ? FileFailure::TargetExists : FileFailure::CannotWrite, path,
                           claim.errorString());
    }
    // Removes the claimed file and any journal, so a failed backup leaves nothing behind; every
    // failure after the claim goes through it.
    auto discard = [&path](FileFailure f) {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        return f;
    };

    {
        Target dest;
        const QByteArray file = QFile::encodeName(path);
        // Opens the claimed empty file without the create flag, so the claimed file must still be
        // there.
        if (sqlite3_open_v2(file.constData(), &dest.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return discard(failure(FileFailure::CannotWrite, path, QString::fromUtf8(sqlite3_errmsg(dest.db))));
        // The same password: the copy opens wherever the data file opens.
        const QByteArray key = password.toUtf8();
        sqlite3_key(dest.db, key.constData(), int(key.size()));

        // A source already inside a transaction is refused at once rather than waited for.
        if (source.inTransaction())
            return discard(failure(FileFailure::CopyFailed, path, QStringLiteral("the data file is being saved")));
        ReadSnapshot snapshot(source);
        if (!snapshot.ok())
            return discard(failure(FileFailure::CopyFailed, path, source.lastError()));
        // Copies from the source's main database into the target's main database.
        sqlite3_backup* backup = sqlite3_backup_init(dest.db, "main", source.handle(), "main");
        if (!backup)
            return discard(failure(FileFailure::CopyFailed, path, QString::fromUtf8(sqlite3_errmsg(dest.db))));
        int rc;
        do {
            // Each step copies up to 512 pages, and progress reports pages done against the total:
            // with 2000 pages and 800 remaining it reports 1200 of 2000.
            rc = sqlite3_backup_step(backup, PagesPerStep);
            if (progress) {
                const int total = sqlite3_backup_pagecount(backup);
                progress(total - sqlite3_backup_remaining(backup), total);
            }
            // A busy or locked step is retried after 20 ms, OK means pages remain, and any other
            // code ends the loop.
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                QThread::msleep(20);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        // Finish runs on every outcome and releases the backup before the last step code decides
        // success.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            return discard(failure(FileFailure::CopyFailed, path, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    // The target connection closed at the end of the block above, so the sync and the check work
    // on the finished file.
    if (!syncFile(path))
        return discard(failure(FileFailure::CannotWrite, path));
    // The check reopens the copy with the password and runs the integrity check; its detail is
    // kept under CheckFailed.
    if (std::optional<FileFailure> bad = CheckDataFile(path, password))
        return discard(failure(FileFailure::CheckFailed, path, bad->detail));
    return std::nullopt;
}

std::optional<FileFailure> RestoreDataFile(const QString& backup, const QString& dataFile,
                                           const QString& password, Restored* restored,
                                           const Progress& progress) {
    const QString from = QFileInfo(backup).absoluteFilePath();
    // A restore cannot replace a database on a server.
    if (data::Database::isServerLocation(dataFile))
        return failure(FileFailure::ReplaceFailed, dataFile, QStringLiteral("the data is on a server, not in a file"));
    const QString to = QFileInfo(dataFile).absoluteFilePath();
    // Canonical paths resolve links, so a backup that reaches the data file by another path is
    // refused; the existence test keeps two missing paths, whose canonical forms are both empty,
    // from matching.
    if (QFileInfo::exists(to) && QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return failure(FileFailure::SameFile, from);
    // The backup must open with the password and pass the integrity check before the data file is
    // touched.
    if (std::optional<FileFailure> bad = CheckDataFile(from, password))
        return bad;

    QString error;
    // Exclusive use of the data file, held until the function returns; it is refused when another
    // copy holds it.
    std::unique_ptr<data::FileInUse> alone = data::FileInUse::exclusive(to, &error);
    if (!alone)
        return failure(FileFailure::InUse, to);

    const QString journal = to + QStringLiteral("-journal");
    if (QFileInfo(to).isFile()) {
        // A copy that holds no mark (an older one, or the sqlcipher shell) may still be working on
        // the file: it must not be in a transaction. Opening also rolls back a journal left by a
        // copy that died while saving, so the journal cannot be applied to the restored file.
        const int wait = data::Database::busyTimeoutMs();
        // The busy timeout is raised to two seconds only for this open and is put back afterwards,
        // whatever the outcome.
        data::Database::setBusyTimeoutMs(RestoreWaitMs);
        std::unique_ptr<data::Database> current = data::Database::open(to, password, &error);
        bool busy = false;
        if (current) {
            // An exclusive begin that fails as busy means another connection is in a transaction;
            // a begin that succeeds is rolled back at once, with nothing written.
            busy = !current->begin(data::Database::Lock::Exclusive) && current->lastErrorWasBusy();
            if (current->inTransaction())
                current->rollback();
            current.reset();
        }
        data::Database::setBusyTimeoutMs(wait);
        if (busy)
            return failure(FileFailure::InUse, to);
        // A file that does not open (damaged, or another password) is what a restore is for; it is
        // kept beside like any other.
    }

    // The copy goes to a separate name first, so the data file stays untouched until the copy is
    // complete and synced; a leftover from an earlier attempt is removed because the copy refuses
    // an existing target.
    const QString incoming = to + QStringLiteral(".restoring");
    QFile::remove(incoming);
    if (!copyWithProgress(from, incoming, progress, &error)) {
        QFile::remove(incoming);
        return failure(FileFailure::CannotWrite, incoming, error);
    }

    QString kept;
    if (QFileInfo::exists(to)) {
        kept = keptName(to);
        // If the old file cannot be moved aside, the copy is removed and the data file stays where
        // it was.
        if (!QFile::rename(to, kept)) {
            QFile::remove(incoming);
            return failure(FileFailure::ReplaceFailed, to, QStringLiteral("cannot rename it"));
        }
        // A journal that survived belongs to the replaced file, never to the restored one.
        if (QFileInfo::exists(journal))
            QFile::rename(journal, kept + QStringLiteral("-journal"));
    }
    // If the copy cannot take the name, the old file is renamed back, so the data file is not left
    // missing as long as that rename succeeds.
    if (!QFile::rename(incoming, to)) {
        if (!kept.isEmpty())
            QFile::rename(kept, to);
        QFile::remove(incoming);
        return failure(FileFailure::ReplaceFailed, to, QStringLiteral("cannot rename the restored copy"));
    }
    syncFolder(QFileInfo(to).absolutePath()); // the renames themselves
    // keptAs stays empty when there was no data file to replace.
    if (restored)
        restored->keptAs = kept;
    return std::nullopt;
}

} // namespace transfer
