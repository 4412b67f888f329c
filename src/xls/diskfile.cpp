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
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace xls {

void Waiting::pause(std::chrono::milliseconds moment) { QThread::msleep(quint32(moment.count())); }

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

// Whether the folder open as `folder` has gone from the disk since.
bool folderMissing(int folder)
{
    struct stat info;
    return ::fstat(folder, &info) != 0 || info.st_nlink == 0;
}

// Why a step of the save failed, from its errno. A name that is not there
// means a missing folder only where the folder (open as `folder`) is indeed
// gone: a file of the save's own that vanished while the folder stands is a
// failed write.
Error reasonOf(int code, int folder)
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
    case ENAMETOOLONG:
        return Error::PathTooLong;
    default:
        return Error::CannotWrite;
    }
}

// Why a reading failed, from its errno.
Error readingReason(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return Error::FileMissing;
    case ELOOP:
        return Error::LinkLoop;
    case ENAMETOOLONG:
        return Error::PathTooLong;
    default:
        return Error::CannotOpen;
    }
}

// What stands at a name where a regular file is read or replaced, and is not
// one: it is left as it is.
Error notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return Error::IsAFolder;
    if (S_ISFIFO(mode))
        return Error::IsAPipe;
    if (S_ISSOCK(mode))
        return Error::IsASocket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Error::IsADevice;
    return Error::CannotWrite; // a link that took the name while the save went on
}

