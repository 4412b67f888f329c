// How a save puts its file on the disk, over the names it finds there: a
// symbolic link stays a link to the file it names, whether or not that file
// is there yet, unless another user planted it in a shared folder; only a
// regular file is replaced or read; no name left in the folder by a stopped
// save, by another program or by another user blocks a save; a save removes
// only what a stopped save of the same workbook left; and it waits for a
// program that holds a lease on the workbook.

#include "support/capability.h"
#include "support/deepfolder.h"
#include "support/folderentries.h"
#include "support/timelimit.h"
#include "xls/xlsbook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using xls::Error;

Q_DECLARE_METATYPE(xls::Error)

namespace {

xls::Book bookSaying(const QString& text)
{
    xls::Book book;
    xls::Sheet& sheet = book.sheets.emplace_back();
    sheet.name = QStringLiteral("Sayfa1");
    sheet.cells[{0, 0}] = {xls::Cell::Kind::Text, text, 0, false};
    return book;
}

QString textIn(const QString& path)
{
    const std::optional<xls::Book> book = xls::readBookFile(path, nullptr);
    return book ? book->sheets[0].cells.at({0, 0}).text : QString();
}

// "name -> target" for a link, "name/" for a folder, "name" for a file.
using Layout = QStringList;

void lay(const QString& folder, const Layout& layout)
{
    for (const QString& entry : layout) {
        const QString path = QDir(folder).filePath(entry.section(QStringLiteral(" -> "), 0, 0));
        if (entry.contains(QStringLiteral(" -> ")))
            QVERIFY(QFile::link(entry.section(QStringLiteral(" -> "), 1), path));
        else if (entry.endsWith(u'/'))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(xls::writeBookFile(bookSaying(QStringLiteral("önceki")), path, nullptr));
    }
}

// Every link of the folder and of its folders, as it reads.
QStringList linksIn(const QString& folder)
{
    QStringList links;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink())
            links << entry.fileName() + QStringLiteral(" -> ") + entry.symLinkTarget();
        else if (entry.isDir())
            links << linksIn(entry.filePath());
    }
    return links;
}

// A user other than the one the test runs as.
constexpr uid_t anotherUser = 65534;

// The file type and identity of what stands at `path`, the link itself
// where it is one: unchanged when nothing has replaced it.
QString standing(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("type %1 inode %2 device %3")
        .arg(info.st_mode & S_IFMT, 0, 8)
        .arg(info.st_ino)
        .arg(info.st_rdev);
}

// Makes a thing that is no regular file at `path`: "folder", "pipe",
// "socket" or "device" (a node of the null device's kind, which only the
// superuser may make).
bool makeThing(const QString& kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"folder")
        return QDir().mkdir(path);
    if (kind == u"pipe")
        return ::mkfifo(name.constData(), 0644) == 0;
    if (kind == u"device")
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return bound;
}

} // namespace

