#include "diskfile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace xls {
namespace {

// An open file descriptor, closed at the end of its scope unless closed before.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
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

// Where the folder is missing, or what stands in its place is no folder.
bool folderMissing(const QByteArray& folder)
{
    struct stat info;
    if (::stat(folder.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return !S_ISDIR(info.st_mode);
}

// Why a step of the save failed, from its errno. A name that is not there
// means a missing folder only where the folder is indeed missing: a file of
// the save's own that vanished while the folder stands is a failed write.
Error reasonOf(int code, const QByteArray& folder)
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
        return folderMissing(folder) ? Error::FolderMissing : Error::CannotWrite;
    case ELOOP:
        return Error::LinkLoop;
    default:
        return Error::CannotWrite;
    }
}

// A file system that cannot sync (EINVAL) keeps nothing back to be synced.
bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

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

// Opened to take a flock on: for writing, as network file systems lock only
// such files, and without blocking, so that a program holding a lease on the
// file (a file server, a sync tool) is asked to let go instead of hanging
// the save. `folder` is a folder's descriptor, or AT_FDCWD.
int openToLock(int folder, const char* name)
{
    return ::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Whether `name` still names the file open as `fd`: a lock taken on a file
// counts only then, as the name may have gone over to another file while
// the lock was waited for. `flags` are fstatat's.
bool stillNamed(int fd, int folder, const char* name, int flags)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name, &named, flags) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray fileNameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// The file that a save of `path` writes: through a chain of symbolic links,
// the file the last one names, each link read relative to its own folder,
// whether or not that file exists yet. Sets `target`, or fails with
// LinkLoop where the links never end.
Error followLinks(const QByteArray& path, QByteArray* target)
{
    // The kernel's own limit on the links it follows in one path.
    constexpr int mostLinks = 40;
    QByteArray current = path;
    for (int links = 0; links <= mostLinks; ++links) {
        struct stat info;
        const bool there = ::lstat(current.constData(), &info) == 0;
        if (!there && errno == ELOOP)
            return Error::LinkLoop; // a loop among the folders of the path
        if (!there || !S_ISLNK(info.st_mode)) {
            *target = current;
            return Error::None;
        }
        QByteArray named(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.constData(), named.data(), size_t(named.size()));
        if (length <= 0 || length >= named.size()) {
            const int code = length < 0 ? errno : ENAMETOOLONG;
            return reasonOf(code, folderOf(current));
        }
        named.truncate(length);
        current = named.startsWith('/') ? named : folderOf(current) + '/' + named;
    }
    return Error::LinkLoop;
}

// The temporary files of saves of `fileName`: ".NAME.XXXXXX.kaydediliyor",
// XXXXXX a save's own six letters and digits, with a digest of NAME in its
// place where the whole would be longer than a file name may be.
class TemporaryName {
public:
    explicit TemporaryName(const QByteArray& fileName)
    {
        m_prefix = '.' + fileName + '.';
        if (m_prefix.size() + uniqueLength + suffix().size() > NAME_MAX)
            m_prefix = '.' + QCryptographicHash::hash(fileName, QCryptographicHash::Sha1).toHex() + '.';
    }

    QByteArray fresh() const
    {
        static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        QByteArray unique(uniqueLength, '\0');
        for (char& c : unique)
            c = letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)];
        return m_prefix + unique + suffix();
    }

    bool matches(const QByteArray& name) const
    {
        if (name.size() != m_prefix.size() + uniqueLength + suffix().size() || !name.startsWith(m_prefix)
            || !name.endsWith(suffix()))
            return false;
        const QByteArray unique = name.mid(m_prefix.size(), uniqueLength);
        return std::all_of(unique.begin(), unique.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
    }

private:
    static constexpr int uniqueLength = 6;
    static QByteArray suffix() { return QByteArrayLiteral(".kaydediliyor"); }

    QByteArray m_prefix;
};

