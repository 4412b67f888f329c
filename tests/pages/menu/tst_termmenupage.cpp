/*
 * Qt Test suite for the two term menu pages, Form2 and Form14, with a fresh program started
 * through StartedProgram in each test. Tests find pages through the registry or the shell and
 * drive them with clicks, Tab presses and triggered menu actions. They then compare which pages
 * are visible, the hide and show events in a VisibilityLog, control texts, and the answers used
 * from ScriptedDialogs. NumberText's user locale is set to Turkish once before any test.
 * Data-driven tests pair a _data slot that fills QTest columns with a body that fetches them per
 * row, and buttonsWithAClosedPage reuses the rows of buttons.
 */
#include "operations/sharedmenu.h"
#include "runtime/controlnames.h"
#include "runtime/controls.h"
#include "runtime/numbertext.h"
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

// Returns a new list with prefix put before each name, in the same order, and an empty input gives
// an empty list. For example, prefixed("hide ", {"Form1", "Form2"}) gives {"hide Form1", "hide
// Form2"}, the shape of the events the tests compare against the log.
QStringList prefixed(const QString& prefix, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        out << prefix + name;
    return out;
}

// Goes through every registered name but hides only pages that exist at the moment: a name whose
// page is closed gets null from existing() and is skipped.
void hideEveryPage(PageRegistry& registry)
{
    for (const QString& name : registry.names())
        if (Page* page = registry.existing(name))
            page->hidePage();
}

// Splits a space-separated list of page names and drops empty parts, so "" gives an empty list and
// "Form1 Form2" gives {"Form1", "Form2"}.
QStringList pages(const char* spaced) { return QString::fromUtf8(spaced).split(' ', Qt::SkipEmptyParts); }

} // namespace

