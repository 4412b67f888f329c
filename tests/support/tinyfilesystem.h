#pragma once

// A real file system of a few kilobytes, to be filled up: a tmpfs that the
// test mounts in a mount namespace of its own, so that nothing outside the
// test process ever sees it. The namespace is entered once, while the
// process has a single thread (a test class's initMain); as the superuser
// directly, otherwise through a user namespace of the test's own.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tinyfs {

// Empty once the namespace is entered; else why it could not be.
inline QString& namespaceFailure()
{
    static QString failure = QStringLiteral("the mount namespace was not entered");
    return failure;
}

inline QString systemError(const char* what) { return QStringLiteral("%1: %2").arg(what, strerror(errno)); }

inline bool writeProcFile(const char* path, const QByteArray& text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

inline void enterPrivateMountNamespace()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            namespaceFailure() = systemError("unshare");
            return;
        }
        if (!writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")
            || !writeProcFile("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1")) {
            namespaceFailure() = QStringLiteral("the user namespace's identity could not be set");
            return;
        }
    }
    // Mounts made from here on stay in this namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        namespaceFailure() = systemError("mount --make-rprivate /");
        return;
    }
    namespaceFailure().clear();
}

// A tmpfs of `bytes` (rounded up to whole pages) mounted on the folder
// `path` for the object's lifetime.
class TinyFileSystem {
public:
    TinyFileSystem(const QString& path, qint64 bytes, bool readOnly = false) : m_path(QFile::encodeName(path))
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount("nothesap-test", m_path.constData(), "tmpfs", MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0),
                    options.constData())
            == 0)
            m_mounted = true;
        else
            m_error = systemError("mount tmpfs");
    }
    ~TinyFileSystem()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    TinyFileSystem(const TinyFileSystem&) = delete;
    TinyFileSystem& operator=(const TinyFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }

private:
    QByteArray m_path;
    bool m_mounted = false;
    QString m_error;
};

} // namespace tinyfs
