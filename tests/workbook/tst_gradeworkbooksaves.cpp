// One grade workbook saved by several programs at once, each in a process
// of its own, as when a teacher opens the same file twice: every save
// succeeds or names its real cause, the file is always one whole save, and
// nothing is left beside it. A save is also caught in the middle, stopped or
// killed, to see what another program's save does then. While Kaydet or Aç
// waits for another program that has the workbook, the window stays alive,
// and the note and the boxes stand over the page the user is in.

#include "gradetestutil.h"
#include "runtime/numbertext.h"
#include "runtime/waitnote.h"
#include "support/activation.h"
#include "support/folderentries.h"
#include "support/pagestate.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"
#include "support/timelimit.h"
#include "workbook/spreadsheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using gradetest::fileBytes;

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

// The workbook held by another program, as the test's own process holds it
// on a descriptor of its own: locked, as a save of it locks it, or under a
// lease, as a file server or a sync tool takes one, which keeps even a
// reading from opening it.
class HeldWorkbook {
public:
    enum class Holder { Save, Lease };

    HeldWorkbook(const QString& path, Holder holder)
        : m_holder(holder), m_file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        // Asked to let go of the lease, the holder is sent SIGIO, whose
        // default would end the test.
        ::signal(SIGIO, SIG_IGN);
        m_held = m_file >= 0
                 && (holder == Holder::Save ? ::flock(m_file, LOCK_EX | LOCK_NB) : ::fcntl(m_file, F_SETLEASE, F_WRLCK))
                        == 0;
    }
    ~HeldWorkbook()
    {
        letGo();
        if (m_file >= 0)
            ::close(m_file);
        ::signal(SIGIO, SIG_DFL);
    }
    HeldWorkbook(const HeldWorkbook&) = delete;
    HeldWorkbook& operator=(const HeldWorkbook&) = delete;

    bool held() const { return m_held; }
    void letGo()
    {
        if (m_held)
            m_holder == Holder::Save ? ::flock(m_file, LOCK_UN) : ::fcntl(m_file, F_SETLEASE, F_UNLCK);
        m_held = false;
    }

private:
    Holder m_holder;
    int m_file;
    bool m_held = false;
};

// What the window did while the program waited: a timer of the test that
// ticks every few milliseconds, and on each tick a look at the screen and
// a user who types into the home page and clicks its "I. Dönem".
class WindowWatch {
public:
    explicit WindowWatch(Page* home) : m_home(home)
    {
        m_ticks.setInterval(std::chrono::milliseconds(tickMilliseconds));
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
        m_ticks.start();
        m_sinceTick.start();
    }

    static constexpr int tickMilliseconds = 20;
    int ticks = 0;
    qint64 longestGap = 0; // ms between two ticks
    bool noteShown = false; // the wait note, modal, in front
    bool noteOffersNothing = true; // nor does it offer a control that would do nothing
    bool noteShowsItsTextWhole = true;
    bool waitCursor = false;

private:
    void tick()
    {
        // From the first tick on: the work before the wait is no wait.
        const qint64 gap = m_sinceTick.restart();
        if (ticks++ > 0)
            longestGap = std::max(longestGap, gap);
        QWidget* modal = QApplication::activeModalWidget();
        const bool note = modal && modal->objectName() == WaitNote::objectName() && modal->isVisible();
        noteShown = noteShown || note;
        // Some window managers give any frame of theirs a close, a minimise
        // and a maximise button, whatever the window asks: the note has no
        // such frame, and a size of its own, which no handle offers to change.
        if (note) {
            noteOffersNothing = noteOffersNothing && modal->windowFlags().testFlag(Qt::FramelessWindowHint)
                                && modal->minimumSize() == modal->maximumSize();
            for (const QLabel* label : modal->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    noteShowsItsTextWhole =
                        noteShowsItsTextWhole && label->height() >= label->heightForWidth(label->width());
        }
        waitCursor =
            waitCursor || (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        // Through the window system, as the user's keys and clicks come.
        if (QWindow* window = m_home->windowHandle()) {
            QTest::keyClick(window, Qt::Key_7);
            auto* term1 = m_home->findChild<QPushButton*>(QStringLiteral("Command1"));
            QTest::mouseClick(window, Qt::LeftButton, {}, term1->mapTo(m_home, term1->rect().center()));
        }
    }

    Page* m_home;
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
};

// A user at the program's real dialogs: notes where each file dialog, the
// waiting note and each other box stand, then picks the workbook in a file
// dialog, lets it replace the file there, and answers a box with Evet where
// it asks, else with OK.
class DialogUser {
public:
    explicit DialogUser(QString file) : m_file(std::move(file)) { look(); }

    struct Seen {
        QString what; // the box's text; the note's title, or QFileDialog
        QWidget* over; // the window it stands over
        QRect where; // on the screen
    };
    QList<Seen> seen;

private:
    void look()
    {
        // Asked afresh each time, so that it goes on inside a dialog's own
        // event loop that an answer starts.
        QTimer::singleShot(20, &m_alive, [this] {
            look();
            answer();
        });
    }
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_lastSeen)
            return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (box && qobject_cast<QFileDialog*>(box->parentWidget())) { // "replace it?"
            box->button(QMessageBox::Yes)->click();
            return;
        }
        m_lastSeen = modal;
        const QString what = files ? QStringLiteral("QFileDialog") : box ? box->text() : modal->windowTitle();
        seen.append({what, modal->parentWidget(), modal->frameGeometry()});
        if (files) {
            // The workbook's whole path typed into the name box, then Enter.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) { // a dialog of another make: nothing is picked, and the test says so
                static_cast<QDialog*>(files)->reject();
                return;
            }
            name->setText(m_file);
            QTest::keyClick(name, Qt::Key_Return);
        } else if (box) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        }
    }

    QString m_file;
    QPointer<QWidget> m_lastSeen;
    QObject m_alive; // the looks end with the user
};

} // namespace

