#include "diskfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xls {
namespace {

Error reasonOf(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return Error::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return Error::AccessDenied;
    case ENOENT:
    case ENOTDIR:
        return Error::FolderMissing;
    default:
        return Error::CannotWrite;
    }
}

// A file system that cannot sync (EINVAL) keeps nothing back to be synced.
bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// An open file descriptor, closed at the end of its scope unless closed before.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Closing can report a write that failed late (on network file systems).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The file that a save of `path` replaces: through a symbolic link, the file
// it points to.
QString replacedFile(const QString& path)
{
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : QString();
    return target.isEmpty() ? path : target;
}

} // namespace

QString temporaryFileFor(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = QStringLiteral(".kaydediliyor");
    const QString beside = u'.' + info.fileName() + suffix;
    if (QFile::encodeName(beside).size() <= NAME_MAX)
        return info.dir().filePath(beside);
    // A name too long for the file system once the suffix is added: a digest
    // of it stands in, the same one each time.
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(info.fileName()), QCryptographicHash::Sha1).toHex();
    return info.dir().filePath(u'.' + QString::fromLatin1(digest) + suffix);
}

Error replaceFile(const QString& path, const QByteArray& bytes)
{
    const QString target = replacedFile(path);
    if (QFileInfo(target).isDir())
        return Error::CannotWrite;
    const QByteArray targetName = QFile::encodeName(target);
    struct stat existing;
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    // A file that may not be written is not replaced either.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return reasonOf(errno);

    const QByteArray temporary = QFile::encodeName(temporaryFileFor(target));
    if (::unlink(temporary.constData()) != 0 && errno != ENOENT)
        return reasonOf(errno);
    Descriptor file(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file)
        return reasonOf(errno);
    const Descriptor folder(
        ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool ready = folder && writeAll(file.get(), bytes)
                       && (!exists || ::fchmod(file.get(), existing.st_mode & 07777) == 0) && synced(file.get())
                       && file.close() && synced(folder.get())
                       && ::rename(temporary.constData(), targetName.constData()) == 0;
    if (!ready) {
        const int code = errno;
        ::unlink(temporary.constData());
        return reasonOf(code);
    }
    // The new name is on the disk only once the folder is synced again.
    return synced(folder.get()) ? Error::None : reasonOf(errno);
}

} // namespace xls
