#pragma once

// Folders nested so deep that a file in the innermost one can have a path
// as long as the system takes, or longer. A path that long is handed to the
// system whole by nothing here: the folders are made, listed and removed a
// folder at a time, each relative to the one it is in.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class DeepFolder {
public:
    // Nests folders of 150 letters in `base` until a file name of 60 to 210
    // bytes makes a path of `reaching` bytes.
    DeepFolder(const QString& base, qsizetype reaching) : m_path(QFile::encodeName(base))
    {
        m_folder = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const QByteArray name = folderName();
        while (m_folder >= 0 && m_path.size() + 1 + name.size() + 61 <= reaching) {
            // On a failure the folders made so far stay held, to be removed.
            if (::mkdirat(m_folder, name.constData(), 0700) != 0)
                return;
            const int inner = ::openat(m_folder, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (inner < 0) {
                ::unlinkat(m_folder, name.constData(), AT_REMOVEDIR);
                return;
            }
            ::close(m_folder);
            m_folder = inner;
            ++m_depth;
            m_path += '/' + name;
        }
        m_made = m_folder >= 0;
    }

    ~DeepFolder()
    {
        // Up from the innermost folder, emptying each and then removing it.
        for (; m_folder >= 0 && m_depth > 0; --m_depth) {
            for (const QString& entry : entries())
                ::unlinkat(m_folder, QFile::encodeName(entry).constData(), 0);
            const int outer = ::openat(m_folder, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(m_folder);
            m_folder = outer;
            ::unlinkat(m_folder, folderName().constData(), AT_REMOVEDIR);
        }
        if (m_folder >= 0)
            ::close(m_folder);
    }

    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    bool made() const { return m_made; }

    // The path of a workbook in the innermost folder, `length` bytes long.
    QString file(qsizetype length) const
    {
        const qsizetype nameLength = length - m_path.size() - 1;
        return QFile::decodeName(m_path + '/' + QByteArray(nameLength - 4, 'n') + ".xls");
    }

    // What the innermost folder holds, but for "." and "..".
    QStringList entries() const
    {
        QStringList names;
        const int folder = ::openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* listing = folder >= 0 ? ::fdopendir(folder) : nullptr;
        if (!listing) {
            if (folder >= 0)
                ::close(folder);
            return names;
        }
        while (const dirent* entry = ::readdir(listing))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << QFile::decodeName(entry->d_name);
        ::closedir(listing);
        return names;
    }

private:
    static QByteArray folderName() { return QByteArray(150, 'k'); }

    QByteArray m_path;
    int m_folder = -1; // the innermost folder
    int m_depth = 0;
    bool m_made = false;
};
