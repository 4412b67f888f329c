/*
 * Exercises the two term average pages, form26 and form27, inside a started program whose message
 * boxes are scripted. The tests cover how the pages are built and follow the home page's header,
 * and where their buttons and menus lead. They also cover the check each score and the term AOP
 * get when the focus leaves them, Hesapla's order of checks and its focus moves, the read-only
 * lock on the Term II AOP, and the values passed to the year-end page. A score reaches a field by
 * typing, by setText, or by a feed from a subject page's common exam, and several tests depend on
 * which of these it was.
 */
#include "pages/average/termaveragepage.h"
#include "runtime/controlnames.h"
#include "runtime/controls.h"
#include "runtime/numbertext.h"
#include "school/subjecttable.h"
#include "shell/shell.h"
#include "support/activation.h"
#include "support/fakeworkbook.h"
#include "support/pagestate.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// Hesapla's box texts are compared character for character, doubled spaces included.
const QString mixedMessage = QStringLiteral("Ya ilgili derslere giderek OSP puanlarını oluşturunuz ya da  ders "
                                            "alanlarına 0-100 Arasında katsayısız VAKO puanlarını Giriniz.");
const QString aopMessage = QStringLiteral("AOP alanına 0-100 Arasında bir sayı Giriniz.");
const QString termITurkishMessage =
    QStringLiteral("Ya I. Dönem Türkçe dersine giderek  2. Sınav(VAKO) puanını giriniz ya da I. Dönem VAKO Türkçe "
                   "puanını(0-100 Arasında kat sayısız olarak) Giriniz.");

// The program as it starts, and the pages the tests read and write.
class Fixture {
public:
    // Goes through the shell, so a page that has been closed and deleted is made again;
    // aopLockOfTermII relies on this.
    Page* page(const QString& name) { return program.shell().page(name); }
    Page* termI() { return page(QStringLiteral("form26")); }
    Page* termII() { return page(QStringLiteral("form27")); }

    // What a subject page's Hesapla would have written.
    void setShare(const QString& pageName, const QString& box, const QString& text)
    {
        // Box is Text32 for an AOP share and Text34 for an OSP share in the tests below.
        page(pageName)->setText(box, text);
    }

    // Declared before program, so the dialogs are constructed before the program and destroyed
    // after it.
    ScriptedDialogs dialogs;
    StartedProgram program;
};

[[nodiscard]] bool activate(Page* page, const QString& focusBox)
{
    // Returns false instead of failing, so every caller wraps the call in QVERIFY.
    if (!showActive(page))
        return false;
    page->textBox(focusBox)->setFocus();
    return page->textBox(focusBox)->hasFocus();
}

// Types the text into the focused box and presses Tab: true when the focus
// left it.
bool typeAndLeave(Page* page, const QString& box, const QString& typed)
{
    TextBox* field = page->textBox(box);
    field->setFocus();
    // Selecting everything lets the typed keys replace the old text; with nothing to type, Delete
    // empties the selection.
    field->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
    // A page that rejects the text keeps the focus in the box, so false means rejected.
    return !field->hasFocus();
}

// What a subject page's common-exam mark feeds its term's average page.
void feed(Fixture& f, Term term, int field, const QString& score)
{
    // Unlike setText, a score given this way counts as fed in the page's checks.
    f.program.shell().feedCommonExam(term, field, score);
}

} // namespace

