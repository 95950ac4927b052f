#include "data/FileInUse.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace data {

FileInUse::~FileInUse() {
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

QString FileInUse::markFile(const QString& dataFile) {
    return QFileInfo(dataFile).absoluteFilePath() + QStringLiteral("-inuse");
}

std::unique_ptr<FileInUse> FileInUse::lock(const QString& dataFile, bool exclusive, QString* error) {
    const QByteArray path = QFile::encodeName(markFile(dataFile));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(markFile(dataFile), QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    // flock, not fcntl: its locks belong to the open file, so two connections of one process
    // (a window and a restore in the same program, or a test) see each other.
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (error)
            *error = exclusive ? QStringLiteral("the data file is open in another copy of the program")
                               : QStringLiteral("the data file is being restored");
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileInUse>(new FileInUse(fd));
}

std::unique_ptr<FileInUse> FileInUse::share(const QString& dataFile, QString* error) {
    return lock(dataFile, false, error);
}

std::unique_ptr<FileInUse> FileInUse::exclusive(const QString& dataFile, QString* error) {
    return lock(dataFile, true, error);
}

} // namespace data
