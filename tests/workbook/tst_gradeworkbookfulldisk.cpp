// Saving the grade workbook onto a disk that has no room for it: a real,
// tiny file system, filled up by the workbook it already holds. Save As,
// Kaydet and the close guard's Evet must warn, keep that workbook byte for
// byte, leave nothing beside it and change no page, for a file small enough
// to be written in one buffered piece and for a large one.

#include "gradetestutil.h"
#include "runtime/numbertext.h"
#include "support/capability.h"
#include "support/scripteddialogs.h"
#include "support/tinyfilesystem.h"
#include "workbook/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace gradetest;

namespace {

enum class Action { SaveAs, Save, CloseGuardYes };

const QString fullDisk =
    QStringLiteral("Çalışma kitabı kaydedilemedi: %1.").arg(spreadsheet::describe(xls::Error::DiskFull));

// A different text of `length` characters for every field.
QString textOf(const ValueCell& cell, int length)
{
    const QString id = QStringLiteral("%1-%2-%3 ").arg(cell.sheet).arg(cell.row).arg(cell.col);
    return (id + QString(length, u'ş')).left(length);
}

qint64 wholePages(qint64 bytes) { return (bytes + 4095) / 4096 * 4096; }

} // namespace

Q_DECLARE_METATYPE(Action)

class TestGradeWorkbookFullDisk : public QObject {
    Q_OBJECT
public:
    // Before QApplication starts any thread.
    static void initMain() { tinyfs::enterPrivateMountNamespace(); }

private slots:
    void initTestCase()
    {
        NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        const QString failure = tinyfs::namespaceFailure();
        if (!failure.isEmpty())
            NOTHESAP_SKIP_FOR_MACHINE(
                qPrintable(QStringLiteral("no file system of our own can be mounted here: ") + failure));
    }

    void fullDiskKeepsTheWorkbookAndThePages_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("textLength"); // of every field
        QTest::addColumn<bool>("room"); // the disk has room for the new file
        // About 12 KiB: written in one piece from the write buffer at the end.
        QTest::newRow("Farklı Kaydet, small workbook") << Action::SaveAs << 4 << false;
        QTest::newRow("Farklı Kaydet, large workbook") << Action::SaveAs << 300 << false;
        QTest::newRow("Kaydet, small workbook") << Action::Save << 4 << false;
        QTest::newRow("Kaydet, large workbook") << Action::Save << 300 << false;
        QTest::newRow("closing a page, Evet, small workbook") << Action::CloseGuardYes << 4 << false;
        QTest::newRow("closing a page, Evet, large workbook") << Action::CloseGuardYes << 300 << false;
        QTest::newRow("Kaydet with room on the disk") << Action::Save << 4 << true;
    }
    void fullDiskKeepsTheWorkbookAndThePages()
    {
        QFETCH(Action, action);
        QFETCH(int, textLength);
        QFETCH(bool, room);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ScriptedDialogs dialogs;

        // The workbook on the disk, as an earlier Save As wrote it.
        const QString elsewhere = dir.filePath("eski.xls");
        {
            Program writer;
            writer.start();
            fillFields(writer.shell(), [](const ValueCell& cell) { return textOf(cell, 3); });
            dialogs.chooseFile(elsewhere);
            QVERIFY(writer.shell().saveAs());
        }
        const QByteArray held = fileBytes(elsewhere);
        QVERIFY(held.size() > 8192);
        const QString diskPath = dir.filePath("disk");
        QVERIFY(QDir().mkdir(diskPath));
        tinyfs::TinyFileSystem disk(diskPath, wholePages(held.size()) + (room ? 64 * 1024 : 4096));
        QVERIFY2(disk.mounted(), qPrintable(disk.error()));
        const QString path = QDir(diskPath).filePath("karne.xls");
        QVERIFY(QFile::copy(elsewhere, path));

        Program program;
        program.start();
        Shell& shell = program.shell();
        fillFields(shell, [textLength](const ValueCell& cell) { return textOf(cell, textLength); });
        const QString current = action == Action::Save ? path : dir.filePath("onceki.xls");
        shell.setCurrentFile(current);
        Page* subject = program.registry().page("Form7");
        subject->showPage();
        const QMap<QString, QString> before = pageState(program);
        const QString name = shell.home()->text("Text1");

        QStringList boxes;
        switch (action) {
        case Action::SaveAs:
            dialogs.chooseFile(path);
            QCOMPARE(shell.saveAs(), room);
            break;
        case Action::Save:
            shell.save();
            break;
        case Action::CloseGuardYes:
            boxes << QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?");
            dialogs.answer(Dialogs::Answer::Yes);
            dialogs.chooseFile(path);
            QCOMPARE(subject->close(), room);
            break;
        }
        QVERIFY(dialogs.idle());
        const QStringList files = QDir(diskPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(files, QStringList{"karne.xls"});
        if (room) {
            QCOMPARE(dialogs.texts(), boxes);
            const std::optional<xls::Book> saved = xls::readBookFile(path, nullptr);
            QVERIFY(saved);
            QCOMPARE(cellText(saved->sheets[0], 1, 0), name);
            return;
        }
        QCOMPARE(dialogs.texts(), boxes << fullDisk);
        QCOMPARE(dialogs.boxes.last().title, QStringLiteral("Uyarı!"));
        QCOMPARE(pageState(program), before);
        QCOMPARE(shell.currentFile(), current);
        QCOMPARE(fileBytes(path), held);
    }
};

QTEST_MAIN(TestGradeWorkbookFullDisk)
#include "tst_gradeworkbookfulldisk.moc"