class TestXlsDiskFile : public QObject {
    Q_OBJECT
private slots:
    void aLinkStaysALink_data()
    {
        QTest::addColumn<Layout>("layout"); // in the folder before the save
        QTest::addColumn<QString>("saved"); // the name saved under
        QTest::addColumn<Error>("error");
        QTest::addColumn<QString>("written"); // the file that holds the new book

        QTest::newRow("a dangling link: the missing workbook is written where it points")
            << Layout{"bag.xls -> hedef.xls"} << "bag.xls" << Error::None << "hedef.xls";
        QTest::newRow("a dangling link into another folder: the workbook is written there")
            << Layout{"ortak/", "sinif/", "sinif/bag.xls -> ../ortak/karne.xls"} << "sinif/bag.xls" << Error::None
            << "ortak/karne.xls";
        QTest::newRow("a link to a link to a workbook")
            << Layout{"hedef.xls", "ara.xls -> hedef.xls", "bag.xls -> ara.xls"} << "bag.xls" << Error::None
            << "hedef.xls";
        QTest::newRow("a link through a linked folder")
            << Layout{"ortak/", "kisayol -> ortak", "bag.xls -> kisayol/karne.xls"} << "bag.xls" << Error::None
            << "ortak/karne.xls";
        QTest::newRow("a link into a folder that is not there")
            << Layout{"bag.xls -> yok/karne.xls"} << "bag.xls" << Error::FolderMissing << "";
        QTest::newRow("a link to itself") << Layout{"bag.xls -> bag.xls"} << "bag.xls" << Error::LinkLoop << "";
        QTest::newRow("two links to each other")
            << Layout{"bir.xls -> iki.xls", "iki.xls -> bir.xls"} << "bir.xls" << Error::LinkLoop << "";
        QTest::newRow("a folder that links to itself")
            << Layout{"dongu -> dongu"} << "dongu/karne.xls" << Error::LinkLoop << "";
        QTest::newRow("a file in place of the folder")
            << Layout{"karne.xls"} << "karne.xls/yeni.xls" << Error::FolderMissing << "";
        QTest::newRow("a workbook named as a folder, with a slash after it")
            << Layout{"karne.xls"} << "karne.xls/" << Error::FolderMissing << "";
        QTest::newRow("a new workbook named as a folder, with a slash and a dot after it")
            << Layout{} << "yeni.xls/." << Error::FolderMissing << "";
        QTest::newRow("a link to a workbook named as a folder")
            << Layout{"hedef.xls", "bag.xls -> hedef.xls/"} << "bag.xls" << Error::FolderMissing << "";
    }
    void aLinkStaysALink()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, saved);
        QFETCH(Error, error);
        QFETCH(QString, written);
        QTemporaryDir dir;
        lay(dir.path(), layout);
        const QStringList links = linksIn(dir.path());
        QStringList files = filesIn(dir.path());

        Error got = Error::Damaged;
        QCOMPARE(xls::writeBookFile(bookSaying(QStringLiteral("yeni")), dir.filePath(saved), &got), written != "");
        QCOMPARE(got, error);
        QCOMPARE(linksIn(dir.path()), links);
        if (!written.isEmpty()) {
            QCOMPARE(textIn(dir.filePath(written)), QStringLiteral("yeni"));
            if (!written.contains(u'/') && !files.contains(written))
                files = QStringList(files) << written;
            files.sort();
        }
        QCOMPARE(filesIn(dir.path()), files);
    }

    // In a folder that is sticky and writable by all, such as /tmp or a
    // class's shared folder, another user may put a link named like the
    // user's workbook: the save follows a link there only where the user or
    // the folder's owner made it, whatever the system's own setting.
    void aLinkInASharedFolder_data()
    {
        QTest::addColumn<int>("mode"); // of the folder "ortak" that the link stands in
        QTest::addColumn<uint>("folderOwner");
        QTest::addColumn<uint>("linkOwner");
        QTest::addColumn<QString>("link"); // "name -> target" in ortak
        QTest::addColumn<QString>("saved"); // the name saved under, in ortak
        QTest::addColumn<Error>("error"); // None: ogretmen/diger.xls holds the new book

        const uint me = ::geteuid();
        QTest::newRow("another user's link to another of the user's workbooks is refused")
            << 01777 << me << uint(anotherUser) << "karne.xls -> ../ogretmen/diger.xls"
            << "karne.xls" << Error::UnsafeLink;
        QTest::newRow("another user's dangling link makes no file where it points")
            << 01777 << me << uint(anotherUser) << "karne.xls -> ../ogretmen/yeni.xls"
            << "karne.xls" << Error::UnsafeLink;
        QTest::newRow("another user's link to a folder on the way is refused")
            << 01777 << me << uint(anotherUser) << "kisayol -> ../ogretmen"
            << "kisayol/diger.xls" << Error::UnsafeLink;
        QTest::newRow("the user's own link is followed")
            << 01777 << uint(anotherUser) << me << "karne.xls -> ../ogretmen/diger.xls"
            << "karne.xls" << Error::None;
        QTest::newRow("a link of the folder's owner is followed")
            << 01777 << uint(anotherUser) << uint(anotherUser) << "karne.xls -> ../ogretmen/diger.xls"
            << "karne.xls" << Error::None;
        QTest::newRow("another user's link in a folder that is not sticky is followed")
            << 0777 << me << uint(anotherUser) << "karne.xls -> ../ogretmen/diger.xls"
            << "karne.xls" << Error::None;
        QTest::newRow("another user's link in a sticky folder that others may not write is followed")
            << 01775 << me << uint(anotherUser) << "karne.xls -> ../ogretmen/diger.xls"
            << "karne.xls" << Error::None;
    }
    void aLinkInASharedFolder()
    {
        QFETCH(int, mode);
        QFETCH(uint, folderOwner);
        QFETCH(uint, linkOwner);
        QFETCH(QString, link);
        QFETCH(QString, saved);
        QFETCH(Error, error);
        QTemporaryDir dir;
        lay(dir.path(), {"ogretmen/", "ogretmen/diger.xls", "ortak/"});
        const QString shared = dir.filePath("ortak");
        const QString linkPath = QDir(shared).filePath(link.section(QStringLiteral(" -> "), 0, 0));
        QVERIFY(QFile::link(link.section(QStringLiteral(" -> "), 1), linkPath));
        if (::lchown(QFile::encodeName(linkPath).constData(), linkOwner, gid_t(-1)) != 0
            || ::chown(QFile::encodeName(shared).constData(), folderOwner, gid_t(-1)) != 0)
            NOTHESAP_SKIP_FOR_MACHINE("the links and folders of another user can be made by the superuser only");
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(mode)) == 0);
        const QStringList links = linksIn(dir.path());
        const QStringList files = filesIn(dir.filePath("ogretmen"));

        Error got = Error::Damaged;
        QCOMPARE(xls::writeBookFile(bookSaying(QStringLiteral("yeni")), QDir(shared).filePath(saved), &got),
                 error == Error::None);
        QCOMPARE(got, error);
        QCOMPARE(linksIn(dir.path()), links);
        QCOMPARE(filesIn(dir.filePath("ogretmen")), files);
        QCOMPARE(textIn(dir.filePath("ogretmen/diger.xls")),
                 error == Error::None ? QStringLiteral("yeni") : QStringLiteral("önceki"));
    }

    // A folder on the way that another user renames while the save waits
    // for a workbook held in it, putting a link to another of the user's
    // folders in its place, does not send the save there: it goes on in the
    // folder it looked at.
    void aSaveStaysInTheFolderItLookedAt()
    {
        QTemporaryDir dir;
        lay(dir.path(), {"ortak/", "ortak/karne.xls", "ogretmen/", "ogretmen/karne.xls"});
        const QString shared = dir.filePath("ortak");
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared + "/karne.xls").constData(), 0666) == 0);
        if (::chown(QFile::encodeName(shared).constData(), anotherUser, gid_t(-1)) != 0)
            NOTHESAP_SKIP_FOR_MACHINE("the folders of another user can be made by the superuser only");
        // Another program holds the workbook, so that the save waits.
        QFile held(dir.filePath("ortak/karne.xls"));
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(held.handle(), LOCK_EX), 0);

        // Meanwhile the folder's owner swaps it for a link, then lets go.
        class Swap : public xls::Waiting {
        public:
            Swap(const QString& root, int held) : m_root(root), m_held(held) {}
            void pause(std::chrono::milliseconds) override
            {
                if (m_swapped)
                    return;
                m_swapped =
                    QDir(m_root).rename("ortak", "ortak-eski")
                    && QFile::link(QStringLiteral("ogretmen"), QDir(m_root).filePath("ortak"))
                    && ::lchown(QFile::encodeName(QDir(m_root).filePath("ortak")).constData(), anotherUser, gid_t(-1))
                           == 0;
                ::flock(m_held, LOCK_UN);
            }
            bool m_swapped = false;

        private:
            QString m_root;
            int m_held;
        } swap(dir.path(), held.handle());

        Error error = Error::Damaged;
        QVERIFY(xls::writeBookFile(bookSaying(QStringLiteral("yeni")), shared + "/karne.xls", &error, &swap));
        QVERIFY(swap.m_swapped);
        QCOMPARE(error, Error::None);
        QCOMPARE(textIn(dir.filePath("ogretmen/karne.xls")), QStringLiteral("önceki"));
        QCOMPARE(textIn(dir.filePath("ortak-eski/karne.xls")), QStringLiteral("yeni"));
        QCOMPARE(filesIn(dir.filePath("ogretmen")), QStringList{"karne.xls"});
    }

    // A save replaces a regular file only, and a reading reads one only:
    // whatever else stands at the name, or at the end of its link, is left
    // as it was, and the reason says what it is. Nothing waits on it.
    void onlyARegularFileIsReplacedOrRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughALink");
        QTest::addColumn<Error>("error");
        const std::pair<const char*, Error> kinds[] = {{"folder", Error::IsAFolder},
                                                       {"pipe", Error::IsAPipe},
                                                       {"socket", Error::IsASocket},
                                                       {"device", Error::IsADevice}};
        for (const auto& [kind, error] : kinds) {
            QTest::addRow("a %s at the name", kind) << kind << false << error;
            QTest::addRow("a link to a %s", kind) << kind << true << error;
        }
    }
    void onlyARegularFileIsReplacedOrRead()
    {
        QFETCH(QString, kind);
        QFETCH(bool, throughALink);
        QFETCH(Error, error);
        QTemporaryDir dir;
        const QString thing = dir.filePath("sey");
        if (!makeThing(kind, thing))
            NOTHESAP_SKIP_FOR_MACHINE("a device node can be made by the superuser only");
        const QString path = throughALink ? dir.filePath("karne.xls") : thing;
        if (throughALink)
            QVERIFY(QFile::link(thing, path));
        const QString before = standing(thing);
        const QStringList files = filesIn(dir.path());
        // Nor is it opened: opening a device or a pipe may do what opening a
        // file never does.
        const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(opens >= 0);
        const auto closeOpens = qScopeGuard([opens] { ::close(opens); });
        QVERIFY(::inotify_add_watch(opens, QFile::encodeName(thing).constData(), IN_OPEN) >= 0);

        Error got = Error::Damaged;
        QVERIFY(!xls::writeBookFile(bookSaying(QStringLiteral("yeni")), path, &got));
        QCOMPARE(got, error);
        got = Error::Damaged;
        QVERIFY(!xls::readBookFile(path, &got));
        QCOMPARE(got, error);
        char event[sizeof(inotify_event) + NAME_MAX + 1];
        QCOMPARE(::read(opens, event, sizeof event), ssize_t(-1));
        QCOMPARE(standing(thing), before);
        QCOMPARE(filesIn(dir.path()), files);
        if (kind == u"folder")
            QCOMPARE(filesIn(thing), QStringList());
    }

    // What a save writes can be read: a path as long as the system takes is
    // saved and read; a longer one, which a save going a folder at a time
    // could still write, is neither saved nor read, and nothing is written.
    void aPathIsTakenAsFarAsTheSystemTakesIt_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<Error>("error");
        QTest::newRow("the longest path the system takes") << qsizetype(PATH_MAX - 1) << Error::None;
        QTest::newRow("a path one byte longer") << qsizetype(PATH_MAX) << Error::PathTooLong;
        QTest::newRow("a path twice as long") << qsizetype(2 * PATH_MAX) << Error::PathTooLong;
    }
    void aPathIsTakenAsFarAsTheSystemTakesIt()
    {
        QFETCH(qsizetype, length);
        QFETCH(Error, error);
        QTemporaryDir dir;
        const DeepFolder deep(dir.path(), length);
        QVERIFY(deep.made());
        const QString path = deep.file(length);
        QCOMPARE(QFile::encodeName(path).size(), length);

        Error got = Error::Damaged;
        QCOMPARE(xls::writeBookFile(bookSaying(QStringLiteral("yeni")), path, &got), error == Error::None);
        QCOMPARE(got, error);
        QCOMPARE(deep.entries(), error == Error::None ? QStringList{QFileInfo(path).fileName()} : QStringList());
        got = Error::Damaged;
        const std::optional<xls::Book> read = xls::readBookFile(path, &got);
        QCOMPARE(got, error);
        if (error == Error::None)
            QCOMPARE(read->sheets[0].cells.at({0, 0}).text, QStringLiteral("yeni"));
    }

    // Nor does a name longer than the system takes in one folder.
    void aNameTooLongIsNeitherSavedNorRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString(NAME_MAX - 3, u'n') + QStringLiteral(".xls"));
        Error got = Error::Damaged;
        QVERIFY(!xls::writeBookFile(bookSaying(QStringLiteral("yeni")), path, &got));
        QCOMPARE(got, Error::PathTooLong);
        QCOMPARE(filesIn(dir.path()), QStringList());
        got = Error::Damaged;
        QVERIFY(!xls::readBookFile(path, &got));
        QCOMPARE(got, Error::PathTooLong);
    }

    // Names in the workbook's folder that a save must neither trip over nor
    // remove: one that earlier versions of the program always wrote to, a
    // folder or a link where a temporary file could be, another workbook's
    // leftover, and the file of a save still being written.
    void namesInTheFolderBlockNoSave()
    {
        QTemporaryDir dir;
        const Layout kept = {".karne.xls.kaydediliyor/",
                             ".karne.xls.Ab12Cd.kaydediliyor/",
                             ".karne.xls.Zz9Yy8.kaydediliyor -> karne.xls",
                             ".notlar.xls.Ab12Cd.kaydediliyor",
                             ".karne.xls.b.Ab12Cd.kaydediliyor",
                             ".karne.xls.Ab12C.kaydediliyor",
                             ".karne.xls.Ab12Cd.kaydediliyor.eski",
                             "karne.xls"};
        lay(dir.path(), kept);
        // A live save of the workbook holds its temporary file locked.
        const QString live = dir.filePath(QStringLiteral(".karne.xls.Q7zr0K.kaydediliyor"));
        QFile liveFile(live);
        QVERIFY(liveFile.open(QIODevice::WriteOnly));
        QCOMPARE(::flock(liveFile.handle(), LOCK_EX | LOCK_NB), 0);
        // A save that was stopped part way holds nothing.
        QFile stopped(dir.filePath(QStringLiteral(".karne.xls.x1Y2z3.kaydediliyor")));
        QVERIFY(stopped.open(QIODevice::WriteOnly));
        stopped.close();

        Error error = Error::Damaged;
        QVERIFY(xls::writeBookFile(bookSaying(QStringLiteral("yeni")), dir.filePath("karne.xls"), &error));
        QCOMPARE(error, Error::None);
        QCOMPARE(textIn(dir.filePath("karne.xls")), QStringLiteral("yeni"));
        QStringList expected;
        for (const QString& entry : kept)
            expected << entry.section(u' ', 0, 0).remove(QRegularExpression(QStringLiteral("/$")));
        expected << QFileInfo(live).fileName();
        expected.sort();
        QCOMPARE(filesIn(dir.path()), expected);
    }

    // A program that holds a lease on the workbook, as a file server or a
    // sync tool may, is asked to let go by a save or a reading, which waits
    // for it as long as a save waits for another save, then gives up.
    void aLeaseOnTheWorkbookIsWaitedFor_data()
    {
        QTest::addColumn<bool>("save"); // or else read
        QTest::addColumn<bool>("letsGo"); // when asked, or never
        QTest::newRow("a save, the lease given up when asked") << true << true;
        QTest::newRow("a save, the lease kept") << true << false;
        QTest::newRow("a reading, the lease given up when asked") << false << true;
    }
    void aLeaseOnTheWorkbookIsWaitedFor()
    {
        QFETCH(bool, save);
        QFETCH(bool, letsGo);
        QTemporaryDir dir;
        const QString path = dir.filePath("karne.xls");
        QVERIFY(xls::writeBookFile(bookSaying(QStringLiteral("önceki")), path, nullptr));
        static std::atomic<bool> asked;
        asked = false;
        struct sigaction letGo = {};
        letGo.sa_handler = [](int) { asked = true; };
        struct sigaction before = {};
        QCOMPARE(::sigaction(SIGIO, &letGo, &before), 0);
        const auto restore = qScopeGuard([&before] { ::sigaction(SIGIO, &before, nullptr); });
        QFile holder(path);
        QVERIFY(holder.open(QIODevice::ReadOnly));
        // A write lease: even a reading must ask for it.
        QCOMPARE(::fcntl(holder.handle(), F_SETLEASE, F_WRLCK), 0);
        std::thread lettingGo([&holder, letsGo] {
            for (int waited = 0; letsGo && !asked && waited < 10000; ++waited)
                ::usleep(1000);
            if (letsGo)
                ::fcntl(holder.handle(), F_SETLEASE, F_UNLCK);
        });

        QElapsedTimer timer;
        timer.start();
        Error error = Error::Damaged;
        const bool done = save ? xls::writeBookFile(bookSaying(QStringLiteral("yeni")), path, &error)
                               : xls::readBookFile(path, &error).has_value();
        const qint64 took = timer.elapsed();
        lettingGo.join();
        ::fcntl(holder.handle(), F_SETLEASE, F_UNLCK);
        QVERIFY(asked);
        QCOMPARE(error, letsGo ? Error::None : Error::InUse);
        QCOMPARE(done, letsGo);
        if (!letsGo) {
            QVERIFY2(took >= xls::waitSeconds * 1000, qPrintable(QString::number(took)));
            NOTHESAP_VERIFY_WITHIN(timer, xls::waitSeconds * 1000 + 1000);
        }
        QCOMPARE(textIn(path), save && letsGo ? QStringLiteral("yeni") : QStringLiteral("önceki"));
    }
};

QTEST_GUILESS_MAIN(TestXlsDiskFile)
#include "tst_xlsdiskfile.moc"
