/*
 * Qt Test cases that drive the subject mark pages of a started program through its page registry
 * and shell. They cover how each page is built, where its buttons and menu items lead, and how
 * ticking a check box unlocks and empties its mark box. They also cover the Tab order, the mark
 * check when focus leaves a box, Hesapla and Temizle, the common-exam feed into the term average
 * pages, and making a page again after it is closed. Every test starts its own StartedProgram, so
 * each one sees freshly made pages. Where message boxes are expected, a ScriptedDialogs object is
 * made before the program, and its recorded boxes are what the test inspects. pageTable supplies
 * one row per subject page and is shared by construction and navigation.
 */
#include "runtime/controlnames.h"
#include "runtime/controls.h"
#include "runtime/numbertext.h"
#include "runtime/pagefont.h"
#include "school/subjecttable.h"
#include "support/activation.h"
#include "support/mouse.h"
#include "support/pagestate.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"

#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>

namespace {

using Answer = Dialogs::Answer;

// Collects the texts of the result boxes in subjectResultBoxes' order, so that a whole result set
// can be checked with one QCOMPARE against a list of seven strings.
QStringList results(Page* page)
{
    QStringList texts;
    for (const QString& name : subjectResultBoxes)
        texts << page->text(name);
    return texts;
}

// Also notes what a box held while each message box was up.
class WatchingDialogs : public ScriptedDialogs {
public:
    // The box whose text is captured; while it is null, message boxes are passed on without
    // recording anything.
    QLineEdit* watched = nullptr;
    QStringList watchedTexts;
    Answer message(const QString& title, const QString& text, Icon icon, Buttons buttons) override
    {
        // The text is read before the scripted answer is returned, that is while the message box
        // counts as being up. checkOnLeaving relies on this to show that a refused mark is still
        // in its box until the message closes.
        if (watched)
            watchedTexts << watched->text();
        return ScriptedDialogs::message(title, text, icon, buttons);
    }
};

// Closed through its window the page is discarded; every close guard reads
// every page and so brings the others back, which this leaves out.
void discard(PageRegistry& registry, const QString& name)
{
    // existing only returns a page that is currently made, so after the delete the lookup must
    // come back null.
    delete registry.existing(name);
    QVERIFY(!registry.existing(name));
}

} // namespace

