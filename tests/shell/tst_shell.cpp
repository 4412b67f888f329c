/*
 * Exercises the started program as a whole: the page registry and start-up, where restored pages
 * sit, how the home page's header reaches the other pages, what counts as entered work, and the
 * questions around close, new and exit. Also covered are the edit menu, the home page's menus, the
 * help boxes and the read-me view. StartedProgram builds every page through the registry. Tests
 * fetch pages by name, enter values with setText or setValue, and then call shell operations or
 * trigger menu actions. Where a question can come up, ScriptedDialogs is set up first and given
 * its answer. FakeWorkbook takes the saves: completes decides whether a save succeeds, and
 * saveAsCalls counts the attempts.
 */
#include "pages/home/homepage.h"
#include "runtime/controls.h"
#include "runtime/numbertext.h"
#include "school/subjecttable.h"
#include "support/activation.h"
#include "support/fakeworkbook.h"
#include "support/pagestate.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

using Answer = Dialogs::Answer;

// A page whose initialisation runs what the test gives it.
class ProbePage : public Page {
public:
    using Page::Page;
    // Run from initialise when set; registryIsReentrantAndBuildsOnce uses it to reach another page
    // while this one is being built.
    std::function<void()> start;
    // Runs while the registry builds the page, as the reached map in
    // registryIsReentrantAndBuildsOnce shows.
    void initialise() override
    {
        if (start)
            start();
    }
};

} // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    // Sets the Turkish user locale once for every test in the class.
    void initTestCase() { NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void startUpCreatesEveryPageHidden()
    {
        StartedProgram program;
        PageRegistry& registry = program.registry();
        // The 28 pages in start-up order, the home page first.
        QCOMPARE(registry.names(), (QStringList{"Form1",  "Form2",  "Form14", "form3",  "Form4",  "Form5",  "Form6",
                                                "Form7",  "Form8",  "Form9",  "Form10", "Form11", "Form12", "Form13",
                                                "Form15", "Form16", "Form17", "Form18", "Form19", "Form20", "Form21",
                                                "Form22", "Form23", "Form24", "Form25", "form26", "form27", "form28"}));
        for (const QString& name : registry.names())
            QVERIFY2(registry.existing(name), qPrintable(name));
        // Only the home page is shown after start-up; the other 27 exist but are hidden.
        QCOMPARE(visiblePages(registry), QStringList{"Form1"});
        Page* home = program.shell().home();
        QCOMPARE(home->text("Text1"), QString());
        QCOMPARE(home->text("Text2"), QString());
        // Command2 on each subject page is 140 pixels wide.
        for (const QString& name : subjectPageNames())
            QCOMPARE(registry.existing(name)->button("Command2")->width(), 140);
    }

    // Restored from maximised, a page shows the client area it was drawn
    // with below its menu bar; a page with a place of its own has its
    // window's top left corner, the menu bar's, there.
    void restoredPageShowsItsDesignedClientArea_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("clientArea");
        QTest::addColumn<QPoint>("place"); // (-1, -1): wherever the window system puts it
        const QPoint anywhere(-1, -1);
        QTest::newRow("subject page") << "Form4" << QSize(116, 202) << anywhere;
        QTest::newRow("Term I average page") << "form26" << QSize(116, 202) << anywhere;
        // Only the Term II average page has a place of its own, checked at the global point (8,
        // 77).
        QTest::newRow("Term II average page") << "form27" << QSize(116, 202) << QPoint(8, 77);
        QTest::newRow("term menu page") << "Form14" << QSize(304, 202) << anywhere;
    }
    void restoredPageShowsItsDesignedClientArea()
    {
        QFETCH(QString, page);
        QFETCH(QSize, clientArea);
        QFETCH(QPoint, place);
        StartedProgram program;
        Page* shown = program.shell().page(page);
        // showPage opens the page maximised, as the next checks confirm.
        shown->showPage();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QVERIFY(shown->isMaximized());
        shown->setWindowState(Qt::WindowNoState);
        // QTRY_COMPARE waits, because the window system applies the restored size some time after
        // the state change.
        QTRY_COMPARE(shown->surface()->size(), clientArea);
        if (place != QPoint(-1, -1)) {
            // Both the window's and the menu bar's origin must sit at the place: the menu bar
            // starts at the window's top left corner.
            QCOMPARE(shown->mapToGlobal(QPoint(0, 0)), place);
            QCOMPARE(shown->menuBar()->mapToGlobal(QPoint(0, 0)), place);
        }
    }

    void headerReachesEveryPageInStartUpOrder()
    {
        StartedProgram program;
        QStringList order;
        for (const QString& name : program.registry().names()) {
            Page* page = program.registry().existing(name);
            for (QWidget* w : page->findChildren<TextBox*>())
                if (name != u"Form1")
                    connect(static_cast<TextBox*>(w), &TextBox::changed, page, [&order, name, w] {
                        if (static_cast<TextBox*>(w)->text() == u"Ali Veli")
                            order << name;
                    });
        }
        // One setText on the home page is the only trigger. Every page but the home page and
        // form28 must follow it in registry order.
        program.shell().home()->setText("Text1", "Ali Veli");
        QStringList expected;
        for (const QString& name : program.registry().names())
            if (name != u"Form1" && name != u"form28")
                expected << name;
        QCOMPARE(order, expected);
        // form28 has no box in the expected order and shows the name in Label12 instead.
        QCOMPARE(program.registry().existing("form28")->text("Label12"), QStringLiteral("Ali Veli"));
    }

    // Two pages whose initialisations reach each other, as the term average
    // pages do: each is built once, and a page closed through its window is
    // built again by the next access, but not once the program is ending.
    void registryIsReentrantAndBuildsOnce()
    {
        PageRegistry registry;
        QStringList built;
        QHash<QString, Page*> reached;
        auto probe = [&](const QString& name, const QString& other) {
            // The builder that the registry calls; built logs every call, so a second build of the
            // same name would show up.
            return [&, name, other]() -> Page* {
                built << name;
                auto* page = new ProbePage(name);
                // reached keeps what registry.page returns when it is asked from inside
                // initialise, that is, during a build.
                page->start = [&, name, other] { reached[name] = registry.page(other); };
                // The guard always allows, so close() through the window succeeds.
                page->setCloseGuard([] { return true; });
                return page;
            };
        };
        registry.add("Form1", probe("Form1", "form26"));
        registry.add("form26", probe("form26", "form27"));
        registry.add("form27", probe("form27", "form26"));
        Page* home = registry.page("Form1");
        // Form1's build reaches form26, whose build reaches form27. form27 then asks for form26,
        // which is under construction, and receives that same page rather than a fourth build.
        QCOMPARE(built, (QStringList{"Form1", "form26", "form27"}));
        QCOMPARE(reached.value("form27"), registry.existing("form26"));
        QCOMPARE(reached.value("form26"), registry.existing("form27"));
        QCOMPARE(registry.page("Form1"), home);
        // An unknown name yields nullptr rather than a build.
        QCOMPARE(registry.page("nosuchpage"), nullptr);

        Page* closed = registry.existing("form27");
        QVERIFY(closed->close());
        // A page closed through its window leaves the registry at once.
        QCOMPARE(registry.existing("form27"), nullptr);
        // Runs the pending deleteLater deletions before the page is asked for again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Page* again = registry.page("form27");
        QVERIFY(again);
        QCOMPARE(built.last(), QStringLiteral("form27"));
        // The next access builds form27 a second time, making four builds in all.
        QCOMPARE(built.size(), 4);

        QVERIFY(again->close());
        registry.closeAll();
        QCOMPARE(registry.page("form27"), nullptr);
        // Once closeAll has run, access returns nullptr and builds nothing more.
        QCOMPARE(built.size(), 4);
    }

    // Closing the home page's window, after its question, ends the program:
    // every page closes without its own question.
    void closingTheHomePageEndsTheProgram()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        PageRegistry& registry = program.registry();
        // A name on the home page counts as entered work, so closing asks the save question.
        shell.home()->setText("Text1", "Ali");
        Page* turkish = shell.page("form3");
        turkish->checkBox("Check1")->setValue(1);
        turkish->showPage();
        shell.page("form27")->showPage();
        // The single question is answered No: close without saving.
        dialogs.answer(Answer::No);
        QVERIFY(shell.home()->close());
        QVERIFY(shell.ended());
        QCOMPARE(dialogs.boxes.size(), 1);
        // Every page is hidden, including the Türkçe page and form27 that were shown.
        QCOMPARE(visiblePages(registry), QStringList());
        QCOMPARE(turkish->checkBox("Check1")->value(), 1); // closed as it was, not reset
        QVERIFY(dialogs.idle());
    }

    void closedPageComesBackFresh()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        Page* menu = program.shell().page("Form2");
        menu->showPage();
        QVERIFY(menu->close()); // nothing entered: no question
        QVERIFY(dialogs.boxes.isEmpty());
        // The closed page leaves the registry, while the home page stays up.
        QVERIFY(!program.registry().existing("Form2"));
        QVERIFY(program.shell().home()->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Page* again = program.shell().page("Form2");
        // The next access builds a different object, and it starts hidden.
        QVERIFY(again && again != menu);
        QVERIFY(!again->isVisible());
    }

    // Düzen › Git › the page one is on leaves that page as it is: shown,
    // maximised or where the user put it, and active, with the caret and the
    // selection where they were. Its window is neither hidden nor shown
    // again, which would have some window managers drop its maximised state.
    void goingToThePageOneIsOnLeavesItAsItIs_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("maximised"); // or else restored, in a corner

        // Each subject page paired with its own item in the Git menu; the row names come from the
        // subject table's captions.
        const std::pair<const char*, const char*> items[] = {
            {"form3", "mnuiturkce"},        {"Form4", "mnuimatematik"},        {"Form5", "mnuifenteknoloji"},
            {"Form6", "mnuiinkilap"},       {"Form7", "mnuiingilizce"},        {"Form8", "mnuidinkulturu"},
            {"Form9", "mnuibeden"},         {"Form10", "mnuivatandaslik"},     {"Form11", "mnuimuzik"},
            {"Form12", "mnuigorsel"},       {"Form13", "mnuteknolojitasarim"}, {"Form15", "mnuiiturkce"},
            {"Form16", "mnuiimatematik"},   {"Form17", "mnuiifenteknoloji"},   {"Form18", "mnuiiinkilap"},
            {"Form19", "mnuiiingilizce"},   {"Form20", "mnuiidinkulturu"},     {"Form21", "mnuiibeden"},
            {"Form22", "mnuiivatandaslik"}, {"Form23", "mnuiimuzik"},          {"Form24", "mnuiigorsel"},
        };
        for (const auto& [page, item] : items)
            QTest::addRow("%s", qPrintable(subjectRow(page)->caption)) << page << item << true;
        QTest::newRow("I. DÖNEM ORTALAMA") << "form26"
                                           << "mnuiortalama" << true;
        QTest::newRow("II. DÖNEM ORTALAMA") << "form27"
                                            << "mnuiiortalama" << true;
        QTest::newRow("YIL SONU") << "form28"
                                  << "mnuyilsonu" << true;
        // The last two rows check a page that is restored at (10, 40), 400 by 300, instead of
        // maximised.
        QTest::newRow("Ana Sayfa, restored in a corner") << "Form1"
                                                         << "mnuanasayfa" << false;
        QTest::newRow("I. DÖNEM Türkçe, restored in a corner") << "form3"
                                                               << "mnuiturkce" << false;
    }
    void goingToThePageOneIsOnLeavesItAsItIs()
    {
        QFETCH(QString, pageName);
        QFETCH(QString, item);
        QFETCH(bool, maximised);
        StartedProgram program;
        PageRegistry& registry = program.registry();
        // The name is written first so that the header boxes of the pages hold it.
        program.shell().home()->textBox("Text1")->write(QStringLiteral("Ali Veli"));
        Page* page = registry.existing(pageName);
        if (maximised)
            page->showPage();
        else
            showRestored(page, QRect(10, 40, 400, 300));
        QVERIFY(makeActive(page));
        // A box with text in it, its caret inside the text: the pupil's name
        // where the page shows it, a year-end mark on the year-end page.
        const QString boxName = pageName == u"Form1"    ? QStringLiteral("Text1")
                                : pageName == u"form28" ? QStringLiteral("Text4")
                                                        : headerFields(pageName).first;
        TextBox* box = page->textBox(boxName);
        QVERIFY(box);
        // A box still empty, such as the year-end mark, gets "400" so that a selection inside text
        // is possible.
        if (box->text().isEmpty())
            box->write(QStringLiteral("400"));
        box->setFocus();
        // Two characters are selected from position 1, which leaves the cursor at 3, as the last
        // checks read.
        box->setSelection(1, 2);
        const QStringList visible = visiblePages(registry);
        const Qt::WindowStates state = page->windowState();
        const QRect place = page->geometry();

        // log.events must stay empty: the item may neither hide nor show any window.
        VisibilityLog log;
        QVERIFY(page->action(item));
        page->action(item)->trigger();
        // Lets any queued work from the trigger run before the state is compared.
        QCoreApplication::processEvents();
        QCOMPARE(log.events, QStringList());
        QCOMPARE(visiblePages(registry), visible);
        QCOMPARE(page->windowState(), state);
        QCOMPARE(page->windowState().testFlag(Qt::WindowMaximized), maximised);
        QCOMPARE(page->geometry(), place);
        QCOMPARE(QApplication::activeWindow(), page);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectionStart(), 1);
        QCOMPARE(box->selectedText().size(), 2);
        QCOMPARE(box->cursorPosition(), 3);
    }

    void anythingEntered_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("entered");
        // With no page named, the test only checks that a fresh program reports nothing entered.
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << false;
        QTest::newRow("name") << "Form1"
                              << "Text1"
                              << "Ali" << true;
        // A name made of a single space still counts as entered.
        QTest::newRow("name of a blank") << "Form1"
                                         << "Text1"
                                         << " " << true;
        QTest::newRow("class") << "Form1"
                               << "Text2"
                               << "8A" << true;
        QTest::newRow("term mark") << "Form15"
                                   << "Text25"
                                   << "80" << true;
        QTest::newRow("ticked entry") << "form3"
                                      << "Check5"
                                      << "1" << true;
        // Text21 on form3 is not counted, even with a value in it.
        QTest::newRow("mark result other than the term mark") << "form3"
                                                              << "Text21"
                                                              << "80" << false;
        QTest::newRow("term OSP") << "form27"
                                  << "Text8"
                                  << "450" << true;
        QTest::newRow("typed score") << "form26"
                                     << "Text3"
                                     << "90" << true;
        QTest::newRow("typed term AOP") << "form27"
                                        << "Text7"
                                        << "80" << true;
        QTest::newRow("placement score") << "form28"
                                         << "Text7"
                                         << "400" << true;
        QTest::newRow("typed year-end mark") << "form28"
                                             << "Text1"
                                             << "85" << true;
        // On the year-end page, Text6 on its own is not counted as entered.
        QTest::newRow("year-end OSP alone") << "form28"
                                            << "Text6"
                                            << "400" << false;
    }
    void anythingEntered()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, entered);
        StartedProgram program;
        // Each freshly started program reports nothing entered.
        QVERIFY(!program.shell().anythingEntered());
        if (page.isEmpty())
            return;
        Page* target = program.shell().page(page);
        QVERIFY(target);
        // A field that names a check box is ticked, and the row's text is not used.
        if (CheckBox* box = target->checkBox(field))
            box->setValue(1);
        else
            target->setText(field, text);
        QCOMPARE(program.shell().anythingEntered(), entered);
    }

    void resetEmptiesEveryPageAndForgetsTheFile()
    {
        StartedProgram program;
        Shell& shell = program.shell();
        shell.home()->setText("Text1", "Ali Veli");
        shell.home()->setText("Text2", "8A");
        shell.setCurrentFile("/tmp/ali.xls");
        Page* turkish = shell.page("form3");
        turkish->checkBox("Check1")->setValue(1);
        turkish->setText("Text1", "85");
        turkish->setText("Text25", "85");
        Page* yearEnd = shell.page("form28");
        yearEnd->setText("Text1", "90");
        yearEnd->showPage();
        // The shell is given the Türkçe page, which is expected to stay shown while the year-end
        // page is hidden.
        shell.resetEveryPage(turkish);
        QVERIFY(!shell.anythingEntered());
        // The current file is forgotten as well as the entries.
        QCOMPARE(shell.currentFile(), QString());
        QVERIFY(turkish->isVisible());
        QCOMPARE(turkish->checkBox("Check1")->value(), 0);
        QCOMPARE(turkish->text("Text1"), QString());
        // Text17 was never written, yet it is expected empty after the reset.
        QCOMPARE(turkish->text("Text17"), QString());
        QVERIFY(!yearEnd->isVisible());
        QCOMPARE(yearEnd->text("Text1"), QString());
    }

    void closeGuard_data()
    {
        QTest::addColumn<bool>("entered");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<bool>("saveCompletes");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("saveAsCalls");
        // With nothing entered no question is asked, and the close goes ahead.
        QTest::newRow("nothing entered") << false << -1 << true << true << 0;
        QTest::newRow("cancel") << true << int(Answer::Cancel) << true << false << 0;
        QTest::newRow("no") << true << int(Answer::No) << true << true << 0;
        QTest::newRow("yes, saved") << true << int(Answer::Yes) << true << true << 1;
        // Yes with a save that does not complete keeps the page open after one saveAs attempt.
        QTest::newRow("yes, save not completed") << true << int(Answer::Yes) << false << false << 1;
    }
    void closeGuard()
    {
        QFETCH(bool, entered);
        QFETCH(int, answer);
        QFETCH(bool, saveCompletes);
        QFETCH(bool, closes);
        QFETCH(int, saveAsCalls);
        ScriptedDialogs dialogs;
        FakeWorkbook workbook;
        StartedProgram program(workbook);
        workbook.completes = saveCompletes;
        if (entered)
            program.shell().home()->setText("Text1", "Ali");
        if (answer >= 0)
            dialogs.answer(Answer(answer));
        // The guard is called directly on the home page, without closing any window.
        QCOMPARE(program.shell().closeGuard(program.shell().home()), closes);
        QCOMPARE(workbook.saveAsCalls, saveAsCalls);
        QCOMPARE(dialogs.boxes.size(), answer >= 0 ? 1 : 0);
        QVERIFY(dialogs.idle());
    }

    void newOperation()
    {
        ScriptedDialogs dialogs;
        FakeWorkbook workbook;
        StartedProgram program(workbook);
        Shell& shell = program.shell();
        Page* home = shell.home();

        home->setText("Text2", "8A"); // a class without a name asks nothing
        shell.newOperation(home);
        QVERIFY(dialogs.boxes.isEmpty());
        // Without a name there is no question, and the class is kept.
        QCOMPARE(home->text("Text2"), QStringLiteral("8A"));

        home->setText("Text1", "Ali");
        dialogs.answer(Answer::Cancel);
        shell.newOperation(home);
        // Cancel keeps the name.
        QCOMPARE(home->text("Text1"), QStringLiteral("Ali"));

        dialogs.answer(Answer::No);
        shell.newOperation(home);
        QCOMPARE(home->text("Text1"), QString());
        // No clears the name without saving.
        QCOMPARE(workbook.saveAsCalls, 0);

        home->setText("Text1", "Ali");
        dialogs.answer(Answer::Yes);
        shell.newOperation(home);
        // Yes saves once before clearing.
        QCOMPARE(workbook.saveAsCalls, 1);
        QVERIFY(dialogs.idle());
    }

    void exitRoutine_data()
    {
        QTest::addColumn<bool>("entered");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveCompletes");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("reset");
        // The enums go through the data table as ints.
        const int leave = int(Shell::ExitMode::Leave);
        const int forOpen = int(Shell::ExitMode::ForOpen);
        const int saved = int(Shell::ExitOutcome::Saved);
        const int cancelled = int(Shell::ExitOutcome::Cancelled);
        const int notSaved = int(Shell::ExitOutcome::NotSaved);
        // Leave ends the program only when nothing was entered or the answer is No. Yes with a
        // completed save resets the pages without ending, and ForOpen never ends.
        QTest::newRow("nothing entered") << false << leave << -1 << true << notSaved << true << false;
        QTest::newRow("yes, saved") << true << leave << int(Answer::Yes) << true << saved << false << true;
        QTest::newRow("yes, not saved") << true << leave << int(Answer::Yes) << false << cancelled << false << false;
        QTest::newRow("no") << true << leave << int(Answer::No) << true << notSaved << true << true;
        QTest::newRow("cancel") << true << leave << int(Answer::Cancel) << true << cancelled << false << false;
        QTest::newRow("open: no resets and stays")
            << true << forOpen << int(Answer::No) << true << notSaved << false << true;
        QTest::newRow("open: nothing entered") << false << forOpen << -1 << true << notSaved << false << false;
    }
    void exitRoutine()
    {
        QFETCH(bool, entered);
        QFETCH(int, mode);
        QFETCH(int, answer);
        QFETCH(bool, saveCompletes);
        QFETCH(int, outcome);
        QFETCH(bool, ended);
        QFETCH(bool, reset);
        ScriptedDialogs dialogs;
        FakeWorkbook workbook;
        StartedProgram program(workbook);
        Shell& shell = program.shell();
        workbook.completes = saveCompletes;
        if (entered)
            shell.home()->setText("Text2", "8A");
        if (answer >= 0)
            dialogs.answer(Answer(answer));
        QCOMPARE(int(shell.exitRoutine(Shell::ExitMode(mode))), outcome);
        QCOMPARE(shell.ended(), ended);
        if (!ended)
            QCOMPARE(shell.home()->text("Text2"), reset || !entered ? QString() : QStringLiteral("8A"));
        QVERIFY(dialogs.idle());
    }

    void editMenuRespectsReadOnlyBoxes()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        Page* home = shell.home();
        QVERIFY(showActive(home));
        TextBox* name = home->textBox("Text1");
        name->write("Ali Veli");
        name->setFocus();
        // Four characters from position 4 of the 8-character "Ali Veli" are "Veli".
        name->setSelection(4, 4);
        shell.cut(home);
        QCOMPARE(dialogs.clipboard, QStringLiteral("Veli"));
        QCOMPARE(name->text(), QStringLiteral("Ali "));
        name->setCursorPosition(4);
        // The cursor at 4 is the end of "Ali ", so the paste puts "Veli" back.
        shell.paste(home);
        QCOMPARE(name->text(), QStringLiteral("Ali Veli"));
        name->setSelection(0, 0);
        shell.copy(home); // an empty selection is copied too
        QCOMPARE(dialogs.clipboard, QString());

        name->setReadOnly(true);
        name->setSelection(0, 3);
        // In a read-only box, cut only copies, and the text is kept whole.
        shell.cut(home);
        QCOMPARE(dialogs.clipboard, QStringLiteral("Ali"));
        QCOMPARE(name->text(), QStringLiteral("Ali Veli"));
        dialogs.clipboard = "X";
        // Paste changes nothing in a read-only box.
        shell.paste(home);
        QCOMPARE(name->text(), QStringLiteral("Ali Veli"));
        name->setReadOnly(false);

        home->button("Command1")->setFocus(); // a button holds no text
        dialogs.clipboard = "X";
        shell.copy(home);
        shell.cut(home);
        // With focus on the button, copy and cut leave the clipboard as it was.
        QCOMPARE(dialogs.clipboard, QStringLiteral("X"));

        // Select All still takes Text1's whole text while the button holds focus.
        shell.selectAll(home);
        QCOMPARE(name->selectedText(), QStringLiteral("Ali Veli"));
    }

    // Tümünü Seç selects the whole text of a page's Text1 and Text2, on
    // every page kind, wherever the focus is.
    void selectAllTakesTextOneAndTwo_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("term menu page") << "Form14";
        QTest::newRow("subject page") << "form3";
        QTest::newRow("term average page") << "form26";
        QTest::newRow("year-end page") << "form28";
    }
    void selectAllTakesTextOneAndTwo()
    {
        QFETCH(QString, page);
        StartedProgram program;
        Page* p = program.shell().page(page);
        p->setText("Text1", "85");
        p->setText("Text2", "90");
        // Triggered with focus wherever the page left it; both boxes must end up fully selected.
        p->action("mnutumunusec")->trigger();
        QCOMPARE(p->textBox("Text1")->selectedText(), QStringLiteral("85"));
        QCOMPARE(p->textBox("Text2")->selectedText(), QStringLiteral("90"));
    }

    void popupOnTheHomePage()
    {
        StartedProgram program;
        Page* home = program.shell().home();
        QVERIFY(makeActive(home));
        // The point (5, 5) is expected to be background, so the right click opens the pop-up.
        QTest::mouseClick(home->surface(), Qt::RightButton, {}, QPoint(5, 5));
        QMenu* popup = home->menu("mnusagmenu");
        QVERIFY(popup->isVisible());
        // The home page's pop-up holds four items.
        QCOMPARE(popup->actions().size(), 4);
        QVERIFY(home->action("mnusagkopyala"));
        popup->hide();
    }

    void homeMenuBar()
    {
        StartedProgram program;
        Page* home = program.shell().home();
        QVERIFY(home->action("mnuiiturkce")->isChecked());
        // The home page binds Ctrl+T to paste and Ctrl+M to select all.
        QCOMPARE(home->action("mnuyapistir")->shortcut(), QKeySequence("Ctrl+T"));
        QCOMPARE(home->action("mnutumunusec")->shortcut(), QKeySequence("Ctrl+M"));
        QVERIFY(home->action("mnuiiteknolojitasarim"));
        QVERIFY(home->action("mnufenteknoloji"));
    }

    void helpBoxes()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        // One Cancel is scripted, and both help items are expected to put up their boxes.
        dialogs.answer(Answer::Cancel);
        program.shell().home()->action("mnuyazilimhakkinda")->trigger();
        program.shell().home()->action("mnuiletisim")->trigger();
        QCOMPARE(dialogs.boxes.size(), 2);
        QCOMPARE(dialogs.boxes[0].title, QStringLiteral("Yazılım Hakkında"));
        QCOMPARE(dialogs.boxes[0].text,
                 QStringLiteral("Bu yazılım ücretsiz olarak bütün öğrencilerin kullanımına sunulmuştur."));
        // The about box offers OK and Cancel.
        QCOMPARE(dialogs.boxes[0].buttons, Dialogs::Buttons::OkCancel);
        QCOMPARE(dialogs.boxes[1].title, QStringLiteral("İletişim"));
        QVERIFY(
            dialogs.boxes[1].text.startsWith(QStringLiteral("Yazılım ile ilgili önerileriniz için irtibat yolları:")));
        QVERIFY(dialogs.boxes[1].text.contains(QStringLiteral("İleti ")));
        QVERIFY(dialogs.boxes[1].text.contains(QStringLiteral(", Twitter: ")));
    }

    void readMeViewHidesTheNameBox()
    {
        StartedProgram program;
        auto* home = static_cast<HomePage*>(program.shell().home());
        home->button("Command4")->click();
        // Command4 shows the read-me, hiding the name box and showing Label3.
        QVERIFY(home->readMeShown());
        QVERIFY(!home->textBox("Text1")->isVisible());
        QVERIFY(home->label("Label3")->isVisible());
        home->button("Command5")->click();
        // Command5 brings the name box back.
        QVERIFY(home->textBox("Text1")->isVisible());
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