class TestTermMenuPage : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all the other slots, so every test reads and formats text under the Turkish
    // locale.
    void initTestCase() { NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // Both term menu pages exist but are hidden at start-up, with the same labels and buttons.
    // Their captions and headings name their own term, and Command14 names the other term.
    void pagesAfterStartUp()
    {
        StartedProgram program;
        const struct {
            const char* page;
            const char16_t* caption;
            const char16_t* heading;
            const char16_t* otherTerm;
        } expected[] = {{"Form2", u"I. Dönem", u"I. DÖNEM", u"II. Dönem"},
                        {"Form14", u"II. Dönem", u"II. DÖNEM", u"I. Dönem"}};
        for (const auto& e : expected) {
            Page* menu = program.registry().existing(e.page);
            QVERIFY(menu && !menu->isVisible());
            QCOMPARE(menu->windowTitle(), QString::fromUtf16(e.caption));
            QCOMPARE(menu->text("Label1"), QString::fromUtf16(e.heading));
            QCOMPARE(menu->text("Label3"), QStringLiteral("SINIFI:"));
            QCOMPARE(menu->text("Command13"), QStringLiteral("Ana Sayfa"));
            QCOMPARE(menu->text("Command14"), QString::fromUtf16(e.otherTerm));
            QCOMPARE(menu->text("Command15"), QStringLiteral("Yıl Sonu"));
            // The name and class boxes start empty and cannot be edited on the menu page itself.
            for (const char* box : {"Text1", "Text2"}) {
                QCOMPARE(menu->text(box), QString());
                QVERIFY(menu->textBox(box)->isReadOnly());
            }
        }
        // A header of any length is held whole.
        const QString longName(40, QChar('A'));
        // The name is set on the home page, so Form14 must pick it up from there, and all 40
        // characters must come through.
        program.shell().home()->setText("Text1", longName);
        QCOMPARE(program.registry().existing("Form14")->text("Text1"), longName);
    }

    // Expects focus to start on Text2, then Text1, then Command1 through Command15, and then wrap
    // to Text2 again, which makes 18 stops in all.
    void focusStartsInTheClassBoxAndTabsThroughTheButtons()
    {
        StartedProgram program;
        Page* menu = program.shell().page("Form14");
        QVERIFY(showActive(menu));
        QStringList expected = {"Text2", "Text1"};
        for (int n = 1; n <= 15; ++n)
            expected << buttonName(n);
        expected << "Text2";
        QStringList order;
        // Records the focused widget before each Tab press, so the list ends up exactly as long as
        // the expected one and any wrong stop shows up in the comparison.
        while (order.size() < expected.size()) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, expected);
    }

    // On Form2 only a right click on the picture surface opens the mnusagmenu popup. A left click
    // at the same point does not, and neither does a right click on Label1.
    void rightClickOnTheBackgroundOrThePictureOpensThePopup()
    {
        StartedProgram program;
        Page* menu = program.shell().page("Form2");
        QVERIFY(showActive(menu));
        QMenu* popup = menu->menu("mnusagmenu");
        QTest::mouseClick(menu->surface(), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!popup->isVisible());
        QTest::mouseClick(menu->surface(), Qt::RightButton, {}, QPoint(8, 8)); // the picture
        QVERIFY(popup->isVisible());
        // The popup is hidden again so that the last check reflects only the right click on the
        // label.
        popup->hide();
        QTest::mouseClick(menu->label("Label1"), Qt::RightButton, {}, QPoint(3, 3));
        QVERIFY(!popup->isVisible());
    }

    // Each row gives the menu page, the button number, its caption, the pages hidden before the
    // show, the page shown, and the pages hidden after it, in order. On Form2, subject button n
    // hides Form1, Form2 and every earlier subject page, shows its own page, then hides the later
    // ones. For example, Command3 hides Form1, Form2, form3 and Form4, shows Form5, then hides
    // Form6 to Form13.
    void buttons_data()
    {
        QTest::addColumn<QString>("menuPage");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("hideBefore");
        QTest::addColumn<QString>("show");
        QTest::addColumn<QStringList>("hideAfter");
        // Tags each row as, for example, "Form2 Command3", and turns the space-separated page
        // lists into string lists with pages().
        auto row = [](const char* menuPage, int n, const char* caption, const char* before, const char* show,
                      const char* after) {
            QTest::addRow("%s Command%d", menuPage, n) << QString(menuPage) << n << QString::fromUtf8(caption)
                                                       << pages(before) << QString(show) << pages(after);
        };
        row("Form2", 1, "Türkçe", "Form1 Form2", "form3", "");
        row("Form2", 2, "Matematik", "Form1 Form2 form3", "Form4", "Form5");
        row("Form2", 3, "Fen ve Tek.", "Form1 Form2 form3 Form4", "Form5",
            "Form6 Form7 Form8 Form9 Form10 Form11 Form12 Form13");
        row("Form2", 4, "T.C. İnk. ve Ata.", "Form1 Form2 form3 Form4 Form5", "Form6",
            "Form7 Form8 Form9 Form10 Form11 Form12 Form13");
        row("Form2", 5, "İngilizce", "Form1 Form2 form3 Form4 Form5 Form6", "Form7",
            "Form8 Form9 Form10 Form11 Form12 Form13");
        row("Form2", 6, "Din Kültürü", "Form1 Form2 form3 Form4 Form5 Form6 Form7", "Form8",
            "Form9 Form10 Form11 Form12 Form13");
        row("Form2", 7, "Beden Eğt.", "Form1 Form2 form3 Form4 Form5 Form6 Form7 Form8", "Form9",
            "Form10 Form11 Form12 Form13");
        row("Form2", 8, "Vatandaşlık", "Form1 Form2 form3 Form4 Form5 Form6 Form7 Form8 Form9", "Form10",
            "Form11 Form12 Form13");
        row("Form2", 9, "Müzik", "Form1 Form2 form3 Form4 Form5 Form6 Form7 Form8 Form9 Form10", "Form11",
            "Form12 Form13");
        row("Form2", 10, "Gör. Sanat.", "Form1 Form2 form3 Form4 Form5 Form6 Form7 Form8 Form9 Form10 Form11", "Form12",
            "Form13");
        row("Form2", 11, "Tek. Tas.", "Form1 Form2 form3 Form4 Form5 Form6 Form7 Form8 Form9 Form10 Form11 Form12",
            "Form13", "");
        row("Form2", 12, "Ortalama",
            "Form1 Form2 form3 Form4 Form5 Form6 Form7 Form8 Form9 Form10 Form11 Form12 Form13", "form26", "");
        // The three navigation buttons on Form2 hide only Form2 before showing Form1, Form14 or
        // form28.
        row("Form2", 13, "Ana Sayfa", "Form2", "Form1", "");
        row("Form2", 14, "II. Dönem", "Form2", "Form14", "");
        row("Form2", 15, "Yıl Sonu", "Form2", "form28", "");
        // Index i holds what button i+1 on Form14 should show and say, so Command14 shows Form2
        // with caption "I. Dönem". Every Form14 button hides only Form14 first.
        const char* term2[] = {"Form15", "Form16", "Form17", "Form18", "Form19", "Form20", "Form21", "Form22",
                               "Form23", "Form24", "Form25", "form27", "Form1",  "Form2",  "form28"};
        const char* term2Captions[] = {"Türkçe",    "Matematik",   "Fen ve Tek.", "T.C. İnk. ve Ata.",
                                       "İngilizce", "Din Kültürü", "Beden Eğt.",  "Vatandaşlık",
                                       "Müzik",     "Gör. Sanat.", "Tek. Tas.",   "Ortalama",
                                       "Ana Sayfa", "I. Dönem",    "Yıl Sonu"};
        for (int i = 0; i < 15; ++i)
            row("Form14", i + 1, term2Captions[i], "Form14", term2[i], "");
    }

    // Every page open but the one the button shows, the menu page in front:
    // each hide and the show can be seen, in order.
    void buttons()
    {
        QFETCH(QString, menuPage);
        QFETCH(int, button);
        QFETCH(QString, caption);
        QFETCH(QStringList, hideBefore);
        QFETCH(QString, show);
        QFETCH(QStringList, hideAfter);
        StartedProgram program;
        PageRegistry& registry = program.registry();
        Page* menu = program.shell().page(menuPage);
        // Caption and enabled state are checked on the freshly started program, before the page
        // setup below.
        CommandButton* clicked = menu->button(buttonName(button));
        QCOMPARE(clicked->text(), caption);
        QVERIFY(clicked->isEnabled());
        // Starts from all pages hidden, then shows every page except the target and the menu page.
        // The menu page is shown last so that it is in front when clicked.
        hideEveryPage(registry);
        for (const QString& name : registry.names())
            if (name != show && name != menuPage)
                program.shell().page(name)->showPage();
        menu->showPage();
        // Created after the setup, so the hides and shows made while arranging the pages are not
        // among the events compared.
        VisibilityLog log;
        clicked->click();
        // For "Form2 Command13" this is {"hide Form2", "show Form1"}.
        const QStringList expected =
            prefixed("hide ", hideBefore) + QStringList{"show " + show} + prefixed("hide ", hideAfter);
        QCOMPARE(log.events, expected);
        // Pages still visible are those in neither hide list, kept in registry order. This
        // includes the shown page and any page opened during setup that the click left alone.
        QStringList visible;
        for (const QString& name : registry.names())
            if (!hideBefore.contains(name) && !hideAfter.contains(name))
                visible << name;
        QCOMPARE(visiblePages(registry), visible);
        // The shown page must also become the active window, not just visible.
        QVERIFY(QTest::qWaitForWindowActive(registry.existing(show)));
    }

    // One page closed at a time: a step that names it brings it back (hidden,
    // or shown if it is the button's page); a page no step names stays closed.
    void buttonsWithAClosedPage_data() { buttons_data(); }
    void buttonsWithAClosedPage()
    {
        QFETCH(QString, menuPage);
        QFETCH(int, button);
        QFETCH(QStringList, hideBefore);
        QFETCH(QString, show);
        QFETCH(QStringList, hideAfter);
        ScriptedDialogs dialogs; // nothing is entered: no close asks anything
        StartedProgram program;
        PageRegistry& registry = program.registry();
        // Every page this row's click hides or shows; only these may come back after being closed.
        const QStringList named = hideBefore + hideAfter + QStringList{show};
        // Closes each page in turn except Form1 and the menu page, and repeats the click each
        // time. Only the target may end up visible, and the closed page must exist again exactly
        // when the row names it.
        for (const QString& closed : registry.names()) {
            if (closed == u"Form1" || closed == menuPage)
                continue;
            QVERIFY(program.shell().page(closed)->close());
            QVERIFY(!registry.existing(closed));
            hideEveryPage(registry);
            Page* menu = registry.existing(menuPage);
            menu->showPage();
            menu->button(buttonName(button))->click();
            QCOMPARE(visiblePages(registry), QStringList{show});
            QVERIFY2(bool(registry.existing(closed)) == named.contains(closed), qPrintable(closed));
        }
        // Over the whole loop no close or click may have put up a dialog box.
        QVERIFY(dialogs.boxes.isEmpty());
    }

    // Every Git item on both term menu pages must hide the menu page and then show its target,
    // with exactly these two events and only the target left visible. For example, mnuiiturkce
    // triggered on Form2 shows Form15.
    void goToItems()
    {
        const struct {
            const char* item;
            const char* page;
        } items[] = {
            {"mnuanasayfa", "Form1"},        {"mnuiturkce", "form3"},      {"mnuimatematik", "Form4"},
            {"mnufenteknoloji", "Form5"},    {"mnuitcinkilap", "Form6"},   {"mnuiingilizce", "Form7"},
            {"mnuidinkulturu", "Form8"},     {"mnuibeden", "Form9"},       {"mnuivatandaslik", "Form10"},
            {"mnuimuzik", "Form11"},         {"mnuigorsel", "Form12"},     {"mnuteknolojitasarim", "Form13"},
            {"mnuiortalama", "form26"},      {"mnuiiturkce", "Form15"},    {"mnuiimatematik", "Form16"},
            {"mnuiifenteknoloji", "Form17"}, {"mnuiitcinkilap", "Form18"}, {"mnuiiingilizce", "Form19"},
            {"mnuiidinkulturu", "Form20"},   {"mnuiibeden", "Form21"},     {"mnuiivatandaslik", "Form22"},
            {"mnuiimuzik", "Form23"},        {"mnuiigorsel", "Form24"},    {"mnuiiteknolojitasarim", "Form25"},
            {"mnuiiortalama", "form27"},     {"mnuyilsonu", "form28"},
        };
        StartedProgram program;
        PageRegistry& registry = program.registry();
        for (const char* menuPage : {"Form2", "Form14"}) {
            for (const auto& item : items) {
                // Labels a failure with the page and item, for example "Form14 mnuyilsonu".
                const QString what = QStringLiteral("%1 %2").arg(menuPage, item.item);
                hideEveryPage(registry);
                Page* menu = registry.existing(menuPage);
                menu->showPage();
                VisibilityLog log;
                menu->action(item.item)->trigger();
                QVERIFY2(visiblePages(registry) == QStringList{item.page}, qPrintable(what));
                QCOMPARE(log.events, (QStringList{QStringLiteral("hide %1").arg(menuPage),
                                                  QStringLiteral("show %1").arg(item.page)}));
            }
        }
    }

    // The shared menu table for the term menu variant must match these 49 entries one by one:
    // name, caption, shortcut, parent, and not checked. An empty shortcut string gives an empty
    // QKeySequence, and an empty parent marks a top-level menu.
    void menuBar()
    {
        const struct {
            const char* name;
            const char* caption;
            const char* shortcut;
            const char* parent;
        } expected[] = {
            {"mnudosya", "Dosya", "", ""},
            {"mnuyeni", "Yeni", "Ctrl+Y", "mnudosya"},
            {"mnuac", "Aç", "Ctrl+L", "mnudosya"},
            {"mnukaydet", "Kaydet", "Ctrl+K", "mnudosya"},
            {"mnufarklikaydet", "Farklı Kaydet", "", "mnudosya"},
            {"mnucikis", "Çıkış", "", "mnudosya"},
            {"mnuduzen", "Düzen", "", ""},
            {"mnukes", "Kes", "Ctrl+E", "mnuduzen"},
            {"mnukopyala", "Kopyala", "Ctrl+O", "mnuduzen"},
            {"mnuyapistir", "Yapıştır", "Ctrl+T", "mnuduzen"},
            {"mnutumunusec", "Tümünü seç", "Ctrl+M", "mnuduzen"},
            {"mnuyenile", "Yenile", "F5", "mnuduzen"},
            {"mnugit", "Git", "", "mnuduzen"},
            {"mnuanasayfa", "Ana Sayfa", "", "mnugit"},
            {"mnuidonem", "I. Dönem", "", "mnugit"},
            {"mnuiturkce", "Türkçe", "", "mnuidonem"},
            {"mnuimatematik", "Matematik", "", "mnuidonem"},
            {"mnufenteknoloji", "Fen ve Teknoloji", "", "mnuidonem"},
            {"mnuitcinkilap", "TC İnkılap Tarihi ve Atatürkçülük", "", "mnuidonem"},
            {"mnuiingilizce", "İngilizce", "", "mnuidonem"},
            {"mnuidinkulturu", "Din Kültürü ve Ahlak Bilgisi", "", "mnuidonem"},
            {"mnuibeden", "Beden Eğitimi", "", "mnuidonem"},
            {"mnuivatandaslik", "Vatandaşlık ve Demokrasi Eğitimi", "", "mnuidonem"},
            {"mnuimuzik", "Müzik", "", "mnuidonem"},
            {"mnuigorsel", "Görsel Sanatlar", "", "mnuidonem"},
            {"mnuteknolojitasarim", "Teknoloji ve Tasarim", "", "mnuidonem"},
            {"mnuiortalama", "Ortalama", "", "mnuidonem"},
            {"mnuiidonem", "II. Dönem", "", "mnugit"},
            {"mnuiiturkce", "Türkçe", "", "mnuiidonem"},
            {"mnuiimatematik", "Matematik", "", "mnuiidonem"},
            {"mnuiifenteknoloji", "Fen ve Teknoloji", "", "mnuiidonem"},
            {"mnuiitcinkilap", "TC İnkılap Tarihi ve Atatürkçülük", "", "mnuiidonem"},
            {"mnuiiingilizce", "İngilizce", "", "mnuiidonem"},
            {"mnuiidinkulturu", "Din Kültürü ve Ahlak Bilgisi", "", "mnuiidonem"},
            {"mnuiibeden", "Beden Eğitimi", "", "mnuiidonem"},
            {"mnuiivatandaslik", "Vatandaşlık ve Demokrasi Eğitimi", "", "mnuiidonem"},
            {"mnuiimuzik", "Müzik", "", "mnuiidonem"},
            {"mnuiigorsel", "Görsel Sanatlar", "", "mnuiidonem"},
            {"mnuiiteknolojitasarim", "Teknoloji ve Tasarım", "", "mnuiidonem"},
            {"mnuiiortalama", "Ortalama", "", "mnuiidonem"},
            {"mnuyilsonu", "Yıl Sonu", "", "mnugit"},
            {"mnuyardim", "Yardım", "", ""},
            {"mnuyazilimhakkinda", "Yazılım Hakkında", "", "mnuyardim"},
            {"mnuiletisim", "İletişim", "", "mnuyardim"},
            {"mnusagmenu", "Sağ Menü", "", ""},
            {"mnusagkes", "Kes", "", "mnusagmenu"},
            {"mnusagkopyala", "Kopyala", "", "mnusagmenu"},
            {"mnusagyapistir", "Yapıştır", "", "mnusagmenu"},
            {"mnusagtumunusec", "Tümünü Seç", "", "mnusagmenu"},
        };
        const MenuTable table = sharedMenuTable(termMenuVariant());
        QCOMPARE(table.size(), std::size(expected));
        StartedProgram program;
        Page* menu = program.shell().page("Form14");
        QHash<QString, QStringList> itemsOf; // each menu's captions, in order
        for (size_t i = 0; i < table.size(); ++i) {
            const auto& e = expected[i];
            const MenuEntry& entry = table[i];
            const QString caption = QString::fromUtf8(e.caption);
            const QString what = QString::fromLatin1(e.name);
            QCOMPARE(entry.name, QString(e.name));
            QCOMPARE(entry.caption, caption);
            QCOMPARE(entry.shortcut, QKeySequence(e.shortcut));
            QCOMPARE(entry.parent, QString(e.parent));
            QVERIFY2(!entry.checked, qPrintable(what));
            // A name that resolves to a submenu on Form14 is checked by its title only. Any other
            // name must be an enabled, non-checkable action with the same caption and shortcut.
            if (QMenu* sub = menu->menu(e.name)) {
                QCOMPARE(sub->title(), caption);
            } else {
                QAction* item = menu->action(e.name);
                QVERIFY2(item, qPrintable(what));
                QCOMPARE(item->text(), caption);
                QCOMPARE(item->shortcut(), QKeySequence(e.shortcut));
                QVERIFY(!item->isCheckable());
                QVERIFY2(item->isEnabled(), qPrintable(what));
            }
            // Collects the captions of each parent's children in table order. Entries with an
            // empty parent string are skipped.
            if (*e.parent)
                itemsOf[e.parent] << caption;
        }
        // Each submenu's actual actions must equal the collected captions, so missing, extra or
        // reordered items all fail. QHash order does not matter because each key is compared on
        // its own.
        for (auto it = itemsOf.cbegin(); it != itemsOf.cend(); ++it) {
            QStringList shown;
            for (QAction* item : menu->menu(it.key())->actions())
                shown << item->text();
            QCOMPARE(shown, it.value());
        }
        QStringList bar;
        for (QAction* top : menu->menuBar()->actions())
            bar << top->text();
        // mnusagmenu has no parent but is the right-click popup, so the bar holds only the other
        // three top-level menus.
        QCOMPARE(bar, (QStringList{"Dosya", "Düzen", "Yardım"}));
    }

    // Yenile is tried on both pages. Yeni is tried on Form14 with its question answered No.
    void resetEndsOnThisPage_data()
    {
        QTest::addColumn<QString>("menuPage");
        QTest::addColumn<QString>("item");
        QTest::newRow("Yenile on Form2") << "Form2"
                                         << "mnuyenile";
        QTest::newRow("Yenile on Form14") << "Form14"
                                          << "mnuyenile";
        QTest::newRow("Yeni answered No on Form14") << "Form14"
                                                    << "mnuyeni";
    }
    // With a name and class entered and form28 open, the item must leave only Form1 and the menu
    // page visible, with the menu page active. Both term pages must end with empty name and class
    // boxes, and every scripted answer must have been used.
    void resetEndsOnThisPage()
    {
        QFETCH(QString, menuPage);
        QFETCH(QString, item);
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        shell.home()->setText("Text1", "Ali Veli");
        shell.home()->setText("Text2", "8A");
        shell.page("form28")->showPage();
        Page* menu = shell.page(menuPage);
        menu->showPage();
        // Confirms the name reached the menu page first, so the empty boxes afterwards come from
        // the item.
        QCOMPARE(menu->text("Text1"), QStringLiteral("Ali Veli"));
        // Only the Yeni row scripts an answer; Yenile is expected to ask nothing.
        if (item == u"mnuyeni")
            dialogs.answer(Answer::No);
        menu->action(item)->trigger();
        QCOMPARE(visiblePages(program.registry()), (QStringList{"Form1", menuPage}));
        QVERIFY(QTest::qWaitForWindowActive(menu));
        for (const char* page : {"Form2", "Form14"})
            for (const char* box : {"Text1", "Text2"})
                QCOMPARE(program.registry().existing(page)->text(box), QString());
        QVERIFY(dialogs.idle());
    }

    // Çıkış: the page hides itself only after a completed Save As; closing
    // its window after a Save As that did not complete keeps it open.
    void exitAndClose_data()
    {
        QTest::addColumn<QString>("how"); // "exit" or "close"
        QTest::addColumn<bool>("entered");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<bool>("saveCompletes");
        QTest::addColumn<QStringList>("visible"); // empty: the program has ended
        QTest::addColumn<bool>("kept"); // the name is still there
        // In the rows, nothing entered means nothing is asked and the program ends. Exit with No
        // also ends it, while Cancel, or Yes with a Save As that does not complete, keeps Form14
        // and the name. Close with No differs from exit with No: the program goes on with Form1
        // shown and the name kept.
        const int yes = int(Answer::Yes);
        QTest::newRow("exit, nothing entered") << "exit" << false << -1 << true << QStringList() << false;
        QTest::newRow("exit, no") << "exit" << true << int(Answer::No) << true << QStringList() << false;
        QTest::newRow("exit, cancel") << "exit" << true << int(Answer::Cancel) << true << QStringList{"Form14"} << true;
        QTest::newRow("exit, yes, not saved") << "exit" << true << yes << false << QStringList{"Form14"} << true;
        QTest::newRow("exit, yes, saved") << "exit" << true << yes << true << QStringList{"Form1"} << false;
        QTest::newRow("close, cancel") << "close" << true << int(Answer::Cancel) << true << QStringList{"Form14"}
                                       << true;
        QTest::newRow("close, yes, not saved") << "close" << true << yes << false << QStringList{"Form14"} << true;
        QTest::newRow("close, yes, saved") << "close" << true << yes << true << QStringList{"Form1"} << false;
        QTest::newRow("close, no") << "close" << true << int(Answer::No) << true << QStringList{"Form1"} << true;
    }
    void exitAndClose()
    {
        QFETCH(QString, how);
        QFETCH(bool, entered);
        QFETCH(int, answer);
        QFETCH(bool, saveCompletes);
        QFETCH(QStringList, visible);
        QFETCH(bool, kept);
        ScriptedDialogs dialogs;
        FakeWorkbook workbook;
        // The program uses the fake workbook, so the row decides whether Save As completes and the
        // calls to it can be counted.
        StartedProgram program(workbook);
        Shell& shell = program.shell();
        workbook.completes = saveCompletes;
        if (entered)
            shell.home()->setText("Text1", "Ali");
        hideEveryPage(program.registry());
        Page* menu = shell.page("Form14");
        menu->showPage();
        // A negative answer means no question is expected, so nothing is scripted.
        if (answer >= 0)
            dialogs.answer(Answer(answer));
        if (how == u"exit")
            menu->action("mnucikis")->trigger();
        else
            menu->close();
        // The program must have ended exactly in the rows whose expected visible list is empty.
        QCOMPARE(shell.ended(), visible.isEmpty());
        QCOMPARE(visiblePages(program.registry()), visible);
        // Save As runs once for every Yes row, including the rows where it does not complete, and
        // never otherwise.
        QCOMPARE(workbook.saveAsCalls, answer == int(Answer::Yes) ? 1 : 0);
        // Home page text is read only while the program is still running.
        if (!shell.ended())
            QCOMPARE(shell.home()->text("Text1"), kept ? QStringLiteral("Ali") : QString());
        QVERIFY(dialogs.idle());
    }

    void pageMadeAgainShowsTheDesignClass()
    {
        ScriptedDialogs dialogs;
        StartedProgram program;
        Shell& shell = program.shell();
        shell.home()->setText("Text2", "8A"); // the class alone: closing asks
        dialogs.answer(Answer::No);
        // Form2 is closed with the question answered No, and after that the registry holds no
        // Form2.
        QVERIFY(shell.page("Form2")->close());
        QVERIFY(!program.registry().existing("Form2"));

        // Shown by the home page: an empty name and the design text.
        shell.home()->button("Command1")->click();
        Page* again = program.registry().existing("Form2");
        // Command1 on the home page makes Form2 again and shows it. The name box is empty, the
        // class box holds its design text "Text2" and stays read-only, and the title is unchanged.
        QVERIFY(again && again->isVisible());
        QCOMPARE(again->text("Text1"), QString());
        QCOMPARE(again->text("Text2"), QStringLiteral("Text2"));
        QCOMPARE(again->windowTitle(), QStringLiteral("I. Dönem"));
        QVERIFY(again->textBox("Text2")->isReadOnly());

        // A name typed on the home page makes it again too; the class box
        // keeps its design text until the class changes.
        dialogs.answer(Answer::No);
        // The class is still set on the home page, so this second close asks again and uses the
        // second No.
        QVERIFY(again->close());
        // Typing a name on the home page makes Form2 again, hidden this time, carrying the name
        // while the class box keeps its design text.
        shell.home()->setText("Text1", "Ali");
        again = program.registry().existing("Form2");
        QVERIFY(again && !again->isVisible());
        QCOMPARE(again->text("Text1"), QStringLiteral("Ali"));
        QCOMPARE(again->text("Text2"), QStringLiteral("Text2"));
        // Changing the class on the home page replaces the design text on the page that was made
        // again.
        shell.home()->setText("Text2", "8B");
        QCOMPARE(again->text("Text2"), QStringLiteral("8B"));
        QVERIFY(dialogs.idle());
    }
};

// QTEST_MAIN creates the application and runs each private slot in order. The .moc include
// supplies the meta-object code that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_MAIN(TestTermMenuPage)
#include "tst_termmenupage.moc"