class TestSubjectPage : public QObject {
    Q_OBJECT
private slots:
    // With the Turkish user locale, marks are read and results are written with a decimal comma,
    // as in "84,3333".
    void initTestCase() { NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void construction_data() { pageTable(); }
    // Right after start, each page in pageTable must exist hidden, with its caption, button
    // captions and subject box. Its fourteen entries must be unticked, empty and locked, its other
    // boxes read-only, and Hesapla (Command5) disabled.
    void construction()
    {
        QFETCH(QString, page);
        QFETCH(QString, caption);
        QFETCH(QString, subjectBox);
        QFETCH(QString, back);
        QFETCH(QString, forward);
        StartedProgram program;
        Page* p = program.registry().existing(page);
        QVERIFY(p);
        QVERIFY(!p->isVisible());
        QCOMPARE(p->windowTitle(), caption);
        // Text16 holds the caption cut to fifteen characters, so "I. DÖNEM Matematik" shows as "I.
        // DÖNEM Matema". It is the only box here that stays editable.
        QCOMPARE(p->text("Text16"), subjectBox);
        QVERIFY(!p->textBox("Text16")->isReadOnly());
        QCOMPARE(p->text("Command3"), back);
        QCOMPARE(p->text("Command2"), forward);
        QCOMPARE(p->button("Command2")->width(), 140);
        QVERIFY(!p->button("Command5")->isEnabled());
        // Entry n pairs checkBoxName(n) with textBoxName(n), for entries 1 to 14.
        for (int n = 1; n <= 14; ++n) {
            QCOMPARE(p->checkBox(checkBoxName(n))->value(), 0);
            QCOMPARE(p->text(textBoxName(n)), QString());
            QVERIFY(p->textBox(textBoxName(n))->isReadOnly());
        }
        for (const QString& name : subjectResultBoxes + QStringList{"Text15", "Text17"})
            QVERIFY2(p->textBox(name)->isReadOnly(), qPrintable(name));
        QCOMPARE(results(p), QStringList(7, QString()));
        // Every page shows the master page's layout.
        Page* master = program.registry().existing(layoutMasterPage);
        // Only the surface's direct children are compared, each against the control of the same
        // object name on layoutMasterPage.
        for (QWidget* control : p->surface()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QCOMPARE(control->pos(), master->control(control->objectName())->pos());
        QCOMPARE(QFontInfo(p->menuBar()->font()).family(), pageFontFamily);
        QCOMPARE(p->font().pointSize(), 10);
        // Although the page font is 10 points, Text1 must keep the font QApplication gives that
        // widget.
        QCOMPARE(p->textBox("Text1")->font(), QApplication::font(p->textBox("Text1")));
        // The subject pages' menu bar: no go-to item for Form25, "sagkopyala".
        QVERIFY(p->action("sagkopyala"));
        QVERIFY(!p->action("mnuiiteknolojitasarim"));
    }

    void navigation_data() { pageTable(); }
    // Checks two things. It checks the order of the show and hide events when going home by button
    // and by menu item. It then checks that Command2, Command3 and Command1 each hide the page and
    // show forwardTarget, menuPage and Form1, and that the go-to item naming the page itself
    // leaves it shown.
    void navigation()
    {
        QFETCH(QString, page);
        QFETCH(QString, menuPage);
        QFETCH(QString, forwardTarget);
        QFETCH(bool, homeButtonHidesFirst);
        QFETCH(bool, homeItemHidesFirst);
        QFETCH(QString, goToItem);
        StartedProgram program;
        PageRegistry& registry = program.registry();
        Page* p = registry.existing(page);

        // "Ana Sayfa", the button and the go-to item: which comes first,
        // the home page or this page going.
        Page* home = program.shell().home();
        // homeOrder hides home and shows this page before clearing the log, so the returned events
        // are only those caused by leave().
        VisibilityLog log;
        auto homeOrder = [&](const std::function<void()>& leave) {
            home->hidePage();
            p->showPage();
            log.events.clear();
            leave();
            return log.events;
        };
        // The two possible sequences; the row's homeButtonHidesFirst and homeItemHidesFirst pick
        // which one each way of leaving must produce. For example, Form24 expects hideFirst for
        // both, and Form13 only for the button.
        const QStringList showFirst = {"show Form1", "hide " + page};
        const QStringList hideFirst = {"hide " + page, "show Form1"};
        QCOMPARE(homeOrder([&] { p->button("Command1")->click(); }), homeButtonHidesFirst ? hideFirst : showFirst);
        QCOMPARE(homeOrder([&] { p->action("mnuanasayfa")->trigger(); }), homeItemHidesFirst ? hideFirst : showFirst);

        // The page is shown again before each click, since the previous click hid it.
        auto shownAfter = [&](const char* buttonName, const QString& target) {
            p->showPage();
            p->button(buttonName)->click();
            QVERIFY(!p->isVisible());
            QVERIFY2(registry.existing(target)->isVisible(), qPrintable(target));
        };
        shownAfter("Command2", forwardTarget);
        shownAfter("Command3", menuPage);
        shownAfter("Command1", QStringLiteral("Form1"));
        // Form25's row has an empty goToItem, so this check is skipped for it.
        if (!goToItem.isEmpty()) {
            p->showPage();
            p->action(goToItem)->trigger();
            QVERIFY(p->isVisible());
        }
    }

    void tickingLocksAndEmpties()
    {
        StartedProgram program;
        Page* p = program.shell().page("form3");
        // Ticking exam 3 alone leaves Hesapla disabled. It is enabled only after the loop, which
        // ticks Check1 among the others, and it stays enabled once everything is unticked again.
        p->checkBox("Check3")->setValue(1);
        QVERIFY(!p->button("Command5")->isEnabled());
        p->checkBox("Check3")->setValue(0);
        for (int n = 1; n <= 14; ++n) {
            CheckBox* tick = p->checkBox(checkBoxName(n));
            tick->setValue(1);
            QVERIFY(!p->textBox(textBoxName(n))->isReadOnly());
            // The "50" must not survive unticking: the box is emptied and locked, and ticking it
            // again brings back an empty box.
            p->setText(textBoxName(n), "50");
            tick->setValue(0);
            QVERIFY(p->textBox(textBoxName(n))->isReadOnly());
            QCOMPARE(p->text(textBoxName(n)), QString());
            tick->setValue(1);
            QCOMPARE(p->text(textBoxName(n)), QString());
            tick->setValue(0);
        }
        QVERIFY(p->button("Command5")->isEnabled());

        // Unticking exam 1 unticks exam 2; ticking it ticks nothing else.
        p->checkBox("Check2")->setValue(1);
        // With exam 2 ticked and holding 80, ticking exam 1 leaves exam 2 and its text as they
        // were.
        p->setText("Text2", "80");
        p->checkBox("Check1")->setValue(1);
        QCOMPARE(p->checkBox("Check2")->value(), 1);
        QCOMPARE(p->text("Text2"), QStringLiteral("80"));
        // Unticking exam 1 cascades: exam 2 is unticked, emptied and locked, while Hesapla keeps
        // the enabled state it already had.
        p->checkBox("Check1")->setValue(0);
        QCOMPARE(p->checkBox("Check2")->value(), 0);
        QCOMPARE(p->text("Text2"), QString());
        QVERIFY(p->textBox("Text2")->isReadOnly());
        QVERIFY(p->button("Command5")->isEnabled());
    }

    // The first focus and the Tab key's way through the page: labels never,
    // Hesapla only once it is enabled, locked boxes in their turn.
    void tabOrder()
    {
        // The page is shown active so that focus and Tab key events reach its widgets.
        StartedProgram program;
        Page* p = program.shell().page("Form24");
        QVERIFY(showActive(p));
        // Expected path: the three information boxes, then each group's check boxes before its
        // mark boxes (entries 1–4, 5–6, 7–9, 10–14), then the result boxes and the buttons. The
        // walk ends back at Text15 to show that the cycle wraps.
        QStringList order = {"Text15", "Text16", "Text17"};
        for (const auto& [first, count] : {std::pair{1, 4}, {5, 2}, {7, 3}, {10, 5}}) {
            for (int n = first; n < first + count; ++n)
                order << checkBoxName(n);
            for (int n = first; n < first + count; ++n)
                order << textBoxName(n);
        }
        order << subjectResultBoxes << "Command1"
              << "Command4"
              << "Command3"
              << "Command2"
              << "Text15";
        // Records the focused widget, then presses Tab, stopping once as many names as the
        // expected order have been gathered. A null focus widget ends the walk early, so the
        // comparison then fails.
        auto walk = [&] {
            QStringList visited;
            for (QWidget* focus = QApplication::focusWidget(); focus && visited.size() < order.size();
                 focus = QApplication::focusWidget()) {
                visited << focus->objectName();
                if (visited.size() < order.size())
                    QTest::keyClick(focus, Qt::Key_Tab);
            }
            return visited;
        };
        QCOMPARE(walk(), order);

        // Ticking and unticking Check1 enables Hesapla, which then takes its place in the cycle
        // just before Command3.
        p->checkBox("Check1")->setValue(1);
        p->checkBox("Check1")->setValue(0);
        order.insert(order.indexOf("Command3"), "Command5");
        QCOMPARE(walk(), order);
    }

    void checkOnLeaving_data()
    {
        // Each row gives the text put in exam 2, whether exam 2 is ticked, whether focus leaves by
        // Tab or by a click on Check5, and whether the mark passes. Numbers from 0 to 100 and the
        // empty text pass, while 101, -1 and 12abc are refused. A locked box passes whatever it
        // holds.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("byTab");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("85, click") << "85" << true << false << true;
        QTest::newRow("100, tab") << "100" << true << true << true;
        QTest::newRow("empty") << "" << true << false << true;
        QTest::newRow("locked box holding text") << "abc" << false << true << true;
        QTest::newRow("101, click") << "101" << true << false << false;
        QTest::newRow("-1, tab") << "-1" << true << true << false;
        QTest::newRow("12abc, click") << "12abc" << true << false << false;
    }
    void checkOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ticked);
        QFETCH(bool, byTab);
        QFETCH(bool, accepted);
        // Made before the program, and its watched box is set once the page exists.
        WatchingDialogs dialogs;
        StartedProgram program;
        Page* p = program.shell().page("Form10");
        QVERIFY(showActive(p));
        TextBox* mark = p->textBox("Text2");
        dialogs.watched = mark;
        p->checkBox("Check2")->setValue(ticked ? 1 : 0);
        mark->setFocus();
        // A ticked box is typed into key by key; an unticked one is read-only, so its text is put
        // in with write instead.
        if (ticked)
            QTest::keyClicks(mark, typed);
        else
            mark->write(typed);
        if (byTab)
            QTest::keyClick(mark, Qt::Key_Tab);
        else
            QTest::mouseClick(p->checkBox("Check5"), Qt::LeftButton);

        // A refused mark keeps focus in its box, while an accepted one lets focus move on.
        QCOMPARE(QApplication::focusWidget() == mark, !accepted);
        if (!byTab)
            QCOMPARE(p->checkBox("Check5")->value(), accepted ? 1 : 0); // a refused click does not act
        // A refused text is emptied once the warning closes, and the box's tick state is left
        // untouched.
        QCOMPARE(p->text("Text2"), accepted ? typed : QString());
        QCOMPARE(p->checkBox("Check2")->value(), ticked ? 1 : 0);
        if (accepted) {
            QVERIFY(dialogs.boxes.isEmpty());
        } else {
            QCOMPARE(dialogs.texts(), QStringList{"0-100 Arasında Bir Sayı Giriniz."});
            QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Uyarı!"));
            QCOMPARE(dialogs.watchedTexts, QStringList{typed}); // still shown while the box is up
        }
    }

