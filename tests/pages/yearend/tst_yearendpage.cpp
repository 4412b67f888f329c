/*
 * Drives the year-end page (form28) through the started program, with dialogs answered by script,
 * to check several behaviours. These cover its initial texts and header, the range check that runs
 * when a field is left, and what Hesapla computes or where it stops. They also cover the values it
 * pulls from the two term average pages (form26, form27), its clearing and reset paths, the show
 * and hide order of its navigation, and its menu bar. YearEndFixture opens the page shown and
 * active and reads or writes its seven fields. VisibilityLog records show and hide events from the
 * moment it is created. Each expected number assumes the Turkish locale set in initTestCase.
 */
#include "runtime/controlnames.h"
#include "runtime/controls.h"
#include "runtime/numbertext.h"
#include "support/activation.h"
#include "support/pagestate.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// The warning shown when the sixth- or seventh-grade mark field is left with a value outside 0 to
// 100.
const QString leaveGradeMessage = QStringLiteral("0-100 Arasında Bir Sayı Giriniz.");

// Text1 to Text3 are the three marks, Text4 and Text5 the term OSPs, and Text6 and Text7 the
// read-only year-end OSP and placement score.
const QStringList sevenFields = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"};

// The program started, with the year-end page shown and active.
struct YearEndFixture {
    // Declared before program, so C++ builds it before the program starts and destroys it after
    // the program.
    ScriptedDialogs dialogs;
    StartedProgram program;
    Page* page = nullptr;

    YearEndFixture()
    {
        // Getting the page through the shell creates it, and the home page is hidden so that only
        // the year-end page is shown.
        page = program.shell().page("form28");
        program.shell().home()->hidePage();
        QVERIFY(showActive(page));
    }
    Shell& shell() { return program.shell(); }
    TextBox* box(const QString& name) const { return page->textBox(name); }
    // Writes texts into the fields in order, leaving later fields untouched, so at most seven
    // texts may be passed.
    void fill(const QStringList& texts)
    {
        for (qsizetype i = 0; i < texts.size(); ++i)
            page->setText(sevenFields[i], texts[i]);
    }
    QStringList texts() const
    {
        QStringList all;
        for (const QString& name : sevenFields)
            all << page->text(name);
        return all;
    }
    // Command4 is the page's Hesapla button.
    void hesapla() { QTest::mouseClick(page->button("Command4"), Qt::LeftButton); }
};

// Types each text into its field of the shown page and leaves the field
// with Tab, as the user does; the field's check runs on leaving.
void typeAndLeave(Page* page, const QList<std::pair<QString, QString>>& typed)
{
    // Each field is focused, typed into and left with Tab. Focus stays on a field whose check
    // rejects the text, so the QVERIFY2 names the page and field where that happened.
    QVERIFY(makeActive(page));
    for (const auto& [name, text] : typed) {
        TextBox* box = page->textBox(name);
        box->setFocus();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY2(!box->hasFocus(), qPrintable(page->pageName() + " " + name));
    }
}

} // namespace

class TestYearEndPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // Uses registry().existing so the page is inspected as the program made it, hidden and not yet
    // shown by the shell.
    void startsWithABlankYearEndOsp()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        Page* page = program.registry().existing("form28");
        QVERIFY(page && !page->isVisible());
        QCOMPARE(page->windowTitle(), QStringLiteral("YIL SONU"));
        QCOMPARE(page->text("Label10"), QString());
        QCOMPARE(page->text("Label12"), QString());
        // The year-end OSP starts as a single blank, not empty, while the placement score starts
        // empty.
        QCOMPARE(page->text("Text6"), QStringLiteral(" "));
        for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text7"})
            QCOMPARE(page->text(name), QString());
        for (const QString& name : sevenFields)
            QCOMPARE(page->textBox(name)->isReadOnly(), name == u"Text6" || name == u"Text7");

        // A page made again after its window was closed loads the same way
        // and copies the header the home page holds.
        Page* home = program.shell().home();
        // The header is set on the home page after the year-end page exists, and the labels follow
        // it: Label12 takes Text1 and Label10 takes Text2.
        home->setText("Text1", "Ali Veli");
        home->setText("Text2", "8A");
        QCOMPARE(page->text("Label12"), QStringLiteral("Ali Veli"));
        QCOMPARE(page->text("Label10"), QStringLiteral("8A"));
        page->setText("Text6", "425,5");
        page->showPage();
        // The close asks a question that is answered No, so the page closes without saving.
        dialogs.answer(Dialogs::Answer::No);
        QVERIFY(page->close());
        Page* again = program.shell().page("form28");
        // The shell builds a new page object, which starts again with a blank Text6 and the home
        // page's header.
        QVERIFY(again && again != page && !again->isVisible());
        QCOMPARE(again->text("Text6"), QStringLiteral(" "));
        QCOMPARE(again->text("Label12"), QStringLiteral("Ali Veli"));
        QCOMPARE(again->text("Label10"), QStringLiteral("8A"));
    }

    void checkOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("empty") << "Text1"
                               << ""
                               << "";
        QTest::newRow("100") << "Text1"
                             << "100"
                             << "";
        QTest::newRow("101") << "Text1"
                             << "101" << leaveGradeMessage;
        QTest::newRow("-1") << "Text2"
                            << "-1" << leaveGradeMessage;
        QTest::newRow("fraction") << "Text3"
                                  << "85,5"
                                  << "";
        QTest::newRow("150") << "Text3"
                             << "150"
                             << "Ya I Dönem ve II. Dönem notlarını girerek 8. Sınıf Yıl Sonu puanını elde ediniz ya "
                                "da 8. Sınıf yıl sonu genel ortalamasını (0-100 Arasında Bir Sayı olarak) Giriniz.";
        QTest::newRow("700") << "Text4"
                             << "700"
                             << "";
        QTest::newRow("700.5") << "Text4"
                               << "700.5"
                               << "Ya I Dönem ders notlarını giriniz ya da I. Dönem VAKO'dan aldığınız toplam puanı "
                                  "(0-700 Arasında Bir Sayı olarak) giriniz.";
        QTest::newRow("12a") << "Text5"
                             << "12a"
                             << "Ya II Dönem ders notlarını giriniz ya da II. Dönem VAKO'dan aldığınız toplam puanı "
                                "(0-700 Arasında Bir Sayı olarak) giriniz.";
    }
    void checkOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        YearEndFixture y;
        TextBox* box = y.box(field);
        box->setFocus();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        if (message.isEmpty()) {
            // An accepted text raises no dialog, is kept as typed, and Tab moves focus on.
            QVERIFY(y.dialogs.boxes.isEmpty());
            QCOMPARE(box->text(), typed);
            QVERIFY(QApplication::focusWidget() != box);
        } else {
            QCOMPARE(y.dialogs.texts(), QStringList{message});
            QCOMPARE(y.dialogs.boxes.first().title, QStringLiteral("Uyarı!"));
            // A rejected text raises one warning titled Uyarı!, empties the field and keeps focus
            // there until the field passes.
            QCOMPARE(box->text(), QString());
            QCOMPARE(QApplication::focusWidget(), box);
            QTest::keyClick(box, Qt::Key_Tab); // the emptied field passes
            QCOMPARE(y.dialogs.boxes.size(), 1);
            QVERIFY(QApplication::focusWidget() != box);
        }
    }

    void hesaplaWaitsForTheFieldBeingLeft()
    {
        YearEndFixture y;
        // Text1 starts empty so that the rejected 150 leaves all five inputs as they were before
        // typing.
        y.fill({"", "90", "85", "400", "451"});
        y.box("Text1")->setFocus();
        QTest::keyClicks(y.box("Text1"), "150");
        // The click takes focus from Text1, so the leave check rejects 150 first and Hesapla does
        // not run. Text6 keeps its blank and Text7 stays empty.
        y.hesapla();
        QCOMPARE(y.dialogs.texts(), QStringList{leaveGradeMessage});
        QCOMPARE(QApplication::focusWidget(), y.box("Text1"));
        QCOMPARE(y.texts(), (QStringList{"", "90", "85", "400", "451", " ", ""}));
    }

    void hesaplaOnThisPage()
    {
        YearEndFixture y;
        y.fill({"80", "90", "85", "400", "451"});
        y.hesapla();
        QVERIFY(y.dialogs.boxes.isEmpty());
        QCOMPARE(y.texts(), (QStringList{"80", "90", "85", "400", "451", "425,5", "340,25"}));
        // The results stay until the next Hesapla.
        y.page->setText("Text1", "100");
        QCOMPARE(y.page->text("Text7"), QStringLiteral("340,25"));
    }

    void hesaplaStopsAtTheFirstMissingField_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("all empty") << QStringList{"", "", "", "", ""}
                                   << "6. Sınav alanına 0-100 arasında bir sayı giriniz!"
                                   << "Text1";
        // Text2 and Text3 are both empty, but only the first, the seventh-grade mark, is reported
        // and focused.
        QTest::newRow("seventh") << QStringList{"80", "", "", "400", "451"}
                                 << "7. Sınav alanına 0-100 arasında bir sayı giriniz!"
                                 << "Text2";
        QTest::newRow("eighth") << QStringList{"80", "90", "", "400", "451"}
                                << "8. Sınav alanına 0-100 arasında bir sayı giriniz!"
                                << "Text3";
        QTest::newRow("Term I OSP") << QStringList{"80", "90", "85", "abc", "451"}
                                    << "I Dönem VAKO alanına 0-700 arasında bir sayı giriniz!"
                                    << "Text4";
        QTest::newRow("Term II OSP") << QStringList{"80", "90", "85", "400", ""}
                                     << "II Dönem VAKO alanına 0-700 arasında bir sayı giriniz!"
                                     << "Text5";
    }
    void hesaplaStopsAtTheFirstMissingField()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        YearEndFixture y;
        // A first, complete Hesapla leaves results, which then show that a stopped Hesapla keeps
        // the previous results.
        y.fill({"80", "90", "85", "400", "451"});
        y.hesapla();
        y.fill(inputs);
        y.hesapla();
        QCOMPARE(y.dialogs.texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), y.box(focus));
        QCOMPARE(y.texts(), (inputs + QStringList{"425,5", "340,25"}));
    }

    // Hesapla takes the eighth-grade mark and the term OSPs again from the
    // term average pages; a field that stops it keeps what that wrote.
    void hesaplaRefreshesFromTheTermAverages()
    {
        YearEndFixture y;
        Page* termI = y.shell().page("form26");
        Page* termII = y.shell().page("form27");
        termI->setText("Text7", "80");
        termII->setText("Text7", "91");
        termI->setText("Text8", "-300");
        termII->setText("Text8", "500");
        // Text6 and Text7 get 1 and 2 to show that a stopped Hesapla leaves them alone.
        y.fill({"", "90", "70", "100", "200", "1", "2"}); // typed over the feed
        y.hesapla();
        // Hesapla copies the term values before it checks. Text3 becomes the mean of 80 and 91,
        // 85,5, and Text4 and Text5 take -300 and 500 unchanged, even though Text1 stops it.
        QCOMPARE(y.dialogs.texts(), QStringList{"6. Sınav alanına 0-100 arasında bir sayı giriniz!"});
        QCOMPARE(QApplication::focusWidget(), y.box("Text1"));
        QCOMPARE(y.texts(), (QStringList{"", "90", "85,5", "-300", "500", "1", "2"}));

        y.page->setText("Text1", "80");
        y.hesapla();
        QCOMPARE(y.dialogs.boxes.size(), 1);
        // (80 + 90 + 85,5) / 2 = 127,75, and (300 + 500) / 2 = 400 gives 200, so the score is
        // 327,75. The box count stays at 1, so no new message appeared.
        QCOMPARE(y.texts(), (QStringList{"80", "90", "85,5", "-300", "500", "400", "327,75"}));

        // An empty or unreadable term value leaves the field as it is; a
        // copied text that is no number stops Hesapla there.
        termI->setText("Text7", "");
        termI->setText("Text8", "");
        termII->setText("Text8", "yok");
        y.fill({"80", "90", "70", "100"});
        y.hesapla();
        QCOMPARE(y.dialogs.texts().last(), QStringLiteral("II Dönem VAKO alanına 0-700 arasında bir sayı giriniz!"));
        QCOMPARE(y.texts(), (QStringList{"80", "90", "70", "100", "yok", "400", "327,75"}));
        QCOMPARE(termII->text("Text8"), QStringLiteral("yok"));
    }

    // The term values typed on the two term average pages reach this page
    // through their feeds and their Hesapla, and this page's Hesapla turns
    // them into the placement score.
    void fromTypedTermValuesToThePlacementScore()
    {
        YearEndFixture y;
        Page* termI = y.shell().page("form26");
        Page* termII = y.shell().page("form27");
        // Builds the six score fields that textBoxName names for k = 1 to 6, all holding the same
        // text.
        const auto sixScores = [](const QString& score) {
            QList<std::pair<QString, QString>> typed;
            for (int k = 1; k <= 6; ++k)
                typed.append({textBoxName(k), score});
            return typed;
        };

        termI->showPage();
        typeAndLeave(termI, sixScores("90") << std::pair<QString, QString>("Text7", "80"));
        QTest::mouseClick(termI->button("Command5"), Qt::LeftButton);
        QCOMPARE(termI->text("Text8"), QStringLiteral("630"));
        QCOMPARE(y.texts(), (QStringList{"", "", "", "630", "", " ", ""}));

        QTest::mouseClick(termI->button("Command3"), Qt::LeftButton); // on to the Term II menu page
        termII->showPage();
        typeAndLeave(termII, sixScores("100") << std::pair<QString, QString>("Text7", "91"));
        // Leaving Term II's Text7 already feeds Text3 with the mean of 80 and 91, before the Term
        // II Hesapla.
        QCOMPARE(y.page->text("Text3"), QStringLiteral("85,5"));
        QTest::mouseClick(termII->button("Command5"), Qt::LeftButton);
        QCOMPARE(y.page->text("Text5"), QStringLiteral("700"));
        QTest::mouseClick(termII->button("Command3"), Qt::LeftButton); // İleri(Yıl Sonu)
        QVERIFY(y.page->isVisible() && !termII->isVisible());

        typeAndLeave(y.page, {{"Text1", "80"}, {"Text2", "90"}});
        y.hesapla();
        QVERIFY(y.dialogs.boxes.isEmpty());
        // (80 + 90 + 85,5) / 2 = 127,75, and (630 + 700) / 2 = 665 gives 332,5, so the score is
        // 460,25.
        const QStringList computed = {"80", "90", "85,5", "630", "700", "665", "460,25"};
        QCOMPARE(y.texts(), computed);

        // The Term II page closed unsaved: what it passed on stays here, and
        // Hesapla finds nothing to take from the empty page made again.
        y.dialogs.answer(Dialogs::Answer::No);
        termII->showPage();
        QVERIFY(termII->close());
        QVERIFY(y.dialogs.idle());
        // The Term II page is made again, empty, when it is asked for.
        QCOMPARE(y.shell().page("form27")->text("Text7"), QString());
        y.page->showPage();
        y.hesapla();
        // Hesapla finds empty term values on the new page, so it raises no message and leaves
        // every field as computed.
        QCOMPARE(y.dialogs.boxes.size(), 1);
        QCOMPARE(y.texts(), computed);
    }

    void temizle()
    {
        YearEndFixture y;
        Page* home = y.shell().home();
        home->setText("Text1", "Ali Veli");
        home->setText("Text2", "8A");
        Page* termI = y.shell().page("form26");
        termI->setText("Text7", "80");
        termI->setText("Text8", "400");
        y.fill({"80", "90", "85", "400", "451"});
        VisibilityLog log;
        QTest::mouseClick(y.page->button("Command3"), Qt::LeftButton);
        // Temizle empties all seven fields, Text6 included, so it holds no blank afterwards.
        QCOMPARE(y.texts(), QStringList(7, QString()));
        QCOMPARE(y.page->text("Label12"), QStringLiteral("Ali Veli"));
        QCOMPARE(y.page->text("Label10"), QStringLiteral("8A"));
        QCOMPARE(termI->text("Text7"), QStringLiteral("80"));
        QCOMPARE(termI->text("Text8"), QStringLiteral("400"));
        QVERIFY(log.events.isEmpty());
        QVERIFY(y.dialogs.boxes.isEmpty());
    }

    void buttonsHideThisPageFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("target");
        QTest::newRow("Ana Sayfa") << "Command1"
                                   << "Form1";
        QTest::newRow("Geri") << "Command2"
                              << "form27";
        QTest::newRow("I. Dönem") << "Command5"
                                  << "Form2";
        QTest::newRow("II. Dönem") << "Command6"
                                   << "Form14";
    }
    void buttonsHideThisPageFirst()
    {
        QFETCH(QString, button);
        QFETCH(QString, target);
        YearEndFixture y;
        // The target is hidden first, so the click has to show it and the log records that.
        y.program.registry().page(target)->hidePage();
        y.fill({"80", "90"});
        VisibilityLog log;
        QTest::mouseClick(y.page->button(button), Qt::LeftButton);
        // Each button hides this page before showing its target, and the typed values stay.
        QCOMPARE(log.events, (QStringList{"hide form28", "show " + target}));
        QCOMPARE(y.texts(), (QStringList{"80", "90", "", "", "", " ", ""}));
    }

    // "Ana Sayfa" of the go-to menu shows the home page before it hides
    // this page; "Yıl Sonu" leaves this page as it is.
    void goToItems()
    {
        YearEndFixture y;
        y.fill({"80", "90", "85", "400"});
        y.box("Text4")->setFocus();
        // Selects the two zeros of 400, which the Yıl Sonu item must leave selected.
        y.box("Text4")->setSelection(1, 2);
        VisibilityLog log;
        y.page->action("mnuyilsonu")->trigger();
        QCOMPARE(log.events, QStringList());
        QVERIFY(y.page->isVisible());
        QCOMPARE(y.box("Text4")->selectedText(), QStringLiteral("00"));
        log.events.clear();
        y.page->action("mnuanasayfa")->trigger();
        // The opposite order from the Ana Sayfa button (Command1), which hides this page first.
        QCOMPARE(log.events, (QStringList{"show Form1", "hide form28"}));
        // Text5 was never filled, and the fixture left Text6 as its blank.
        QCOMPARE(y.texts(), (QStringList{"80", "90", "85", "400", "", " ", ""}));
    }

    // Yenile, and Yeni answered No, which runs this page's Yenile, empty
    // every page and leave every page shown or hidden as it was.
    void resetShowsAndHidesNothing_data()
    {
        QTest::addColumn<bool>("viaNew");
        QTest::newRow("Yenile (F5)") << false;
        QTest::newRow("Yeni answered No") << true;
    }
    void resetShowsAndHidesNothing()
    {
        QFETCH(bool, viaNew);
        YearEndFixture y;
        Page* home = y.shell().home();
        home->setText("Text1", "Ali Veli");
        home->setText("Text2", "8A");
        y.fill({"80", "90", "85", "400", "451"});
        // Hesapla fills the results, so the reset has to empty Text6 and Text7 as well.
        y.hesapla();
        VisibilityLog log;
        if (viaNew) {
            y.dialogs.answer(Dialogs::Answer::No);
            // Ctrl+Y is Yeni. Its question is answered No, which runs this page's Yenile.
            QTest::keyClick(y.page, Qt::Key_Y, Qt::ControlModifier);
        } else {
            QTest::keyClick(y.page, Qt::Key_F5);
        }
        QVERIFY(y.dialogs.idle());
        QCOMPARE(y.texts(), QStringList(7, QString()));
        QCOMPARE(y.page->text("Label12"), QString());
        QCOMPARE(y.page->text("Label10"), QString());
        // The header labels are emptied too, and the shell reports nothing entered on any page.
        QVERIFY(!y.shell().anythingEntered());
        QVERIFY(y.page->isVisible());
        QVERIFY(!home->isVisible());
        QCOMPARE(log.events, QStringList());
    }

    // The year-end copy of the shared menu bar: paste on Ctrl+S, select all
    // on Ctrl+T, the pop-up's copy item named sagkopyala, no Term II
    // Teknoloji ve Tasarım item and no check mark.
    void menuBar()
    {
        YearEndFixture y;
        Page* page = y.page;
        QCOMPARE(page->action("mnuyapistir")->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(page->action("mnutumunusec")->shortcut(), QKeySequence("Ctrl+T"));
        QCOMPARE(page->action("mnutumunusec")->text(), QStringLiteral("Tümünü Seç"));
        QCOMPARE(page->action("mnukaydet")->shortcut(), QKeySequence("Ctrl+K"));
        QVERIFY(page->action("sagkopyala"));
        for (const char* name :
             {"mnuifenteknoloji", "mnuiinkilap", "mnuteknolojitasarim", "mnuiifenteknoloji", "mnuiiinkilap"})
            QVERIFY2(page->action(name), name);
        QStringList term2;
        for (QAction* item : page->menu("mnuiidonem")->actions())
            term2 << item->text();
        // Exactly eleven items, in this order. None is Teknoloji ve Tasarım, although
        // mnuteknolojitasarim exists among the page's actions.
        QCOMPARE(term2, (QStringList{"Türkçe", "Matematik", "Fen ve Teknoloji", "TC İnkılap Tarihi ve Atatürkçülük",
                                     "İngilizce", "Din Kültürü ve Ahlak Bilgisi", "Beden Eğitimi",
                                     "Vatandaşlık ve Demokrasi Eğitimi", "Müzik", "Görsel Sanatlar", "Ortalama"}));
        for (QAction* item : page->findChildren<QAction*>())
            QVERIFY2(!item->isChecked(), qPrintable(item->objectName()));
        // The pop-up menu is an action of the page but has no entry in the menu bar.
        QVERIFY(!page->menuBar()->actions().contains(page->menu("mnusagmenu")->menuAction()));
    }
};

QTEST_MAIN(TestYearEndPage)
#include "tst_yearendpage.moc"