// The lock that saves of one file agree on: an exclusive flock on the file
// they replace, held until the new file has taken its name. A save that
// renames its file into place while another waits leaves the waiter holding
// a lock on a file that no longer has the name, so the lock counts only once
// the name is seen to be still the locked file's. A save to a name that no
// file holds, or on a file system without such locks, has none to take: the
// saves' own temporary files keep them apart.
class SaveLock {
public:
    Error take(const QByteArray& target)
    {
        const QDeadlineTimer deadline{std::chrono::seconds(saveWaitSeconds)};
        for (;;) {
            struct stat named;
            if (::stat(target.constData(), &named) != 0 || !S_ISREG(named.st_mode))
                return Error::None;
            // A file that may not be written is not replaced either; one
            // that a program holds a lease on is waited for here.
            m_file.reset(openToLock(AT_FDCWD, target.constData()));
            if (!m_file) {
                const int code = errno;
                if (code == ENOENT)
                    return Error::None;
                if (code != EWOULDBLOCK)
                    return reasonOf(code, folderOf(target));
                if (!waitBefore(deadline))
                    return Error::SavingElsewhere;
                continue;
            }
            while (::flock(m_file.get(), LOCK_EX | LOCK_NB) != 0) {
                if (errno != EWOULDBLOCK && errno != EINTR) {
                    m_file.reset();
                    return Error::None;
                }
                if (!waitBefore(deadline)) {
                    m_file.reset();
                    return Error::SavingElsewhere;
                }
            }
            if (stillNamed(m_file.get(), AT_FDCWD, target.constData(), 0))
                return Error::None;
            m_file.reset(); // replaced by the save we waited for: that file's turn
        }
    }

private:
    // Waits a moment for another program, unless the wait is over.
    static bool waitBefore(const QDeadlineTimer& deadline)
    {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
        return true;
    }

    Descriptor m_file;
};

// A save's temporary file, created under a name no other save uses and
// locked for as long as the save may still need it, so that another save
// of the file can tell it from one that a stopped save left behind.
class TemporaryFile {
public:
    // Made with no more permissions than `mode`, those of the file it
    // replaces: what it holds is no more open to others while it is written.
    Error create(const QByteArray& folder, const TemporaryName& names, mode_t mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray path = folder + '/' + names.fresh();
            Descriptor file(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (!file) {
                const int code = errno;
                if (code == EEXIST)
                    continue;
                return reasonOf(code, folder);
            }
            // Another save removes one that is not locked: until this file
            // is locked and seen to have its name still, it may be gone. A
            // file system without such locks keeps no stopped save's file
            // apart from a live one, and none is removed there.
            const bool taken = ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
            const bool ours = stillNamed(file.get(), AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW);
            if (!taken && ours)
                ::unlink(path.constData()); // not left to a save that may not remove it
            if (!taken || !ours)
                continue;
            // The lock lives as long as this second descriptor, past the
            // close that reports the last writes.
            m_lock.reset(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
            if (!m_lock) {
                const int code = errno;
                ::unlink(path.constData());
                return reasonOf(code, folder);
            }
            m_file.reset(file.release());
            m_path = path;
            return Error::None;
        }
        return Error::CannotWrite;
    }

    ~TemporaryFile()
    {
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }

    int descriptor() const { return m_file.get(); }
    bool close() { return m_file.close(); }
    const QByteArray& path() const { return m_path; }
    // It has taken the workbook's name: nothing of it is left to remove.
    void renamed() { m_path.clear(); }

private:
    Descriptor m_file;
    Descriptor m_lock;
    QByteArray m_path;
};

// Removes what saves of the file that were stopped part way left in its
// folder: their temporary files that no live save holds locked. A folder
// that cannot be read is left as it is.
void removeLeftovers(const QByteArray& folder, const TemporaryName& names)
{
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!names.matches(name))
            continue;
        struct stat named;
        if (::fstatat(::dirfd(listing), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
            continue;
        const Descriptor left(openToLock(::dirfd(listing), entry->d_name));
        if (left && ::flock(left.get(), LOCK_EX | LOCK_NB) == 0
            && stillNamed(left.get(), ::dirfd(listing), entry->d_name, AT_SYMLINK_NOFOLLOW))
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

} // namespace

Error replaceFile(const QString& path, const QByteArray& bytes)
{
    QByteArray target;
    if (const Error e = followLinks(QFile::encodeName(path), &target); e != Error::None)
        return e;
    const QByteArray folder = folderOf(target);
    if (folderMissing(folder))
        return Error::FolderMissing;

    SaveLock lock;
    if (const Error e = lock.take(target); e != Error::None)
        return e;
    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Error::CannotWrite;
    const TemporaryName names(fileNameOf(target));
    removeLeftovers(folder, names);
    TemporaryFile temporary;
    if (const Error e = temporary.create(folder, names, exists ? existing.st_mode & 0777 : 0666); e != Error::None)
        return e;
    // A folder that may be written but not read cannot be opened to be
    // synced; the file system syncs it in its own time.
    const Descriptor folderFile(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool ready = writeAll(temporary.descriptor(), bytes)
                       && (!exists || ::fchmod(temporary.descriptor(), existing.st_mode & 07777) == 0)
                       && synced(temporary.descriptor()) && temporary.close()
                       && (!folderFile || synced(folderFile.get()))
                       && ::rename(temporary.path().constData(), target.constData()) == 0;
    if (!ready)
        return reasonOf(errno, folder);
    temporary.renamed();
    // The new name is on the disk only once the folder is synced again.
    return !folderFile || synced(folderFile.get()) ? Error::None : reasonOf(errno, folder);
}

} // namespace xls