    void refusedMarkKeepsHesaplaFromRunning()
    {
        // Typing 150 into exam 1 and then clicking Hesapla must first refuse the mark as focus
        // leaves, showing the warning once, so that no results are written.
        ScriptedDialogs dialogs;
        StartedProgram program;
        Page* p = program.shell().page("Form12");
        QVERIFY(showActive(p));
        p->checkBox("Check1")->setValue(1);
        p->textBox("Text1")->setFocus();
        QTest::keyClicks(p->textBox("Text1"), "150");
        QTest::mouseClick(p->button("Command5"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{"0-100 Arasında Bir Sayı Giriniz."});
        QCOMPARE(results(p), QStringList(7, QString()));
    }

    // Hesapla, disabled until the first exam is ticked, belongs to the
    // background: a right click on it opens the pop-up menu.
    void rightClickOnTheDisabledHesaplaOpensThePopup()
    {
        StartedProgram program;
        Page* p = program.shell().page("Form16");
        QVERIFY(showActive(p));
        QMenu* popup = p->menu("mnusagmenu");
        QVERIFY(!p->button("Command5")->isEnabled());
        // While disabled, the button lets the right click through to the page, which opens
        // mnusagmenu. Once Check1 enables it, the button takes the click and no pop-up appears.
        clickThroughWindow(p->button("Command5"), Qt::RightButton);
        QVERIFY(popup->isVisible());
        popup->hide();
        p->checkBox("Check1")->setValue(1);
        clickThroughWindow(p->button("Command5"), Qt::RightButton);
        QVERIFY(!popup->isVisible());
    }

    void hesaplaAndTemizle()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        // The home page's Text1 is what later shows in this page's Text17, as checked after
        // Temizle.
        program.shell().home()->setText("Text1", "Ali Veli");
        Page* p = program.shell().page("Form4");
        // Entries 1–3 are exams, 5 a project, 7–9 the next group and 10–11 tasks. The expected
        // results match the "PBYÇ half to even" row in tst_subjectresults.
        const QList<std::pair<int, QString>> marks = {{1, "70"}, {2, "80"}, {3, "90"},  {5, "85"}, {7, "80"},
                                                      {8, "85"}, {9, "88"}, {10, "85"}, {11, "90"}};
        for (const auto& [n, mark] : marks) {
            p->checkBox(checkBoxName(n))->setValue(1);
            p->setText(textBoxName(n), mark);
        }
        p->button("Command5")->click();
        const QStringList computed = {"85", "84,3333", "87,5", "85,9166", "82,1833", "11,7405", "320"};
        QCOMPARE(results(p), computed);
        QVERIFY(dialogs.boxes.isEmpty());

        // A ticked empty entry stops Hesapla at the first one, with its focus.
        p->checkBox("Check12")->setValue(1);
        p->checkBox("Check4")->setValue(1);
        p->button("Command5")->click();
        QCOMPARE(dialogs.texts(), QStringList{"4. Sınav alanına 0-100 arasında bir sayı giriniz!"});
        QCOMPARE(p->focusWidget(), p->textBox("Text4"));
        QCOMPARE(results(p), computed);

        p->textBox("Text13")->write("77"); // a text behind the lock goes too
        // Temizle (Command4) unticks and empties all fourteen entries, including locked Text13,
        // and clears the results. It leaves Hesapla enabled and fills Text16 and Text17 again.
        p->button("Command4")->click();
        for (int n = 1; n <= 14; ++n) {
            QCOMPARE(p->checkBox(checkBoxName(n))->value(), 0);
            QCOMPARE(p->text(textBoxName(n)), QString());
        }
        QCOMPARE(results(p), QStringList(7, QString()));
        QVERIFY(p->button("Command5")->isEnabled());
        QCOMPARE(p->text("Text16"), QStringLiteral("I. DÖNEM Matema"));
        QCOMPARE(p->text("Text17"), QStringLiteral("Ali Veli"));

        // With nothing ticked, Hesapla writes "0" into every result box.
        p->button("Command5")->click();
        QCOMPARE(results(p), QStringList(7, "0"));
    }

