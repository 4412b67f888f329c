// One grade workbook saved by several programs at once, each in a process
// of its own, as when a teacher opens the same file twice: every save
// succeeds or names its real cause, the file is always one whole save, and
// nothing is left beside it. A save is also caught in the middle, stopped or
// killed, to see what another program's save does then.

#include "runtime/numbertext.h"
#include "support/folderentries.h"
#include "support/scripteddialogs.h"
#include "workbook/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString notSaved = QStringLiteral("Çalışma kitabı kaydedilemedi: %1.");
const QString workbookName = QStringLiteral("karne.xls");
const QRegularExpression temporaryName(QStringLiteral("^\\.karne\\.xls\\.[A-Za-z0-9]{6}\\.kaydediliyor$"));

// The unprivileged user that a save runs as where the tests run as the
// superuser, whom no folder's permissions stop.
constexpr uid_t nobody = 65534;

// One run of the saving program (savingprogram.cpp), as a process of its own.
class SavingProgram {
public:
    explicit SavingProgram(const QStringList& arguments, bool unprivileged = false)
    {
        if (unprivileged && ::geteuid() == 0)
            m_process.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                    ::_exit(3);
            });
        m_process.setProgram(program());
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~SavingProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished();
        }
    }

    // Where the program is; where it must run unprivileged, a copy of it
    // that such a user may run.
    static QString& program()
    {
        static QString path = QStringLiteral(SAVING_PROGRAM);
        return path;
    }

    bool running()
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(0); // takes note of an end without an event loop
        return m_process.state() != QProcess::NotRunning;
    }
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    // Stops the program and waits until it stands still.
    void stop()
    {
        signal(SIGSTOP);
        QFile status(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        for (;;) {
            if (!status.open(QIODevice::ReadOnly))
                return;
            // "PID (NAME) STATE ...": T once stopped.
            const QByteArray line = status.readAll();
            status.close();
            if (line.mid(line.lastIndexOf(')') + 2, 1) == "T")
                return;
        }
    }
    // What it printed once it has ended.
    QString finish(int seconds = 60)
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(seconds * 1000))
            return QStringLiteral("still running after %1 s").arg(seconds);
        return QString::fromUtf8(m_process.readAllStandardOutput()).trimmed();
    }

private:
    QProcess m_process;
};

// The saving program's own account of a reading: "read 1 bad 0 by W/N".
QString readingOf(const QString& path) { return SavingProgram({"read", path}).finish(); }

QString wholeSaveBy(const QString& author) { return QStringLiteral("read 1 bad 0 by %1").arg(author); }

} // namespace

// What happens while a save is stopped in the middle.
enum class Meanwhile {
    AnotherSaveWaits, // another program's Kaydet of the workbook
    AnotherSaveAsOfANewFile, // the stopped save was the first, of a new file
    Killed, // the stopped program is killed, then another saves
    TemporaryFileRemoved, // another program removes the save's file
};

Q_DECLARE_METATYPE(Meanwhile)