Q_DECLARE_METATYPE(HeldWorkbook::Holder)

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
                         .arg(notSaved.arg(spreadsheet::describe(xls::Error::InUse))));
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

    // While Kaydet or Aç waits for another program that has the workbook, the
    // window goes on painting and answering (a timer keeps ticking), shows a
    // wait cursor and a note that offers nothing to click, and takes no typing
    // or clicks; then it goes on as soon as the other program lets go, or
    // says why after the wait.
    void aWaitKeepsTheWindowAlive_data()
    {
        QTest::addColumn<bool>("save"); // Kaydet, or else Aç
        QTest::addColumn<HeldWorkbook::Holder>("holder");
        QTest::addColumn<bool>("letsGo"); // after a moment, or never

        using Holder = HeldWorkbook::Holder;
        QTest::newRow("Kaydet waits for another program's save, which ends") << true << Holder::Save << true;
        QTest::newRow("Kaydet waits for another program's save, which goes on") << true << Holder::Save << false;
        QTest::newRow("Kaydet's reading waits for a lease that is kept") << true << Holder::Lease << false;
        QTest::newRow("Aç waits for a lease that is given up") << false << Holder::Lease << true;
    }
    void aWaitKeepsTheWindowAlive()
    {
        QFETCH(bool, save);
        QFETCH(HeldWorkbook::Holder, holder);
        QFETCH(bool, letsGo);
        QTemporaryDir dir;
        const QString path = dir.filePath(workbookName);
        ScriptedDialogs dialogs;
        const auto named = [](const QString& who) {
            return [who](const gradetest::ValueCell& cell) { return who + u' ' + cell.page + u'.' + cell.control; };
        };
        {
            StartedProgram earlier;
            gradetest::fillFields(earlier.shell(), named(QStringLiteral("önceki")));
            dialogs.chooseFile(path);
            QVERIFY(earlier.shell().saveAs());
        }
        const QByteArray before = fileBytes(path);

        StartedProgram program;
        Shell& shell = program.shell();
        if (save) {
            gradetest::fillFields(shell, named(QStringLiteral("yeni")));
            shell.setCurrentFile(path);
        } else {
            dialogs.chooseFile(path);
        }
        const QMap<QString, QString> pages = gradetest::pageState(program);
        // The user is in the home page's window.
        QWidget* active = shell.home();
        active->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(active));
        HeldWorkbook held(path, holder);
        QVERIFY(held.held());
        if (letsGo)
            QTimer::singleShot(300, [&held] { held.letGo(); });

        QElapsedTimer waited;
        waited.start();
        {
            WindowWatch watch(shell.home());
            save ? shell.save() : shell.open();
            QVERIFY(watch.noteShown);
            QVERIFY(watch.noteOffersNothing);
            QVERIFY(watch.noteShowsItsTextWhole);
            QVERIFY(watch.waitCursor);
            QVERIFY2(watch.ticks >= waited.elapsed() / WindowWatch::tickMilliseconds / 2,
                     qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(watch.ticks).arg(waited.elapsed())));
            QVERIFY2(watch.longestGap < timelimit::of(250),
                     qPrintable(QStringLiteral("the window stood still for %1 ms").arg(watch.longestGap)));
        }
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QApplication::overrideCursor());
        QTRY_COMPARE(QApplication::activeWindow(), active);
        held.letGo();

        if (letsGo) {
            NOTHESAP_VERIFY_WITHIN(waited, 2000);
            QCOMPARE(dialogs.texts(), QStringList());
            const std::optional<xls::Book> book = xls::readBookFile(path, nullptr);
            QVERIFY(book);
            const QString stored = gradetest::cellText(book->sheets[0], 1, 0);
            // Kaydet empties the pages; Aç gives them what the file holds.
            QCOMPARE(stored, save ? QStringLiteral("yeni Form1.Text1") : QStringLiteral("önceki Form1.Text1"));
            QCOMPARE(shell.home()->text(QStringLiteral("Text1")), save ? QString() : stored);
            QCOMPARE(visiblePages(program.registry()), QStringList{QStringLiteral("Form1")});
        } else {
            QVERIFY2(waited.elapsed() >= xls::waitSeconds * 1000, qPrintable(QString::number(waited.elapsed())));
            NOTHESAP_VERIFY_WITHIN(waited, xls::waitSeconds * 1000 + 1000);
            QCOMPARE(dialogs.texts(), QStringList{notSaved.arg(spreadsheet::describe(xls::Error::InUse))});
            QCOMPARE(gradetest::pageState(program), pages);
            QCOMPARE(fileBytes(path), before);
        }
    }

    // The file dialog, the waiting note and the box that says why after the
    // wait, of Aç, Kaydet, Farklı Kaydet or the Farklı Kaydet that Yeni's
    // question leads to, stand over the page the item was chosen on: here
    // one not maximised but in a corner of the screen, left open behind Ana
    // Sayfa and then clicked; even when the box or the file dialog before
    // has just gone and no window has the keys.
    void theNoteAndTheBoxStandOverThePageOfTheItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<HeldWorkbook::Holder>("holder");
        QTest::addColumn<QStringList>("seen");

        using Holder = HeldWorkbook::Holder;
        const QString inUse = spreadsheet::describe(xls::Error::InUse);
        const QString fileDialog = QStringLiteral("QFileDialog"), note = QStringLiteral("Lütfen bekleyin");
        const QString notOpened = QStringLiteral("Çalışma kitabı açılamadı: %1.").arg(inUse);
        QTest::newRow("Aç") << "mnuac" << Holder::Lease << QStringList{fileDialog, note, notOpened};
        QTest::newRow("Kaydet") << "mnukaydet" << Holder::Save << QStringList{note, notSaved.arg(inUse)};
        QTest::newRow("Farklı Kaydet") << "mnufarklikaydet" << Holder::Save
                                       << QStringList{fileDialog, note, notSaved.arg(inUse)};
        QTest::newRow("Yeni answered Evet") << "mnuyeni" << Holder::Save
                                            << QStringList{QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?"),
                                                           fileDialog, note, notSaved.arg(inUse)};
    }
    void theNoteAndTheBoxStandOverThePageOfTheItem()
    {
        QFETCH(QString, item);
        QFETCH(HeldWorkbook::Holder, holder);
        QFETCH(QStringList, seen);
        QTemporaryDir dir;
        const QString path = dir.filePath(workbookName);
        QCOMPARE(SavingProgram({"save", path, "ilk", "--save-as"}).finish(), QStringLiteral("saved 1 failed 0"));
        const QByteArray before = fileBytes(path);

        StartedProgram program;
        Shell& shell = program.shell();
        if (item != u"mnuac")
            gradetest::fillFields(shell, [](const gradetest::ValueCell&) { return QStringLiteral("1"); });
        if (item == u"mnukaydet")
            shell.setCurrentFile(path);
        Page* page = program.registry().existing(QStringLiteral("Form4"));
        showRestored(page, QRect(QPoint(0, 0), QSize(400, 300)));
        QVERIFY(showActive(shell.home()));
        QVERIFY(makeActive(page));
        const QRect corner = page->frameGeometry();
        QVERIFY(!corner.contains(page->screen()->geometry().center()));

        HeldWorkbook held(path, holder);
        QVERIFY(held.held());
        DialogUser user(path);
        page->action(item)->trigger();
        held.letGo();

        QStringList whatWasSeen;
        for (const DialogUser::Seen& one : std::as_const(user.seen)) {
            whatWasSeen << one.what;
            QVERIFY2(one.over == page, qPrintable(one.what));
            QVERIFY2(corner.contains(one.where.center()), qPrintable(one.what));
        }
        QCOMPARE(whatWasSeen, seen);
        QCOMPARE(fileBytes(path), before);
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