// A wait for another program that has the file in use, a moment at a time
// as `waiting` spends it, until waitSeconds have passed since it was set.
class Wait {
public:
    explicit Wait(Waiting* waiting) : m_waiting(waiting ? waiting : &sleeping()) {}
    ~Wait()
    {
        if (m_begun)
            m_waiting->over();
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

    // Waits a moment, unless the time is up.
    bool aMoment()
    {
        if (m_deadline.hasExpired())
            return false;
        m_begun = true;
        m_waiting->pause(std::chrono::milliseconds(5));
        return true;
    }

private:
    static Waiting& sleeping()
    {
        static Waiting threadSleeps;
        return threadSleeps;
    }

    Waiting* m_waiting;
    QDeadlineTimer m_deadline{std::chrono::seconds(waitSeconds)};
    bool m_begun = false;
};

// Opens never block: a program that holds a lease on the file (a file
// server, a sync tool) is asked to let go by the open that fails, and the
// caller waits for it. Nor does a terminal that stands at a name become the
// program's own.
constexpr int neverBlocking = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Opens `name` (in the folder open as `folder`, or AT_FDCWD) with `flags`,
// waiting as `wait` lets it for a program that holds a lease on the file.
// 0, or the open's errno: EWOULDBLOCK once the wait is up.
int openWaiting(int folder, const char* name, int flags, Wait& wait, Descriptor* file)
{
    file->reset();
    for (;;) {
        file->reset(::openat(folder, name, flags | neverBlocking));
        if (*file)
            return 0;
        const int code = errno;
        if (code == EINTR)
            continue;
        if (code != EWOULDBLOCK || !wait.aMoment())
            return code;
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

// How a file is opened to take a flock on: for writing, as network file
// systems lock only such files, and never through a link.
constexpr int toLock = O_WRONLY | O_NOFOLLOW;

// Whether `name` still names the file open as `fd`: a lock taken on a file
// counts only then, as the name may have gone over to another file while
// the lock was waited for. `flags` are fstatat's.
bool stillNamed(int fd, int folder, const char* name, int flags)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name, &named, flags) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// Whether the system's protection of shared folders lets this user follow
// a link made by `owner` in a folder of `folder`'s mode and owner. A folder
// that is sticky and writable by all (/tmp, a class's shared folder) is
// where another user may put a link named like the user's file, pointing at
// another of the user's files; a link there is followed only where the user
// or the folder's owner made it. The save holds to this whatever the
// system's own setting.
bool mayFollow(const struct stat& folder, uid_t owner)
{
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || owner == folder.st_uid || owner == ::geteuid();
}

// Where a save writes: a name in a folder. The folder is held open, so that
// no folder on the way that is renamed, or replaced by a link, once it has
// been looked at can send the save elsewhere; every later step goes by the
// name in it. No name: the path names a folder.
struct Destination {
    Descriptor folder;
    QByteArray name;
};

// Where a save of `path` writes. Every link on the way, of a folder or of
// the file, is read relative to its own folder and followed where mayFollow
// lets it; the last name need not exist yet. Each folder is opened as it is
// reached, never through a link. Fails with FolderMissing where a folder on
// the way is missing or is no folder, LinkLoop where the links never end,
// or UnsafeLink.
Error resolvePath(const QByteArray& path, Destination* destination)
{
    // The kernel's own limit on the links it follows in one path.
    constexpr int mostLinks = 40;
    constexpr int asFolder = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    const auto startAt = [](const QByteArray& from) { return ::open(from.startsWith('/') ? "/" : ".", asFolder); };
    Descriptor folder(startAt(path));
    if (!folder)
        return reasonOf(errno, -1);
    std::deque<QByteArray> names;
    const auto prepend = [&names](const QByteArray& part) {
        const QByteArrayList split = part.split('/');
        names.insert(names.begin(), split.begin(), split.end());
    };
    prepend(path);
    int links = 0;
    while (!names.empty()) {
        const QByteArray name = names.front();
        names.pop_front();
        if (name.isEmpty() || name == ".")
            continue;
        const bool last = names.empty();
        struct stat info;
        if (::fstatat(folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            const int code = errno;
            if (code != ENOENT || !last)
                return code == ENOENT || code == ENOTDIR ? Error::FolderMissing : reasonOf(code, folder.get());
        } else if (S_ISLNK(info.st_mode)) {
            if (++links > mostLinks)
                return Error::LinkLoop;
            struct stat folderInfo;
            if (::fstat(folder.get(), &folderInfo) != 0)
                return reasonOf(errno, folder.get());
            if (!mayFollow(folderInfo, info.st_uid))
                return Error::UnsafeLink;
            QByteArray named(PATH_MAX, '\0');
            const ssize_t length = ::readlinkat(folder.get(), name.constData(), named.data(), size_t(named.size()));
            if (length <= 0 || length >= named.size())
                return reasonOf(length < 0 ? errno : ENAMETOOLONG, folder.get());
            named.truncate(length);
            if (named.startsWith('/'))
                folder.reset(startAt(named));
            prepend(named);
            continue;
        } else if (!last || S_ISDIR(info.st_mode)) {
            // A folder on the way, ".." among them.
            Descriptor next(::openat(folder.get(), name.constData(), asFolder));
            if (!next) {
                const int code = errno;
                return code == ENOENT || code == ENOTDIR || code == ELOOP ? Error::FolderMissing
                                                                          : reasonOf(code, folder.get());
            }
            folder.reset(next.release());
            continue;
        }
        destination->folder.reset(folder.release());
        destination->name = name;
        return Error::None;
    }
    destination->folder.reset(folder.release());
    return Error::None;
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
    Error take(int folder, const char* name, Waiting* waiting)
    {
        Wait wait(waiting);
        for (;;) {
            struct stat named;
            if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
                return Error::None;
            // A file that may not be written is not replaced either. One
            // that has given its name to a link meanwhile is what follows.
            if (const int code = openWaiting(folder, name, toLock, wait, &m_file); code != 0) {
                if (code == ENOENT || code == ELOOP)
                    return Error::None;
                return code == EWOULDBLOCK ? Error::InUse : reasonOf(code, folder);
            }
            while (::flock(m_file.get(), LOCK_EX | LOCK_NB) != 0) {
                if (errno != EWOULDBLOCK && errno != EINTR) {
                    m_file.reset();
                    return Error::None;
                }
                if (!wait.aMoment()) {
                    m_file.reset();
                    return Error::InUse;
                }
            }
            if (stillNamed(m_file.get(), folder, name, AT_SYMLINK_NOFOLLOW))
                return Error::None;
            m_file.reset(); // replaced by the save we waited for: that file's turn
        }
    }

private:
    Descriptor m_file;
};

// A save's temporary file, created under a name no other save uses and
// locked for as long as the save may still need it, so that another save
// of the file can tell it from one that a stopped save left behind.
class TemporaryFile {
public:
    // Made with no more permissions than `mode`, those of the file it
    // replaces: what it holds is no more open to others while it is written.
    // `folder` stays open for as long as the file.
    Error create(int folder, const TemporaryName& names, mode_t mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = names.fresh();
            Descriptor file(
                ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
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
            const bool ours = stillNamed(file.get(), folder, name.constData(), AT_SYMLINK_NOFOLLOW);
            if (!taken && ours)
                ::unlinkat(folder, name.constData(), 0); // not left to a save that may not remove it
            if (!taken || !ours)
                continue;
            // The lock lives as long as this second descriptor, past the
            // close that reports the last writes.
            m_lock.reset(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
            if (!m_lock) {
                const int code = errno;
                ::unlinkat(folder, name.constData(), 0);
                return reasonOf(code, folder);
            }
            m_file.reset(file.release());
            m_folder = folder;
            m_name = name;
            return Error::None;
        }
        return Error::CannotWrite;
    }

    ~TemporaryFile()
    {
        if (!m_name.isEmpty())
            ::unlinkat(m_folder, m_name.constData(), 0);
    }

    int descriptor() const { return m_file.get(); }
    bool close() { return m_file.close(); }
    const QByteArray& name() const { return m_name; }
    // It has taken the workbook's name: nothing of it is left to remove.
    void renamed() { m_name.clear(); }

private:
    Descriptor m_file;
    Descriptor m_lock;
    int m_folder = -1;
    QByteArray m_name;
};

// Removes what saves of the file that were stopped part way left in its
// folder: their temporary files that no live save holds locked. A folder
// that cannot be read is left as it is.
void removeLeftovers(int folder, const TemporaryName& names)
{
    Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* listing = readable ? ::fdopendir(readable.get()) : nullptr;
    if (!listing)
        return;
    readable.release(); // the listing's own now
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!names.matches(name))
            continue;
        struct stat named;
        if (::fstatat(::dirfd(listing), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
            continue;
        const Descriptor left(::openat(::dirfd(listing), entry->d_name, toLock | neverBlocking));
        if (left && ::flock(left.get(), LOCK_EX | LOCK_NB) == 0
            && stillNamed(left.get(), ::dirfd(listing), entry->d_name, AT_SYMLINK_NOFOLLOW))
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

} // namespace

Error readFile(const QString& path, QByteArray* bytes, Waiting* waiting)
{
    const QByteArray name = QFile::encodeName(path);
    // What stands at the name is looked at before it is opened: opening a
    // device or a pipe can do what opening a file never does.
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        return readingReason(errno);
    if (!S_ISREG(info.st_mode))
        return notAFile(info.st_mode);
    if (info.st_size > maxFileSize)
        return Error::TooLarge;
    Descriptor file;
    {
        Wait wait(waiting);
        if (const int code = openWaiting(AT_FDCWD, name.constData(), O_RDONLY, wait, &file); code != 0)
            return code == EWOULDBLOCK ? Error::InUse : readingReason(code);
    }
    if (::fstat(file.get(), &info) != 0)
        return Error::CannotOpen;
    if (!S_ISREG(info.st_mode))
        return notAFile(info.st_mode);
    // Read what the file holds, and one byte more to see whether it has grown
    // past the cap since it was looked at (asking for the whole cap would
    // allocate it on every open).
    bytes->resize(qsizetype(std::min<qint64>(info.st_size, maxFileSize) + 1));
    qsizetype got = 0;
    while (got < bytes->size()) {
        const ssize_t n = ::read(file.get(), bytes->data() + got, size_t(bytes->size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error::CannotOpen;
        if (n == 0)
            break;
        got += n;
    }
    bytes->truncate(got);
    return got > maxFileSize ? Error::TooLarge : Error::None;
}

Error replaceFile(const QString& path, const QByteArray& bytes, Waiting* waiting)
{
    const QByteArray encoded = QFile::encodeName(path);
    // The system names no file by a path of PATH_MAX bytes or more, and a
    // reading of one fails with ENAMETOOLONG. A save, going a folder at a
    // time, could still write there; it is refused, so that what a save
    // writes can be read.
    if (encoded.size() >= PATH_MAX)
        return Error::PathTooLong;
    Destination destination;
    if (const Error e = resolvePath(encoded, &destination); e != Error::None)
        return e;
    if (destination.name.isEmpty())
        return Error::IsAFolder;
    const int folder = destination.folder.get();
    const char* name = destination.name.constData();

    SaveLock lock;
    if (const Error e = lock.take(folder, name, waiting); e != Error::None)
        return e;
    struct stat existing;
    const bool exists = ::fstatat(folder, name, &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return notAFile(existing.st_mode);
    const TemporaryName names(destination.name);
    removeLeftovers(folder, names);
    TemporaryFile temporary;
    if (const Error e = temporary.create(folder, names, exists ? existing.st_mode & 0777 : 0666); e != Error::None)
        return e;
    // A folder that may be written but not read cannot be opened to be
    // synced; the file system syncs it in its own time.
    const Descriptor folderFile(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The folder is synced before the rename too, so that the new file's own entry is on the disk before it is renamed.
    const bool ready = writeAll(temporary.descriptor(), bytes)
                       && (!exists || ::fchmod(temporary.descriptor(), existing.st_mode & 07777) == 0)
                       && synced(temporary.descriptor()) && temporary.close()
                       && (!folderFile || synced(folderFile.get()))
                       && ::renameat(folder, temporary.name().constData(), folder, name) == 0;
    if (!ready)
        return reasonOf(errno, folder);
    temporary.renamed();
    // The new name is on the disk only once the folder is synced again.
    return !folderFile || synced(folderFile.get()) ? Error::None : reasonOf(errno, folder);
}

} // namespace xls