    void yenileEndsOnThePageAndKeepsHesaplaEnabled()
    {
        // After Hesapla, going home and then triggering mnuyenile must show this page again,
        // reset: entries unticked, results empty, Hesapla still enabled and Text16 filled in.
        StartedProgram program;
        Page* p = program.shell().page("Form19");
        p->checkBox("Check1")->setValue(1);
        p->setText("Text1", "70");
        p->button("Command5")->click();
        program.shell().home()->showPage();
        p->action("mnuyenile")->trigger();
        QVERIFY(p->isVisible());
        QCOMPARE(p->checkBox("Check1")->value(), 0);
        QCOMPARE(results(p), QStringList(7, QString()));
        QVERIFY(p->button("Command5")->isEnabled());
        QCOMPARE(p->text("Text16"), QStringLiteral("II. DÖNEM İngil"));
    }

    // The common-exam box feeds its score field on the term average page.
    void commonExamFeed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("averagePage");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("fed"); // for 85
        QTest::newRow("form3") << "form3" << 2 << "form26"
                               << "Text1"
                               << "340";
        QTest::newRow("Form4") << "Form4" << 2 << "form26"
                               << "Text2"
                               << "340";
        QTest::newRow("Form5") << "Form5" << 2 << "form26"
                               << "Text3"
                               << "340";
        QTest::newRow("Form6") << "Form6" << 1 << "form26"
                               << "Text4"
                               << "170";
        QTest::newRow("Form7") << "Form7" << 2 << "form26"
                               << "Text5"
                               << "170";
        QTest::newRow("Form8") << "Form8" << 1 << "form26"
                               << "Text6"
                               << "170";
        QTest::newRow("Form15") << "Form15" << 2 << "form27"
                                << "Text1"
                                << "340";
        QTest::newRow("Form16") << "Form16" << 2 << "form27"
                                << "Text2"
                                << "340";
        QTest::newRow("Form17") << "Form17" << 2 << "form27"
                                << "Text3"
                                << "340";
        QTest::newRow("Form18") << "Form18" << 1 << "form27"
                                << "Text4"
                                << "170";
        QTest::newRow("Form19") << "Form19" << 2 << "form27"
                                << "Text5"
                                << "170";
        QTest::newRow("Form20") << "Form20" << 1 << "form27"
                                << "Text6"
                                << "170";
    }
    void commonExamFeed()
    {
        QFETCH(QString, page);
        QFETCH(int, entry);
        QFETCH(QString, averagePage);
        QFETCH(QString, field);
        QFETCH(QString, fed);
        StartedProgram program;
        Shell& shell = program.shell();
        Page* p = shell.page(page);
        // The same field on the other term's average page must stay empty throughout.
        const QString otherTerm = averagePage == u"form26" ? QStringLiteral("form27") : QStringLiteral("form26");
        p->checkBox(checkBoxName(entry))->setValue(1);
        // Typed key by key, so the field ends with the value for the whole "85" after having held
        // the one for "8".
        QTest::keyClicks(p->textBox(textBoxName(entry)), "85");
        QCOMPARE(shell.page(averagePage)->text(field), fed);
        QCOMPARE(shell.page(otherTerm)->text(field), QString());
        // 3 - entry picks the other of exams 1 and 2. Neither that exam nor the emptied fed box
        // changes the field, which keeps 340 or 170.
        p->setText(textBoxName(3 - entry), "50"); // the other exam feeds nothing
        p->setText(textBoxName(entry), ""); // nor does an emptied box
        QCOMPARE(shell.page(averagePage)->text(field), fed);
        QCOMPARE(shell.page(otherTerm)->text(field), QString());
    }

    void createdAgainAfterClose_data()
    {
        QTest::addColumn<QString>("page");
        // Command2's expected width once the page is made again, in pixels.
        QTest::addColumn<int>("forwardWidth");
        QTest::newRow("Form4, 2100 twips") << "Form4" << 140;
        QTest::newRow("Form9, 2100 twips") << "Form9" << 140;
        QTest::newRow("Form16, 1200 twips") << "Form16" << 80;
    }
    void createdAgainAfterClose()
    {
        QFETCH(QString, page);
        QFETCH(int, forwardWidth);
        // Answer::No is queued for any message box raised while closing. With it, close succeeds,
        // the page leaves the registry and home is shown.
        ScriptedDialogs dialogs;
        StartedProgram program;
        PageRegistry& registry = program.registry();
        Shell& shell = program.shell();
        shell.home()->setText("Text1", "Ali Veli");
        shell.home()->setText("Text2", "8A");
        Page* p = shell.page(page);
        p->checkBox("Check1")->setValue(1);
        p->setText("Text1", "70");
        p->showPage();
        dialogs.answer(Answer::No);
        QVERIFY(p->close());
        QVERIFY(!registry.existing(page));
        QVERIFY(shell.home()->isVisible());
        // Objects deleted later are destroyed now, and the master page is discarded as well, so
        // that making the page again must also make the master again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        discard(registry, layoutMasterPage);

        // shell.page must make a new hidden page. The home texts are copied again into Text17 and
        // Text15, and the marks are empty. Text16 is the subject table caption's first fifteen
        // characters, and Command2 sits where the master has it.
        Page* again = shell.page(page);
        QVERIFY(again && again != p);
        QVERIFY(!again->isVisible());
        Page* master = registry.existing(layoutMasterPage);
        QVERIFY(master); // made again, hidden, to read the layout from
        QVERIFY(!master->isVisible());
        QCOMPARE(again->text("Text17"), QStringLiteral("Ali Veli"));
        QCOMPARE(again->text("Text15"), QStringLiteral("8A"));
        QCOMPARE(again->checkBox("Check1")->value(), 0);
        QCOMPARE(again->text("Text1"), QString());
        QVERIFY(!again->button("Command5")->isEnabled());
        QCOMPARE(again->text("Text16"), subjectRow(page)->caption.left(15));
        QCOMPARE(again->button("Command2")->width(), forwardWidth);
        QCOMPARE(again->button("Command2")->pos(), master->button("Command2")->pos());
    }

