#pragma once

#include <QString>
#include <memory>

namespace data {

// Which copies of the program have a data file open. SQLite locks the file only during a
// statement or a transaction, so an idle copy leaves no trace there; every copy therefore holds
// a shared lock on a small file beside the data file for as long as it is connected, and a
// restore takes it exclusively. The locks are the system's (flock): a copy that ends, however it
// ends, lets go of its own.
class FileInUse {
public:
    ~FileInUse();
    FileInUse(const FileInUse&) = delete;
    FileInUse& operator=(const FileInUse&) = delete;

    // The lock file of a data file: its name with "-inuse" added. Never removed: a copy that
    // opened it just before would otherwise lock a file nobody else sees.
    static QString markFile(const QString& dataFile);
    // A copy's mark while it works on the file; nullptr when the file is being restored (or the
    // lock file cannot be made), with the reason in error.
    static std::unique_ptr<FileInUse> share(const QString& dataFile, QString* error = nullptr);
    // The only mark there is; nullptr while any copy is connected.
    static std::unique_ptr<FileInUse> exclusive(const QString& dataFile, QString* error = nullptr);

private:
    explicit FileInUse(int fd) : m_fd(fd) {}
    static std::unique_ptr<FileInUse> lock(const QString& dataFile, bool exclusive, QString* error);
    int m_fd = -1;
};

} // namespace data
