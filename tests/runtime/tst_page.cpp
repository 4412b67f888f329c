/*
 * Drives a Page and its controls through QTest to pin down how they behave: when Change fires, the
 * typing limit, check box clicks, the leave check that holds focus on a rejected box, menus built
 * from a table, the background pop-up, the close guard, twip geometry and the dialog seam.
 * ProbePage builds a shown, active page. Its Text1 carries a 0 to 100 range check that counts its
 * runs, and its button counts its clicks. Most tests type into that page and then read those
 * counters back. Tests that expect message boxes create ScriptedDialogs before the page, so that
 * each box is recorded and answered from the script.
 */
#include "runtime/controls.h"
#include "runtime/page.h"
#include "support/activation.h"
#include "support/mouse.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// A page with a validating box, a plain box, a button, a check box and a label.
struct ProbePage {
    Page page{QStringLiteral("Probe")};
    // The last argument, 7, is the typing limit that typingLimitBoundsTypingOnly relies on.
    // Rectangles are left, top, width and height in twips.
    TextBox* checked = page.addTextBox("Text1", {120, 120, 1200, 300}, 7);
    TextBox* other = page.addTextBox("Text2", {120, 600, 1200, 300}, 7);
    CommandButton* button = page.addButton("Command1", {120, 1200, 1200, 400}, "Hesapla");
    CheckBox* tick = page.addCheckBox("Check1", {120, 1800, 1200, 300}, "Sınav");
    Label* label = page.addLabel("Label1", {3000, 120, 1200, 300}, "Ad");
    // Read back by the tests: clicks counts presses that reached the button, and checks counts
    // every run of Text1's leave check, passing or not.
    int clicks = 0;
    int checks = 0;

    ProbePage()
    {
        // The check rejects anything but a whole number from 0 to 100.
        checked->setLeaveCheck([this] {
            // Counted before the text is judged, so a rejected value also counts as one run.
            ++checks;
            bool ok = false;
            const int v = checked->text().toInt(&ok);
            // Empty text passes, so the box may be left blank. toInt sets ok false on anything but
            // digits: "8a" is rejected, and so is "150", which is out of range.
            if (checked->text().isEmpty() || (ok && v >= 0 && v <= 100))
                return true;
            dialogs().warning("0-100 Arasında Bir Sayı Giriniz.");
            // Emptying the box is what the rejection tests read back: after the warning, Text1
            // holds no text.
            checked->write(QString());
            // Returning false keeps focus in Text1 and swallows whatever would have moved it.
            return false;
        });
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        // Text1 comes first and Text2 second, so a Tab from an accepted Text1 lands on Text2.
        page.setTabOrder({"Text1", "Text2", "Command1", "Check1"});
        page.resize(640, 480);
        page.show();
        // Key clicks reach the box and focus lands only on an active window, so the page is
        // activated before Text1 takes focus.
        QVERIFY(makeActive(&page));
        checked->setFocus();
    }
};

// The place in a box's text of the character drawn at a distance from its
// left edge, as the box paints itself now (painting is when it scrolls).
int characterDrawnAt(QLineEdit* box, int x)
{
    // The grabbed image is thrown away; only the paint it forces matters.
    box->grab();
    // The vertical middle puts the probe on the text line. cursorPositionAt gives the character
    // boundary nearest to x.
    return box->cursorPositionAt(QPoint(x, box->height() / 2));
}

} // namespace

class TestPage : public QObject {
    Q_OBJECT
private slots:
    // Three writes give three Change signals: a repeated text and an empty text each still count.
    void changeRunsOnEveryWrite()
    {
        Page page("P");
        TextBox* box = page.addTextBox("Text1", {0, 0, 1500, 300});
        QSignalSpy changes(box, &TextBox::changed);
        box->write("85");
        box->write("85"); // the same text again still runs Change
        box->write("");
        QCOMPARE(changes.count(), 3);
    }

    void typedChangeRunsOnce()
    {
        ProbePage p;
        // Each keystroke is one Change: "8" and then "85" give two signals.
        QSignalSpy changes(p.checked, &TextBox::changed);
        QTest::keyClicks(p.checked, "85");
        QCOMPARE(changes.count(), 2);
        QCOMPARE(p.checked->text(), QStringLiteral("85"));
    }