private:
    // The columns shared by construction and navigation; each test fetches only the columns it
    // uses.
    void pageTable()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("subjectBox");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("menuPage");
        QTest::addColumn<QString>("forward");
        QTest::addColumn<QString>("forwardTarget");
        QTest::addColumn<QString>("goToItem"); // the go-to item that names the page; empty when none does
        QTest::addColumn<bool>("homeButtonHidesFirst");
        QTest::addColumn<bool>("homeItemHidesFirst");
        // term picks the back button caption and the menu page (Form2 for term 1, Form14 for term
        // 2). Both order flags default to false, which means home is shown before the page hides.
        auto row = [](int term, const char* page, const char* caption, const char* subjectBox, const char* forward,
                      const char* target, const char* goToItem, bool homeButtonHidesFirst = false,
                      bool homeItemHidesFirst = false) {
            QTest::newRow(page) << QString::fromUtf8(page) << QString::fromUtf8(caption)
                                << QString::fromUtf8(subjectBox)
                                << (term == 1 ? QStringLiteral("Geri(I. Dönem)") : QStringLiteral("Geri(II. Dönem)"))
                                << (term == 1 ? QStringLiteral("Form2") : QStringLiteral("Form14"))
                                << QString::fromUtf8(forward) << QString::fromUtf8(target) << QString(goToItem)
                                << homeButtonHidesFirst << homeItemHidesFirst;
        };
        row(1, "form3", "I. DÖNEM Türkçe", "I. DÖNEM Türkçe", "İleri (Mat.)", "Form4", "mnuiturkce");
        row(1, "Form4", "I. DÖNEM Matematik", "I. DÖNEM Matema", "İleri (Fen ve Tek.)", "Form5", "mnuimatematik");
        row(1, "Form5", "I. DÖNEM Fen ve Teknoloji", "I. DÖNEM Fen ve", "İleri (TC İnkılap)", "Form6",
            "mnuifenteknoloji");
        row(1, "Form6", "I. DÖNEM TC İnkılap Tarihi ve Atatürkçülük", "I. DÖNEM TC İnk", "İleri (İng.)", "Form7",
            "mnuiinkilap");
        row(1, "Form7", "I. DÖNEM İngilizce", "I. DÖNEM İngili", "İleri (Din Kültürü)", "Form8", "mnuiingilizce");
        row(1, "Form8", "I. DÖNEM Din Kültürü ve Ahlak Bilgisi", "I. DÖNEM Din Kü", "İleri (Beden Eğt.)", "Form9",
            "mnuidinkulturu");
        row(1, "Form9", "I. DÖNEM Beden Eğitimi", "I. DÖNEM Beden ", "İleri (Vatandaşlık)", "Form10", "mnuibeden");
        row(1, "Form10", "I. DÖNEM Vatandaşlık ve Demokrasi Eğitimi", "I. DÖNEM Vatand", "İleri (Müzik)", "Form11",
            "mnuivatandaslik");
        row(1, "Form11", "I. DÖNEM Müzik", "I. DÖNEM Müzik", "İleri (Gör. Sanat.)", "Form12", "mnuimuzik");
        row(1, "Form12", "I. DÖNEM Görsel Sanatlar", "I. DÖNEM Görsel", "İleri (Tek. Tas.)", "Form13", "mnuigorsel");
        row(1, "Form13", "I. DÖNEM Teknoloji ve Tasarım", "I. DÖNEM Teknol", "İleri (Ortalama)", "form26",
            "mnuteknolojitasarim", true);
        row(2, "Form15", "II. DÖNEM Türkçe", "II. DÖNEM Türkç", "İleri (Mat.)", "Form16", "mnuiiturkce");
        row(2, "Form16", "II. DÖNEM Matematik", "II. DÖNEM Matem", "İleri (Fen ve Tek.)", "Form17", "mnuiimatematik");
        row(2, "Form17", "II. DÖNEM Fen ve Teknoloji", "II. DÖNEM Fen v", "İleri (TC İnkılap)", "Form18",
            "mnuiifenteknoloji");
        // The Term II İnkılap page carries the Term I caption.
        row(2, "Form18", "I. DÖNEM TC İnkılap Tarihi ve Atatürkçülük", "I. DÖNEM TC İnk", "İleri (İng.)", "Form19",
            "mnuiiinkilap");
        row(2, "Form19", "II. DÖNEM İngilizce", "II. DÖNEM İngil", "İleri (Din Kültürü)", "Form20", "mnuiiingilizce");
        row(2, "Form20", "II. DÖNEM Dinh Kültürü ve Ahlak Bilgisi", "II. DÖNEM Dinh ", "İleri (Beden Eğt.)", "Form21",
            "mnuiidinkulturu");
        row(2, "Form21", "II. DÖNEM Beden Eğitimi", "II. DÖNEM Beden", "İleri (Vatandaşlık)", "Form22", "mnuiibeden");
        row(2, "Form22", "II. DÖNEM Vatandaşlık ve Demokrasi Eğitimi", "II. DÖNEM Vatan", "İleri (Müzik)", "Form23",
            "mnuiivatandaslik");
        row(2, "Form23", "II. DÖNEM Müzik", "II. DÖNEM Müzik", "İleri (Gör. Sanat.)", "Form24", "mnuiimuzik");
        row(2, "Form24", "II. DÖNEM Görsel Sanatlar", "II. DÖNEM Görse", "İleri (Tek. Tas.)", "Form25", "mnuiigorsel",
            true, true);
        // The last Term II page leads forward to form27 and has no go-to item naming it.
        row(2, "Form25", "II. DÖNEM Teknoloji ve Tasarım", "II. DÖNEM Tekno", "İleri (Ortalama)", "form27", "", true);
    }
};

// QTEST_MAIN creates the QApplication that the widget tests need.
QTEST_MAIN(TestSubjectPage)
#include "tst_subjectpage.moc"
