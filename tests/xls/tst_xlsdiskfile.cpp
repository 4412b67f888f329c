// How a save puts its file on the disk, over the names it finds there: a
// symbolic link stays a link to the file it names, whether or not that file
// is there yet; no name left in the folder by a stopped save, by another
// program or by another user blocks a save; a save removes only what a
// stopped save of the same workbook left; and it waits for a program that
// holds a lease on the workbook.

#include "support/folderentries.h"
#include "xls/xlsbook.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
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
    // sync tool may, is asked to let go by the save, which waits for it.
    void aLeaseOnTheWorkbookIsWaitedFor()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("karne.xls");
        QVERIFY(xls::writeBookFile(bookSaying(QStringLiteral("önceki")), path, nullptr));
        static std::atomic<bool> asked = false;
        struct sigaction letGo = {};
        letGo.sa_handler = [](int) { asked = true; };
        struct sigaction before = {};
        QCOMPARE(::sigaction(SIGIO, &letGo, &before), 0);
        const auto restore = qScopeGuard([&before] { ::sigaction(SIGIO, &before, nullptr); });
        QFile holder(path);
        QVERIFY(holder.open(QIODevice::ReadOnly));
        QCOMPARE(::fcntl(holder.handle(), F_SETLEASE, F_RDLCK), 0);
        std::thread lettingGo([&holder] {
            for (int waited = 0; !asked && waited < 10000; ++waited)
                ::usleep(1000);
            ::fcntl(holder.handle(), F_SETLEASE, F_UNLCK);
        });

        Error error = Error::Damaged;
        const bool saved = xls::writeBookFile(bookSaying(QStringLiteral("yeni")), path, &error);
        lettingGo.join();
        QVERIFY(asked);
        QCOMPARE(error, Error::None);
        QVERIFY(saved);
        QCOMPARE(textIn(path), QStringLiteral("yeni"));
    }
};

QTEST_GUILESS_MAIN(TestXlsDiskFile)
#include "tst_xlsdiskfile.moc"