    void typingLimitBoundsTypingOnly()
    {
        ProbePage p;
        // Nine digits are typed into a box limited to seven, so the last two keys are refused.
        QTest::keyClicks(p.checked, "123456789");
        QCOMPARE(p.checked->text(), QStringLiteral("1234567"));
        p.checked->write("340,4936"); // the program's write is kept whole
        QCOMPARE(p.checked->text(), QStringLiteral("340,4936"));
        QTest::keyClick(p.checked, Qt::Key_End); // the write left the cursor at the start
        QTest::keyClick(p.checked, Qt::Key_Backspace); // and can be shortened
        QCOMPARE(p.checked->text(), QStringLiteral("340,493"));
        // The box is back at seven characters, its limit, so this typed 5 is refused and the text
        // is unchanged.
        QTest::keyClick(p.checked, Qt::Key_5);
        QCOMPARE(p.checked->text(), QStringLiteral("340,493"));
    }

    // A box too narrow for the text that the program writes shows the
    // text's start; what the user types still goes where the cursor stands,
    // and the view follows the typing.
    void programWriteShowsTheStartOfALongText()
    {
        Page page("P");
        // The box is 900 twips wide, which is 60 pixels at the 15 twips per pixel worked out in
        // geometryInTwips. That is far too narrow for twenty digits.
        TextBox* box = page.addTextBox("Text1", {0, 0, 900, 300});
        page.show();
        QVERIFY(makeActive(&page));
        const QString restored = QStringLiteral("98765432109876543210");
        box->write(restored);
        // write leaves the cursor at 0, which is why the drawn view starts at the text's first
        // character.
        QCOMPARE(box->cursorPosition(), 0);
        // Probing four pixels inside the contents keeps both probes off the frame and on drawn
        // text.
        const int left = box->contentsRect().left() + 4;
        const int right = box->contentsRect().right() - 4;
        QCOMPARE(characterDrawnAt(box, left), 0);
        // The character at the right edge comes before the end of the 20-character text.
        QVERIFY(characterDrawnAt(box, right) < restored.size()); // the tail is out of view

        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, "12");
        QCOMPARE(box->text(), restored + "12");
        // End and then "12" give 22 characters with the cursor after the last one. The view has
        // followed, so character 22 is drawn at the right edge.
        QCOMPARE(box->cursorPosition(), restored.size() + 2);
        QCOMPARE(characterDrawnAt(box, right), restored.size() + 2);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, "3");
        QCOMPARE(box->text(), "3" + restored + "12");
        // Home scrolls back, and "3" goes in front of the text with the cursor after it, at 1.
        QCOMPARE(box->cursorPosition(), 1);
    }

    void checkBoxClickRunsOnRealChangesOnly()
    {
        Page page("P");
        CheckBox* tick = page.addCheckBox("Check1", {0, 0, 1500, 300});
        QSignalSpy clicks(tick, &CheckBox::valueChanged);
        tick->setValue(1);
        tick->setValue(1);
        tick->setValue(0);
        // Setting 1 twice signals once, and the change back to 0 signals again: two in all.
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(tick->value(), 0);
    }

    // Each row names one way of leaving Text1: pressing a button, pressing a check box, clicking
    // another box, Tab or Shift+Tab.
    void rejectedFieldSwallowsWhatWouldLeaveIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button press") << "button";
        QTest::newRow("check box press") << "check";
        QTest::newRow("another box") << "box";
        QTest::newRow("Tab") << "tab";
        QTest::newRow("Shift+Tab") << "backtab";
    }
    void rejectedFieldSwallowsWhatWouldLeaveIt()
    {
        QFETCH(QString, how);
        ScriptedDialogs dialogs;
        ProbePage p;
        // "150" is outside 0 to 100, so the leave check rejects it whichever way the user tries to
        // leave.
        QTest::keyClicks(p.checked, "150");
        if (how == u"button")
            QTest::mouseClick(p.button, Qt::LeftButton);
        else if (how == u"check")
            QTest::mouseClick(p.tick, Qt::LeftButton);
        else if (how == u"box")
            QTest::mouseClick(p.other, Qt::LeftButton);
        else if (how == u"tab")
            QTest::keyClick(p.checked, Qt::Key_Tab);
        else
            QTest::keyClick(p.checked, Qt::Key_Backtab);
        // Exactly one warning is recorded, whatever the leaving action was.
        QCOMPARE(dialogs.texts(), QStringList{"0-100 Arasında Bir Sayı Giriniz."});
        QCOMPARE(dialogs.boxes.first().title, QStringLiteral("Uyarı!"));
        // The warning is expected with the Information icon and the title above, not a warning
        // icon.
        QCOMPARE(dialogs.boxes.first().icon, Dialogs::Icon::Information);
        QCOMPARE(p.checked->text(), QString());
        QCOMPARE(QApplication::focusWidget(), p.checked);
        // The press that would have left the box is swallowed: the button counts no click and the
        // check box stays unticked.
        QCOMPARE(p.clicks, 0);
        QCOMPARE(p.tick->value(), 0);
        QCOMPARE(p.checks, 1); // the warning box did not run the check again
    }

    void acceptedFieldLetsThePressAct()
    {
        ScriptedDialogs dialogs;
        ProbePage p;
        QTest::keyClicks(p.checked, "85");
        QTest::mouseClick(p.button, Qt::LeftButton);
        // With 85 in range the check passes silently, and the click reaches the button.
        QCOMPARE(p.clicks, 1);
        QVERIFY(dialogs.boxes.isEmpty());
        QTest::mouseClick(p.tick, Qt::LeftButton);
        // With Text1 already left, the click on the check box also acts and ticks it.
        QCOMPARE(p.tick->value(), 1);
    }

    void acceptedFieldLetsTabMove()
    {
        ScriptedDialogs dialogs;
        ProbePage p;
        QTest::keyClicks(p.checked, "85");
        QTest::keyClick(p.checked, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.other);
        // Tab follows the page's tab order to Text2, running the check exactly once on the way.
        QCOMPARE(p.checks, 1);
    }

    // A menu, its shortcut, the pop-up or Ctrl+Tab leave a rejected text
    // where it is: only moving to another control of the page runs the check.
    void menusAndShortcutsDoNotRunTheCheck()
    {
        ScriptedDialogs dialogs;
        ProbePage p;
        // mnusagmenu, with its two false fields, is the pop-up; menusFollowTheirTable shows that
        // it is kept off the menu bar.
        p.page.buildMenus({
            {"mnuduzen", "Düzen", {}, {}},
            {"mnukopyala", "Kopyala", QKeySequence("Ctrl+O"), "mnuduzen"},
            {"mnusagmenu", "Sağ", {}, {}, false, false},
            {"mnusagkes", "Kes", {}, "mnusagmenu"},
        });
        p.page.setPopupMenuName("mnusagmenu");
        int copies = 0;
        p.page.onMenu("mnukopyala", [&] { ++copies; });
        QTest::keyClicks(p.checked, "150");
        // The Ctrl+O key and trigger() each run mnukopyala, which gives the count of 2 checked
        // below.
        QTest::keyClick(p.checked, Qt::Key_O, Qt::ControlModifier);
        p.page.action("mnukopyala")->trigger();
        QTest::keyClick(p.checked, Qt::Key_Tab, Qt::ControlModifier); // moves no focus
        QCOMPARE(QApplication::focusWidget(), p.checked);
        // The label, at 3000 to 4200 twips, covers 200 to 280 pixels, and every control ends above
        // 140 pixels. The point (400, 300) is therefore bare background.
        QTest::mouseClick(p.page.surface(), Qt::RightButton, {}, QPoint(400, 300));
        QMenu* popup = p.page.menu("mnusagmenu");
        QVERIFY(popup->isVisible());
        popup->hide();
        QCOMPARE(copies, 2);
        // None of these steps moved focus to another control of the page, so the check never ran
        // and "150" stays.
        QCOMPARE(p.checks, 0);
        QVERIFY(dialogs.boxes.isEmpty());
        QCOMPARE(p.checked->text(), QStringLiteral("150"));
        // Leaving for a control afterwards still runs it.
        QTest::mouseClick(p.button, Qt::LeftButton);
        // The check runs once, rejects "150", and swallows the button press.
        QCOMPARE(p.checks, 1);
        QCOMPARE(p.clicks, 0);
    }

    // The Qt boxes behind the seam: the question has Yes as its default and
    // no icon, and Esc answers Cancel; Esc on a box with OK alone is OK.
    void qtMessageBoxes_data()
    {
        // The columns are ints so that the enum values can travel through QTest's data table.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("escapeAnswer");
        QTest::newRow("question") << int(Dialogs::Buttons::YesNoCancel) << int(Dialogs::Icon::None)
                                  << int(QMessageBox::Yes) << int(Dialogs::Answer::Cancel);
        QTest::newRow("about") << int(Dialogs::Buttons::OkCancel) << int(Dialogs::Icon::Information)
                               << int(QMessageBox::Ok) << int(Dialogs::Answer::Cancel);
        QTest::newRow("warning") << int(Dialogs::Buttons::Ok) << int(Dialogs::Icon::Information) << int(QMessageBox::Ok)
                                 << int(Dialogs::Answer::Ok);
    }
    void qtMessageBoxes()
    {
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, defaultButton);
        QFETCH(int, escapeAnswer);
        QtDialogs qt;
        // The starting values match no expected result, so the comparisons fail if answerBox never
        // reached a box.
        QMessageBox::Icon shownIcon = QMessageBox::Warning;
        QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
        QString title;
        // Held in a std::function so that the lambda can schedule itself again through its own
        // reference.
        std::function<void()> answerBox = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, answerBox); // not up yet
                return;
            }
            shownIcon = box->icon();
            // defaultButton() can be null; standardButton() maps the button back to its
            // QMessageBox enum value.
            shownDefault = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
            title = box->windowTitle();
            // Escape is the answer under test: it gives Cancel where the box has Cancel, and OK on
            // a box with OK alone.
            QTest::keyClick(box, Qt::Key_Escape);
        };
        // Queued before message() so that it runs inside the modal box's event loop; message()
        // does not return until the box is answered.
        QTimer::singleShot(0, answerBox);
        const Dialogs::Answer answer = qt.message("Uyarı!", "Metin", Dialogs::Icon(icon), Dialogs::Buttons(buttons));
        QCOMPARE(title, QStringLiteral("Uyarı!"));
        QCOMPARE(shownIcon, icon == int(Dialogs::Icon::None) ? QMessageBox::NoIcon : QMessageBox::Information);
        // The OK-only box's default button is not compared.
        if (buttons != int(Dialogs::Buttons::Ok))
            QCOMPARE(int(shownDefault), defaultButton);
        QCOMPARE(int(answer), escapeAnswer);
    }

    void menuShortcutWinsOverTheBoxBindings()
    {
        ScriptedDialogs dialogs;
        ProbePage p;
        p.page.buildMenus({
            {"mnudosya", "&Dosya", {}, {}},
            {"mnukaydet", "Kaydet", QKeySequence("Ctrl+K"), "mnudosya"},
            {"mnuyeni", "Yeni", QKeySequence("Ctrl+Y"), "mnudosya"},
        });
        int saved = 0;
        int fresh = 0;
        p.page.onMenu("mnukaydet", [&] { ++saved; });
        p.page.onMenu("mnuyeni", [&] { ++fresh; });
        QTest::keyClicks(p.checked, "85");
        // With the cursor at 0, QLineEdit's own Ctrl+K would delete to the end and empty the box.
        // "85" staying whole shows that the menu took the key.
        p.checked->setCursorPosition(0);
        QTest::keyClick(p.checked, Qt::Key_K, Qt::ControlModifier); // QLineEdit binds Ctrl+K itself
        QTest::keyClick(p.checked, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(saved, 1);
        // Each shortcut runs its menu item exactly once.
        QCOMPARE(fresh, 1);
        QCOMPARE(p.checked->text(), QStringLiteral("85"));
    }

    void menusFollowTheirTable()
    {
        Page page("P");
        // An entry holds a name, caption, shortcut and parent. A fifth field of true shows the
        // item checked, a sixth of false keeps a top-level menu off the bar, and the caption "-"
        // gives a separator.
        page.buildMenus({
            {"mnudosya", "Dosya", {}, {}},
            {"mnugit", "Git", {}, "mnudosya"},
            {"mnuanasayfa", "Ana Sayfa", {}, "mnugit", true},
            {"mnuayrac", "-", {}, "mnudosya"},
            {"mnucikis", "Çıkış", {}, "mnudosya"},
            {"mnusagmenu", "Sağ", {}, {}, false, false},
            {"mnusagkes", "Kes", {}, "mnusagmenu"},
        });
        QCOMPARE(page.menuBar()->actions().size(), 1); // the pop-up stays off the bar
        QMenu* file = page.menu("mnudosya");
        // The Dosya menu holds the Git submenu, the separator and Çıkış; Ana Sayfa belongs to Git,
        // not to Dosya.
        QCOMPARE(file->actions().size(), 3);
        QVERIFY(file->actions().at(1)->isSeparator());
        QCOMPARE(page.menu("mnugit")->title(), QStringLiteral("Git"));
        QVERIFY(page.action("mnuanasayfa")->isChecked());
        page.action("mnuanasayfa")->trigger(); // choosing it keeps the mark
        QVERIFY(page.action("mnuanasayfa")->isChecked());
        QCOMPARE(page.action("mnucikis")->text(), QStringLiteral("Çıkış"));
        // Items of the pop-up get actions like those of the bar.
        QVERIFY(page.action("mnusagkes"));
        bool chosen = false;
        page.onMenu("mnucikis", [&] { chosen = true; });
        page.action("mnucikis")->trigger();
        QVERIFY(chosen);
    }

    // The background is wherever no enabled control lies: a disabled button
    // belongs to it.
    void popupOpensOverTheBackgroundOnly()
    {
        ProbePage p;
        p.page.buildMenus({{"mnusagmenu", "Sağ", {}, {}, false, false}, {"mnusagkes", "Kes", {}, "mnusagmenu"}});
        p.page.setPopupMenuName("mnusagmenu");
        QMenu* popup = p.page.menu("mnusagmenu");
        // The label is a control, so a right click on it opens no pop-up.
        QTest::mouseClick(p.label, Qt::RightButton);
        QVERIFY(!popup->isVisible());
        clickThroughWindow(p.button, Qt::RightButton);
        QVERIFY(!popup->isVisible());
        p.button->setEnabled(false);
        // Disabled, the button counts as background, so the right click at its place opens the
        // pop-up.
        clickThroughWindow(p.button, Qt::RightButton);
        QVERIFY(popup->isVisible());
        popup->hide();
        clickThroughWindow(p.button, Qt::LeftButton);
        p.button->setEnabled(true);
        // The left click on the disabled button never pressed it, and enabling it afterwards
        // counts no click either.
        QCOMPARE(p.clicks, 0);
        clickThroughWindow(p.button, Qt::RightButton);
        QVERIFY(!popup->isVisible());
        QTest::mouseClick(p.page.surface(), Qt::LeftButton, {}, QPoint(400, 300));
        // Only the right button opens the pop-up; a left click on the background does not.
        QVERIFY(!popup->isVisible());
        QTest::mouseClick(p.page.surface(), Qt::RightButton, {}, QPoint(400, 300));
        QVERIFY(popup->isVisible());
        popup->hide();
    }

    void closeGuardCanCancel()
    {
        Page page("P");
        bool allow = false;
        page.setCloseGuard([&] { return allow; });
        QSignalSpy closed(&page, &Page::closedByWindow);
        page.show();
        // The guard returns false, so close() refuses and the page stays shown.
        QVERIFY(!page.close());
        QVERIFY(page.isVisible());
        allow = true;
        QVERIFY(page.close());
        // Only the allowed close signals closedByWindow; the refused one did not.
        QCOMPARE(closed.count(), 1);
        page.show();
        allow = false;
        page.closeWithoutGuard(); // the program ending
        QVERIFY(!page.isVisible());
    }

    void geometryInTwips()
    {
        Page page("P");
        TextBox* box = page.addTextBox("Text1", {1500, 300, 1215, 285});
        // There are 15 twips to a pixel: 1500/15 = 100, 300/15 = 20, 1215/15 = 81 and 285/15 = 19.
        QCOMPARE(box->geometry(), QRect(100, 20, 81, 19));
        // A control is found again by the name it was added under, which is also its objectName.
        QCOMPARE(page.textBox("Text1"), box);
        QCOMPARE(box->objectName(), QStringLiteral("Text1"));
    }

    void scriptedDialogsRecordAndAnswer()
    {
        ScriptedDialogs dialogs;
        // The scripted answer is consumed by the next question the program asks.
        dialogs.answer(Dialogs::Answer::No);
        QCOMPARE(::dialogs().askToSaveChanges(), Dialogs::Answer::No);
        // The save question is recorded as Yes/No/Cancel with no icon.
        QCOMPARE(dialogs.boxes.first().buttons, Dialogs::Buttons::YesNoCancel);
        QCOMPARE(dialogs.boxes.first().icon, Dialogs::Icon::None);
        // A scripted nullopt makes the next file chooser return no name, as if cancelled.
        dialogs.chooseFile(std::nullopt);
        // The filter is in description|pattern form, which filterConversion turns into Qt's form.
        QCOMPARE(::dialogs().saveFileName("Excel Çalışma Kitabı (*.xls)|*.xls", ""), std::optional<QString>());
        ::dialogs().setClipboardText("85");
        // The clipboard goes through the dialog seam, so the text set is read back from the
        // script.
        QCOMPARE(::dialogs().clipboardText(), QStringLiteral("85"));
        QVERIFY(dialogs.idle());
    }

    void filterConversion()
    {
        // The Qt filter is the description before the bar, and the default suffix is the pattern
        // after "*.".
        QCOMPARE(qtFilterOf("Excel Çalışma Kitabı (*.xls)|*.xls"), QStringLiteral("Excel Çalışma Kitabı (*.xls)"));
        QCOMPARE(defaultSuffixOf("Excel Çalışma Kitabı (*.xls)|*.xls"), QStringLiteral("xls"));
    }
};

QTEST_MAIN(TestPage)
#include "tst_page.moc"