class TestGradeWorkbookSaves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QFileInfo(SavingProgram::program()).isExecutable()); }

    void savesOfOneWorkbookAtOnceAllSucceed_data()
    {
        QTest::addColumn<int>("writers");
        QTest::newRow("two programs") << 2;
        QTest::newRow("four programs") << 4;
    }
    void savesOfOneWorkbookAtOnceAllSucceed()
    {
        QFETCH(int, writers);
        QTemporaryDir dir;
        const QString path = dir.filePath(workbookName);
        QCOMPARE(SavingProgram({"save", path, "ilk", "--save-as"}).finish(), QStringLiteral("saved 1 failed 0"));

        constexpr int seconds = 4;
        std::vector<std::unique_ptr<SavingProgram>> savers;
        for (int n = 1; n <= writers; ++n)
            savers.push_back(std::make_unique<SavingProgram>(
                QStringList{"save", path, QStringLiteral("yazan%1").arg(n), "--seconds", QString::number(seconds)}));
        SavingProgram reader({"read", path, "--seconds", QString::number(seconds + 1)});

        for (auto& saver : savers) {
            const QString saved = saver->finish();
            QVERIFY2(QRegularExpression(QStringLiteral("^saved [1-9]\\d* failed 0$")).match(saved).hasMatch(),
                     qPrintable(saved));
        }
        const QString read = reader.finish();
        QVERIFY2(QRegularExpression(QStringLiteral("^read [1-9]\\d* bad 0 by yazan\\d/\\d+$")).match(read).hasMatch(),
                 qPrintable(read));
        QCOMPARE(filesIn(dir.path()), QStringList{workbookName});
    }

    void aSaveCaughtInTheMiddle_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("another program's Kaydet waits, then says so") << Meanwhile::AnotherSaveWaits;
        QTest::newRow("the first save of a new workbook keeps another apart") << Meanwhile::AnotherSaveAsOfANewFile;
        QTest::newRow("killed: the next save removes what it left") << Meanwhile::Killed;
        QTest::newRow("its file removed by another program: the file could not be written")
            << Meanwhile::TemporaryFileRemoved;
    }
    void aSaveCaughtInTheMiddle()
    {
        QFETCH(Meanwhile, meanwhile);
        QTemporaryDir dir;
        const QString path = dir.filePath(workbookName);
        const bool newFile = meanwhile == Meanwhile::AnotherSaveAsOfANewFile;
        QByteArray before;
        if (!newFile) {
            QCOMPARE(SavingProgram({"save", path, "ilk", "--save-as"}).finish(), QStringLiteral("saved 1 failed 0"));
            // What the new file holds is no more open to others while it is
            // written than the workbook it replaces.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
            before = fileBytes(path);
        }

        // A save of long texts, stopped while its temporary file is there.
        std::unique_ptr<SavingProgram> stopped;
        QString temporary;
        for (int attempt = 0; attempt < 50 && temporary.isEmpty(); ++attempt) {
            QStringList arguments{"save", path, "durdurulan", "--long"};
            if (newFile)
                arguments << "--save-as";
            stopped = std::make_unique<SavingProgram>(arguments);
            temporary = stopInTheMiddle(*stopped, dir.path());
            if (temporary.isEmpty()) { // it saved before it was caught
                QCOMPARE(stopped->finish(), QStringLiteral("saved 1 failed 0"));
                if (newFile)
                    QVERIFY(QFile::remove(path));
                else
                    before = fileBytes(path);
            }
        }
        QVERIFY2(!temporary.isEmpty(), "no save was caught in the middle");
        if (!newFile)
            QCOMPARE(permissionsOf(dir.filePath(temporary)), QFile::ReadOwner | QFile::WriteOwner);

        QString stoppedSaveEnds = QStringLiteral("saved 1 failed 0");
        QString lastSave = QStringLiteral("durdurulan/1");
        switch (meanwhile) {
        case Meanwhile::AnotherSaveWaits:
            QCOMPARE(SavingProgram({"save", path, "ikinci"}).finish(),
                     QStringLiteral("failed: %1\nsaved 0 failed 1")
                         .arg(notSaved.arg(spreadsheet::describe(xls::Error::SavingElsewhere))));
            QVERIFY(QFile::exists(dir.filePath(temporary)));
            QCOMPARE(fileBytes(path), before);
            break;
        case Meanwhile::AnotherSaveAsOfANewFile:
            QCOMPARE(SavingProgram({"save", path, "ikinci", "--save-as"}).finish(), QStringLiteral("saved 1 failed 0"));
            QVERIFY(QFile::exists(dir.filePath(temporary)));
            QCOMPARE(readingOf(path), wholeSaveBy("ikinci/1"));
            break;
        case Meanwhile::Killed:
            stopped->signal(SIGKILL);
            QCOMPARE(stopped->finish(), QString());
            QVERIFY(QFile::exists(dir.filePath(temporary)));
            QCOMPARE(SavingProgram({"save", path, "sonraki"}).finish(), QStringLiteral("saved 1 failed 0"));
            QCOMPARE(filesIn(dir.path()), QStringList{workbookName});
            QCOMPARE(readingOf(path), wholeSaveBy("sonraki/1"));
            return;
        case Meanwhile::TemporaryFileRemoved:
            QVERIFY(QFile::remove(dir.filePath(temporary)));
            stoppedSaveEnds = QStringLiteral("failed: %1\nsaved 0 failed 1")
                                  .arg(notSaved.arg(spreadsheet::describe(xls::Error::CannotWrite)));
            lastSave.clear();
            break;
        }
        stopped->signal(SIGCONT);
        QCOMPARE(stopped->finish(), stoppedSaveEnds);
        QCOMPARE(filesIn(dir.path()), QStringList{workbookName});
        if (lastSave.isEmpty())
            QCOMPARE(fileBytes(path), before);
        else
            QCOMPARE(readingOf(path), wholeSaveBy(lastSave));
        if (!newFile)
            QCOMPARE(permissionsOf(path), QFile::ReadOwner | QFile::WriteOwner);
    }

    // A class's shared folder that its users may write into but not list
    // (chmod 333) takes a save; its folder cannot be synced, and need not be.
    void aFolderThatCannotBeListedTakesASave()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ExeGroup | QFile::ExeOther));
        const auto restore = qScopeGuard([] { SavingProgram::program() = QStringLiteral(SAVING_PROGRAM); });
        if (::geteuid() == 0) {
            // A copy of the saving program that the unprivileged user may run.
            const QString copy = dir.filePath("savingprogram");
            QVERIFY(QFile::copy(SavingProgram::program(), copy));
            SavingProgram::program() = copy;
        }
        const QString shared = dir.filePath("ortak");
        QVERIFY(QDir().mkdir(shared));
        const QString path = QDir(shared).filePath(workbookName);
        QCOMPARE(SavingProgram({"save", path, "ilk", "--save-as"}).finish(), QStringLiteral("saved 1 failed 0"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0333) == 0);

        const QString saved = SavingProgram({"save", path, "ogretmen"}, true).finish();
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0755) == 0);
        QCOMPARE(saved, QStringLiteral("saved 1 failed 0"));
        QCOMPARE(filesIn(shared), QStringList{workbookName});
        QCOMPARE(readingOf(path), wholeSaveBy("ogretmen/1"));
    }

private:
    // The permission bits, without Qt's own for the user the test runs as.
    static QFile::Permissions permissionsOf(const QString& path)
    {
        return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }

    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Watches `folder` while `saver` saves and stops it once it is writing
    // its temporary file; returns that file's name, or nothing when the save
    // ended before it was caught.
    static QString stopInTheMiddle(SavingProgram& saver, const QString& folder)
    {
        while (saver.running()) {
            for (const QString& name : filesIn(folder)) {
                if (!temporaryName.match(name).hasMatch())
                    continue;
                saver.stop();
                // Until its first bytes are there, the save may still take
                // another name for it.
                if (QFileInfo(QDir(folder).filePath(name)).size() > 0)
                    return name;
                saver.signal(SIGCONT);
            }
        }
        return {};
    }
};

QTEST_MAIN(TestGradeWorkbookSaves)
#include "tst_gradeworkbooksaves.moc"