class TestTermAveragePage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void startUpBuildsBothPagesOnceWithTheirTerms()
    {
        Fixture f;
        for (const char* name : {"form26", "form27"}) {
            int built = 0;
            // A second copy made at start-up would bring the count to 2.
            for (QWidget* w : QApplication::topLevelWidgets())
                built += w->objectName() == QLatin1String(name);
            QCOMPARE(built, 1);
        }
        Page* termI = f.termI();
        Page* termII = f.termII();
        QVERIFY(!termI->isVisible() && !termII->isVisible());
        QCOMPARE(termI->text("Text10"), QStringLiteral("I. DÖNEM ORTALAMA"));
        QCOMPARE(termII->windowTitle(), QStringLiteral("II. DÖNEM ORTALAMA"));
        QCOMPARE(termII->text("Label8"), QStringLiteral("II. DÖNEM SONU VAKO"));
        QCOMPARE(termI->text("Command3"), QStringLiteral("İleri(II. DÖNEM)"));
        QCOMPARE(termII->text("Command3"), QStringLiteral("İleri(Yıl Sonu)"));
        QVERIFY(!termII->textBox("Text7")->isReadOnly());
        QVERIFY(!termI->action("mnuiiteknolojitasarim"));
        QVERIFY(termI->action("sagkopyala"));

        Page* home = f.program.shell().home();
        // Setting the home page's name and class is enough: both pages copy them at once into
        // their read-only Text11 and Text9.
        home->setText("Text1", "Ali Veli");
        home->setText("Text2", "8A");
        for (Page* page : {termI, termII}) {
            QCOMPARE(page->text("Text11"), QStringLiteral("Ali Veli"));
            QCOMPARE(page->text("Text9"), QStringLiteral("8A"));
            QVERIFY(page->textBox("Text9")->isReadOnly() && page->textBox("Text11")->isReadOnly());
            // The eight value boxes start empty.
            for (int n = 1; n <= 8; ++n)
                QCOMPARE(page->text(textBoxName(n)), QString());
        }
    }

    // Emptying its term AOP, the Term I page reads the Term II page's, which
    // its initialisation therefore creates.
    void termIInitialisationCreatesTermII()
    {
        ScriptedDialogs dialogs;
        PageRegistry registry;
        FakeWorkbook workbook;
        Shell shell(registry, workbook);
        // Only this bare home page and the two term pages are registered.
        registry.add("Form1", [] {
            auto* home = new Page("Form1");
            home->addTextBox("Text1", {});
            home->addTextBox("Text2", {});
            // Text2 is set before either term page exists, so the class must be copied when a page
            // is made, not only on later edits.
            home->setText("Text2", "8A");
            return home;
        });
        addTermAveragePages(shell);
        // Only form26 is asked for, yet form27 must exist afterwards.
        shell.page("form26");
        Page* termII = registry.existing("form27");
        QVERIFY(termII);
        QCOMPARE(termII->text("Text10"), QStringLiteral("II. DÖNEM ORTALAMA"));
        QCOMPARE(termII->text("Text9"), QStringLiteral("8A"));
        QCOMPARE(registry.existing("form26")->text("Text9"), QStringLiteral("8A"));
        QVERIFY(dialogs.boxes.isEmpty());
    }

    void buttonsHideThePageThenShowTheirTargets()
    {
        Fixture f;
        const QList<std::tuple<QString, QString, QString>> buttons = {
            {"form26", "Command1", "Form1"},  {"form26", "Command2", "Form13"}, {"form26", "Command3", "Form14"},
            {"form27", "Command2", "Form25"}, {"form27", "Command3", "form28"},
        };
        for (const auto& [pageName, button, target] : buttons) {
            Page* page = f.page(pageName);
            // Hiding the home page here, and each target at the end of the loop, means the check
            // sees only this click's effects.
            f.page("Form1")->hidePage();
            page->showPage();
            page->button(button)->click();
            QVERIFY2(!page->isVisible() && f.page(target)->isVisible(), qPrintable(pageName + button));
            f.page(target)->hidePage();
        }
    }

    // "Ana Sayfa" of the go-to menu shows the home page before it hides this
    // page; every other item hides first, so a page's own "Ortalama" keeps it
    // in front. Yenile, and Yeni answered No, end with the year-end page
    // hidden and this page shown.
    void menusMoveBetweenPages_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("Ana Sayfa") << "form26"
                                   << "mnuanasayfa" << QStringList{"show Form1", "hide form26"};
        QTest::newRow("own Ortalama") << "form27"
                                      << "mnuiiortalama" << QStringList();
        QTest::newRow("other Ortalama") << "form27"
                                        << "mnuiortalama" << QStringList{"hide form27", "show form26"};
        QTest::newRow("Yıl Sonu") << "form26"
                                  << "mnuyilsonu" << QStringList{"hide form26", "show form28"};
        QTest::newRow("Yenile") << "form27"
                                << "mnuyenile" << QStringList{"hide form28"};
        QTest::newRow("Yeni answered No") << "form26"
                                          << "mnuyeni" << QStringList{"hide form28"};
    }

    void menusMoveBetweenPages()
    {
        QFETCH(QString, pageName);
        QFETCH(QString, item);
        QFETCH(QStringList, events);
        Fixture f;
        Page* home = f.program.shell().home();
        home->setText("Text1", "Ali Veli");
        home->hidePage();
        Page* page = f.page(pageName);
        page->setText("Text8", "400");
        // For the two resetting items, the year-end page is shown first so that its hiding can
        // appear in the log.
        if (item == u"mnuyenile" || item == u"mnuyeni")
            f.page("form28")->showPage();
        page->showPage();
        // Yeni asks a question first; the scripted No answers it, and idle() must hold afterwards.
        if (item == u"mnuyeni")
            f.dialogs.answer(Dialogs::Answer::No);

        // The log starts here, so it records only what the menu item does.
        VisibilityLog log;
        page->action(item)->trigger();
        QCOMPARE(log.events, events);
        QVERIFY(f.dialogs.idle());
        const bool reset = item == u"mnuyenile" || item == u"mnuyeni";
        // Resetting also empties the page's copy of the home page's name.
        QCOMPARE(page->text("Text8"), reset ? QString() : QStringLiteral("400"));
        QCOMPARE(page->text("Text11"), reset ? QString() : QStringLiteral("Ali Veli"));
        if (reset)
            QVERIFY(page->isVisible() && !home->isVisible());
    }

    void scoreCheckOnLeaving_data()
    {
        QTest::addColumn<QString>("share"); // the subject page's OSP share
        QTest::addColumn<QString>("fed"); // fed before the user enters the field; "-" none
        QTest::addColumn<QString>("typed"); // typed over the whole text; "-" nothing typed
        QTest::addColumn<bool>("accepted");

        QTest::newRow("plain 0") << ""
                                 << "-"
                                 << "0" << true;
        QTest::newRow("plain 100") << ""
                                   << "-"
                                   << "100" << true;
        QTest::newRow("plain 101") << ""
                                   << "-"
                                   << "101" << false;
        QTest::newRow("plain -1") << ""
                                  << "-"
                                  << "-1" << false;
        QTest::newRow("50abc") << ""
                               << "-"
                               << "50abc" << false;
        QTest::newRow("empty while the share is empty") << ""
                                                        << "-"
                                                        << "" << true;
        // An empty field is rejected once form3's OSP share in Text34 holds a value.
        QTest::newRow("empty once the share is given") << "340"
                                                       << "-"
                                                       << "" << false;
        QTest::newRow("typed equal to the share") << "340"
                                                  << "-"
                                                  << "340" << true;
        // A typed value is compared with the share as text, so 0360 does not match 360.
        QTest::newRow("0360 is not the share 360") << "360"
                                                   << "-"
                                                   << "0360" << false;
        QTest::newRow("fed before the subject's Hesapla") << ""
                                                          << "340"
                                                          << "-" << true;
        // A fed score is accepted even when it differs from the share, as 360 does from 340 here.
        QTest::newRow("fed after the mark changed") << "340"
                                                    << "360"
                                                    << "-" << true;
        // Retyping makes the score typed again, and 340 then fails as a plain score above 100.
        QTest::newRow("fed, then retyped") << ""
                                           << "340"
                                           << "340" << false;
    }

    void scoreCheckOnLeaving()
    {
        QFETCH(QString, share);
        QFETCH(QString, fed);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        Fixture f;
        Page* page = f.termI();
        f.setShare("form3", "Text34", share);
        if (fed != u"-")
            feed(f, Term::I, 1, fed);
        QVERIFY(activate(page, "Text1"));
        TextBox* box = page->textBox("Text1");
        if (typed != u"-") {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, typed);
        }
        // Taken before Tab, because a rejected value is emptied on leaving.
        const QString before = box->text();
        QTest::keyClick(box, Qt::Key_Tab);

        QCOMPARE(!box->hasFocus(), accepted);
        QCOMPARE(box->text(), accepted ? before : QString());
        // A rejection shows exactly one box, naming Term I, its Turkish subject and exam 2.
        QCOMPARE(f.dialogs.texts(), accepted ? QStringList() : QStringList{termITurkishMessage});
    }

    void scoreMessagesNameTermSubjectAndExam()
    {
        Fixture f;
        Page* page = f.termII();
        QVERIFY(activate(page, "Text6"));
        // Field 6 names its subject's exam 1 and field 3 names exam 2, so each field gets its own
        // message.
        QVERIFY(!typeAndLeave(page, "Text6", "abc"));
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"Ya II. Dönem Din Kül. ve Ahl. Bil. dersine giderek  1. Sınav(VAKO) puanını giriniz ya "
                             "da II. Dönem VAKO Din Kül. ve Ahl. Bil. puanını(0-100 Arasında kat sayısız olarak) "
                             "Giriniz."});
        f.dialogs.clear();
        QVERIFY(!typeAndLeave(page, "Text3", "101"));
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"Ya II. Dönem Fen ve Tek. dersine giderek  2. Sınav(VAKO) puanını giriniz ya da II. "
                             "Dönem VAKO Fen ve Tek. puanını(0-100 Arasında kat sayısız olarak) Giriniz."});
    }

    void termAopCheckOnLeaving()
    {
        Fixture f;
        Page* page = f.termI();
        QVERIFY(activate(page, "Text7"));
        // Each accepted value lets the focus move on; the next call puts it back in Text7.
        for (const char* text : {"", "0", "100"})
            QVERIFY2(typeAndLeave(page, "Text7", QString::fromUtf8(text)), text);
        // 101 is emptied, keeps the focus and shows the AOP box once.
        QVERIFY(!typeAndLeave(page, "Text7", "101"));
        QCOMPARE(page->text("Text7"), QString());
        QVERIFY(page->textBox("Text7")->hasFocus());
        QCOMPARE(f.dialogs.texts(), QStringList{aopMessage});
        // The term OSP takes anything.
        QVERIFY(typeAndLeave(page, "Text8", "abc"));
    }

    void hesaplaWithFedScoresBeforeTheSubjectsHesapla()
    {
        Fixture f;
        Page* page = f.termI();
        // Fed texts already carry their weights: 1520 / 18 × 7 gives the 591,1111 below.
        const QStringList fedScores = {"360", "320", "300", "160", "180", "200"};
        for (int k = 1; k <= 6; ++k)
            feed(f, Term::I, k, fedScores[k - 1]);
        const QStringList aopPages = subjectPages(Term::I);
        // Only the term's first subject page has a nonzero share, 80, so every share is given and
        // they sum to 80.
        for (const QString& name : aopPages)
            f.setShare(name, "Text32", name == aopPages.first() ? "80" : "0");
        page->button("Command5")->click();
        QCOMPARE(page->text("Text8"), QStringLiteral("591,1111"));
        QCOMPARE(page->text("Text7"), QStringLiteral("80"));
        QCOMPARE(f.dialogs.texts(), QStringList());

        // One fed score among typed ones: mixed, the term OSP stays.
        page->setText("Text8", "");
        // setText does not count as fed, so fields 2 to 6 become typed while field 1 stays fed.
        for (int k = 2; k <= 6; ++k)
            page->setText(textBoxName(k), "80");
        page->button("Command5")->click();
        QCOMPARE(page->text("Text8"), QString());
        QCOMPARE(f.dialogs.texts(), QStringList{mixedMessage});

        // Temizle empties the eight values and nothing else.
        page->setText("Text10", "Benim");
        page->button("Command4")->click();
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(page->text(textBoxName(n)), QString());
        QCOMPARE(page->text("Text10"), QStringLiteral("Benim"));
    }

    void hesaplaStepsAndFocus()
    {
        Fixture f;
        Page* page = f.termII();
        for (int k = 1; k <= 6; ++k)
            page->setText(textBoxName(k), "100");
        // Fields 2 and 5 are both out of range. Hesapla stops at field 2, empties it and gives it
        // the focus, and leaves field 5 untouched.
        page->setText("Text2", "401");
        page->setText("Text5", "201");
        // The focus starts in the term OSP, so its move to field 2 can be seen.
        QVERIFY(activate(page, "Text8"));
        QTest::mouseClick(page->button("Command5"), Qt::LeftButton);
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"Ya II. Dönem Matematik dersine giderek  2. Sınav(VAKO) puanını giriniz ya da II. Dönem "
                             "VAKO Matematik puanını(0-100 Arasında kat sayısız olarak) Giriniz."});
        QCOMPARE(page->text("Text2"), QString());
        QCOMPARE(page->text("Text5"), QStringLiteral("201"));
        QVERIFY(page->textBox("Text2")->hasFocus());

        // A plain score left above 100 stops the click before Hesapla runs.
        f.dialogs.clear();
        // Typed into Text2, which is still empty and focused.
        QTest::keyClicks(page->textBox("Text2"), "150");
        QTest::mouseClick(page->button("Command5"), Qt::LeftButton);
        // There is only one box, and field 5 still reads 201, so Hesapla never reached field 5.
        QCOMPARE(f.dialogs.boxes.size(), 1);
        QCOMPARE(page->text("Text5"), QStringLiteral("201"));

        // All plain, no AOP share given: no box, the focus waits in the AOP.
        f.dialogs.clear();
        page->setText("Text2", "100");
        page->setText("Text5", "100");
        QTest::mouseClick(page->button("Command5"), Qt::LeftButton);
        // Six plain 100s: 1800 / 18 × 7 = 700.
        QCOMPARE(page->text("Text8"), QStringLiteral("700"));
        QCOMPARE(f.dialogs.texts(), QStringList());
        QVERIFY(page->textBox("Text7")->hasFocus());

        // A typed AOP stays while shares are missing; the focus goes to field 1.
        const QStringList aopPages = subjectPages(Term::II);
        page->setText("Text7", "85");
        // One share is given among empty ones: the typed 85 holds and the focus goes back to field
        // 1.
        f.setShare(aopPages.first(), "Text32", "10");
        QTest::mouseClick(page->button("Command5"), Qt::LeftButton);
        QCOMPARE(page->text("Text7"), QStringLiteral("85"));
        QVERIFY(page->textBox("Text1")->hasFocus());
        QCOMPARE(f.dialogs.texts(), QStringList());
        // With the AOP emptied, the same click reports the missing shares and leaves the focus in
        // the AOP.
        page->setText("Text7", "");
        QTest::mouseClick(page->button("Command5"), Qt::LeftButton);
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"Derslerinizden biri veya birkaçının AOP'si eksik. Ya ilgili derslere giderek AOP'leri "
                             "oluşturunuz ya da AOP alanını temizleyerek buraya 0-100 arasında bir sayı giriniz."});
        QVERIFY(page->textBox("Text7")->hasFocus());
    }

    void aopLockOfTermII()
    {
        Fixture f;
        const QStringList aopPages = subjectPages(Term::II);
        // Computed later: no lock on the page made at start-up.
        f.setShare(aopPages.last(), "Text32", "2,5");
        QVERIFY(!f.termII()->textBox("Text7")->isReadOnly());

        // Made again while a share exists: locked, for the page's life.
        f.termII()->showPage();
        QVERIFY(f.termII()->close());
        // Running the deferred delete destroys the closed page, so f.termII() makes a new one;
        // that page sees the share and locks its AOP.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Page* page = f.termII();
        QVERIFY(page->textBox("Text7")->isReadOnly());

        // Hesapla still writes the term AOP once every share is given.
        for (int k = 1; k <= 6; ++k)
            page->setText(textBoxName(k), "50");
        for (const QString& name : aopPages)
            f.setShare(name, "Text32", name == aopPages.last() ? "2,5" : "5");
        page->button("Command5")->click();
        // Hesapla writes the AOP into the locked box: 5 times one less than the page count, plus
        // 2,5.
        QCOMPARE(page->text("Text7"), NumberText::format(5.0 * double(aopPages.size() - 1) + 2.5));
        page->button("Command4")->click();
        // Neither Temizle nor resetting every page lifts the lock.
        f.program.shell().resetEveryPage(page);
        QVERIFY(page->textBox("Text7")->isReadOnly());

        // Made again with every share empty: editable.
        QVERIFY(page->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.termII()->textBox("Text7")->isReadOnly());
        // No step of this test shows a box.
        QCOMPARE(f.dialogs.boxes.size(), 0);
    }

    void yearEndFeed()
    {
        Fixture f;
        Page* yearEnd = f.page("form28");
        Page* termI = f.termI();
        Page* termII = f.termII();
        QVERIFY(activate(termI, "Text7"));
        QTest::keyClicks(termI->textBox("Text7"), "85");
        // With Term II's AOP empty, there is no year-end mark to write.
        QCOMPARE(yearEnd->text("Text3"), QString());

        termII->setText("Text7", "90");
        QCOMPARE(yearEnd->text("Text3"), QStringLiteral("87,5"));
        termI->setText("Text7", "");
        QTest::keyClicks(termI->textBox("Text7"), "8");
        // The mark follows every keystroke: (8 + 90) / 2 = 49, then (85 + 90) / 2 = 87,5.
        QCOMPARE(yearEnd->text("Text3"), QStringLiteral("49"));
        QTest::keyClicks(termI->textBox("Text7"), "5");
        QCOMPARE(yearEnd->text("Text3"), QStringLiteral("87,5"));

        // Out of range: written while typed, kept after the rejection.
        termII->setText("Text7", "80");
        termI->setText("Text7", "");
        QTest::keyClicks(termI->textBox("Text7"), "150");
        // (150 + 80) / 2 = 115 is written while typing, even though 150 then fails the AOP check.
        QCOMPARE(yearEnd->text("Text3"), QStringLiteral("115"));
        QTest::keyClick(termI->textBox("Text7"), Qt::Key_Tab);
        QCOMPARE(f.dialogs.texts(), QStringList{aopMessage});
        QCOMPARE(termI->text("Text7"), QString());
        // The rejection empties Text7, and an empty term gives no mark, so 115 stays.
        QCOMPARE(yearEnd->text("Text3"), QStringLiteral("115"));

        // The term OSPs go unchanged to their own fields; empty ones do not.
        termI->setText("Text8", "abc");
        termII->setText("Text8", "600");
        termII->setText("Text8", "");
        // Term I's OSP is passed on as typed, even abc. Emptying Term II's OSP leaves its last
        // value, 600, on the year-end page.
        QCOMPARE(yearEnd->text("Text4"), QStringLiteral("abc"));
        QCOMPARE(yearEnd->text("Text5"), QStringLiteral("600"));
        // Temizle on Term II changes neither year-end field.
        termII->button("Command4")->click();
        QCOMPARE(yearEnd->text("Text5"), QStringLiteral("600"));
        QCOMPARE(yearEnd->text("Text3"), QStringLiteral("115"));
    }

    void commonExamFeedFromTheTurkishPage()
    {
        Fixture f;
        Page* turkish = f.page("form3");
        Page* termI = f.termI();
        QVERIFY(activate(turkish, "Text1"));
        // Text2 is this page's common exam.
        turkish->checkBox("Check1")->setValue(1);
        turkish->checkBox("Check2")->setValue(1);
        TextBox* exam = turkish->textBox("Text2");
        exam->setFocus();
        QStringList written;
        // Records each text written to field 1 of Term I, one entry per change.
        connect(termI->textBox("Text1"), &TextBox::changed, this, [&] { written << termI->text("Text1"); });
        QTest::keyClicks(exam, "85");
        // Each keystroke feeds the exam weighted by 4: 8 × 4 = 32, then 85 × 4 = 340.
        QCOMPARE(written, (QStringList{"32", "340"}));

        // Fed before form3's Hesapla: accepted as weighted when left.
        QVERIFY(activate(termI, "Text1"));
        // 340 is above 100, but it is accepted because it was fed.
        QTest::keyClick(termI->textBox("Text1"), Qt::Key_Tab);
        QVERIFY(f.dialogs.texts().isEmpty());

        QVERIFY(activate(turkish, "Text2"));
        QTest::keyClick(exam, Qt::Key_Backspace);
        QTest::keyClick(exam, Qt::Key_Backspace);
        // The first Backspace leaves 8 and feeds 32; the second empties the exam, which feeds
        // nothing.
        QCOMPARE(termI->text("Text1"), QStringLiteral("32"));
        QTest::keyClicks(exam, "12abc");
        // 1 feeds 4 and 12 feeds 48; once letters follow, the text is no number and feeds nothing.
        QCOMPARE(termI->text("Text1"), QStringLiteral("48"));
        exam->selectAll();
        QTest::keyClicks(exam, "-5");
        // -5 feeds -5 × 4 = -20, keeping its sign.
        QCOMPARE(termI->text("Text1"), QStringLiteral("-20"));
        turkish->checkBox("Check1")->setValue(0);
        // Unticking the first entry does not withdraw the fed mark.
        QCOMPARE(termI->text("Text1"), QStringLiteral("-20"));
    }

    // A page closed through its window is made again by the feed, and the
    // new page, not the closed one still on its way out, takes the score.
    void commonExamFeedMakesAClosedPageAgain()
    {
        Fixture f;
        Page* turkish = f.page("form3");
        // No deferred delete is processed in this test, so the QPointer shows that the closed page
        // is still alive.
        QPointer<Page> closed = f.termI();
        closed->showPage();
        QVERIFY(closed->close());
        turkish->checkBox("Check1")->setValue(1);
        turkish->checkBox("Check2")->setValue(1);
        QTest::keyClicks(turkish->textBox("Text2"), "85");
        // The feed has made a new form26 in the registry.
        Page* made = f.program.registry().existing("form26");
        QVERIFY(made);
        QVERIFY(made != closed);
        QCOMPARE(made->text("Text1"), QStringLiteral("340"));
        QVERIFY(closed);
        // The closed page got nothing from the feed.
        QCOMPARE(closed->text("Text1"), QString());
        // Remembered as fed: leaving the score is no mistake.
        QVERIFY(activate(made, "Text1"));
        QTest::keyClick(made->textBox("Text1"), Qt::Key_Tab);
        QVERIFY(f.dialogs.texts().isEmpty());
    }
};

QTEST_MAIN(TestTermAveragePage)
#include "tst_termaveragepage.moc"
