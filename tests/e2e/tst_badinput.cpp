// Bad text in every kind of field, typed, pasted or restored from a grade
// workbook: each field refuses it with its own warning, or the computation
// that reads it stops with the right one, and nothing is computed from it.

#include "runtime/controlnames.h"
#include "runtime/controls.h"
#include "runtime/numbertext.h"
#include "support/activation.h"
#include "support/mouse.h"
#include "support/pagestate.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"
#include "support/step.h"
#include "support/typing.h"
#include "workbook/gradelayout.h"
#include "workbook/spreadsheet.h"
#include "xls/xlsbook.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

struct BadText {
    const char* tag;
    QString text;
    std::optional<double> value; // the number it is, for the few that are one
};
const QList<BadText>& badTexts()
{
    static const QList<BadText> texts = {
        {"letters", "abc", {}},
        {"sign alone", "-", {}},
        {"two separators", "1.000,5", {}},
        {"exponent", "1e308", {}},
        {"400 digits", QString(400, u'9'), {}},
        {"5000 characters", QStringLiteral("Ali Veli 49 50 ").repeated(334).left(5000), {}},
        {"blanks only", "   ", {}},
        {"number then letters", "12abc", {}},
        {"negative", "-5", -5.0},
        {"above 100", "101", 101.0},
        {"separator alone", ",", {}},
        {"trailing separator", "85,5,", {}},
        {"tabs", "\t8\t5", {}},
    };
    return texts;
}

const QString markRange = QStringLiteral("0-100 Arasında Bir Sayı Giriniz.");
const QString termAopRange = QStringLiteral("AOP alanına 0-100 Arasında bir sayı Giriniz.");
const QString aopMissing = QStringLiteral(
    "Derslerinizden biri veya birkaçının AOP'si eksik. Ya ilgili derslere giderek AOP'leri oluşturunuz ya da AOP "
    "alanını temizleyerek buraya 0-100 arasında bir sayı giriniz.");

// The warning of score field 1 to 6 of a term average page.
QString scoreMessage(int term, int field)
{
    static const char16_t* const subjects[6] = {
        u"Türkçe", u"Matematik", u"Fen ve Tek.", u"TC İnk. Tar. ve Ata.", u"İngilizce", u"Din Kül. ve Ahl. Bil."};
    static const int exams[6] = {2, 2, 2, 1, 2, 1};
    const QString termWord = term == 1 ? QStringLiteral("I. Dönem") : QStringLiteral("II. Dönem");
    const QString subject = QString::fromUtf16(subjects[field - 1]);
    return QStringLiteral("Ya %1 %2 dersine giderek  %3. Sınav(VAKO) puanını giriniz ya da %1 VAKO %2 puanını(0-100 "
                          "Arasında kat sayısız olarak) Giriniz.")
        .arg(termWord, subject)
        .arg(exams[field - 1]);
}

// Hesapla's warning for mark entry 1 to 14 of a subject page.
QString entryMessage(int entry)
{
    static const QStringList names = {"1. Sınav",     "2. Sınav",     "3. Sınav",     "4. Sınav",    "1. Proje",
                                      "2. Proje",     "1. DİEK",      "2. DİEK",      "3. DİEK",     "1. Per. Gör.",
                                      "2. Per. Gör.", "3. Per. Gör.", "4. Per. Gör.", "5. Per. Gör."};
    return names[entry - 1] + QStringLiteral(" alanına 0-100 arasında bir sayı giriniz!");
}

// The year-end page's Text1 to Text5: the warning on leaving, the largest
// value taken, and Hesapla's warning.
struct YearEndField {
    QString leaving;
    double upper;
    QString missing;
};
const YearEndField yearEndFields[5] = {
    {markRange, 100, "6. Sınav alanına 0-100 arasında bir sayı giriniz!"},
    {markRange, 100, "7. Sınav alanına 0-100 arasında bir sayı giriniz!"},
    {"Ya I Dönem ve II. Dönem notlarını girerek 8. Sınıf Yıl Sonu puanını elde ediniz ya da 8. Sınıf yıl sonu "
     "genel ortalamasını (0-100 Arasında Bir Sayı olarak) Giriniz.",
     100, "8. Sınav alanına 0-100 arasında bir sayı giriniz!"},
    {"Ya I Dönem ders notlarını giriniz ya da I. Dönem VAKO'dan aldığınız toplam puanı (0-700 Arasında Bir Sayı "
     "olarak) giriniz.",
     700, "I Dönem VAKO alanına 0-700 arasında bir sayı giriniz!"},
    {"Ya II Dönem ders notlarını giriniz ya da II. Dönem VAKO'dan aldığınız toplam puanı (0-700 Arasında Bir Sayı "
     "olarak) giriniz.",
     700, "II Dönem VAKO alanına 0-700 arasında bir sayı giriniz!"},
};

const QStringList subjectPages = {"form3",  "Form4",  "Form5",  "Form6",  "Form7",  "Form8",  "Form9",  "Form10",
                                  "Form11", "Form12", "Form13", "Form15", "Form16", "Form17", "Form18", "Form19",
                                  "Form20", "Form21", "Form22", "Form23", "Form24", "Form25"};

void compareWarnings(const ScriptedDialogs& dialogs, const QStringList& expected)
{
    QCOMPARE(dialogs.texts(), expected);
    for (const ScriptedDialogs::Box& box : dialogs.boxes) {
        QCOMPARE(box.title, QStringLiteral("Uyarı!"));
        QCOMPARE(box.icon, Dialogs::Icon::Information);
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    }
}

// Presses Hesapla with the focus on the button itself, so that no field is
// left on the way; then the warnings it showed and where the focus went.
void calculate(ScriptedDialogs& dialogs, Page* page, const char* button, const QStringList& warnings,
               const QString& focused)
{
    QVERIFY(showActive(page));
    dialogs.boxes.clear();
    page->button(button)->setFocus();
    QTest::mouseClick(page->button(button), Qt::LeftButton);
    STEP(compareWarnings(dialogs, warnings));
    QVERIFY2(QApplication::focusWidget() == page->control(focused),
             qPrintable(page->pageName() + u' ' + focused + QStringLiteral(" expected to have the focus")));
}

enum class Entry { Typed, Pasted, Restored };

} // namespace

Q_DECLARE_METATYPE(Entry)

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_program = std::make_unique<StartedProgram>();
    }
    // Each row starts from empty pages, all hidden.
    void init()
    {
        m_program->shell().resetEveryPage(nullptr);
        for (const QString& name : m_program->registry().names())
            m_program->registry().existing(name)->hidePage();
    }
    void cleanupTestCase() { m_program.reset(); }

    // Every bad text into every kind of field the user can type into, and
    // left: typed and left with Tab, pasted and left by a click elsewhere,
    // or written by the program (as Open does) and left by the user.
    void leavingAField_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("entry"); // the mark entry to tick first; 0 for none
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<Entry>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("held"); // the text the box holds before it is left
        QTest::addColumn<QString>("warning"); // empty when the text is taken

        struct Field {
            const char* page;
            const char* box;
            int entry;
            int typingLimit;
            double upper; // below 0 for no check
            QString warning;
            const char* elsewhere;
        };
        const Field fields[] = {
            {"form3", "Text2", 2, 7, 100, markRange, "Text15"}, // a common-exam mark, exam 2
            {"Form18", "Text1", 1, 7, 100, markRange, "Text15"}, // a common-exam mark, exam 1
            {"Form21", "Text12", 12, 7, 100, markRange, "Text15"},
            {"form26", "Text1", 0, 0, 100, scoreMessage(1, 1), "Text9"},
            {"form27", "Text6", 0, 0, 100, scoreMessage(2, 6), "Text9"},
            {"form26", "Text7", 0, 0, 100, termAopRange, "Text9"},
            {"form27", "Text7", 0, 0, 100, termAopRange, "Text9"},
            {"form28", "Text1", 0, 0, yearEndFields[0].upper, yearEndFields[0].leaving, "Text6"},
            {"form28", "Text2", 0, 0, yearEndFields[1].upper, yearEndFields[1].leaving, "Text6"},
            {"form28", "Text3", 0, 0, yearEndFields[2].upper, yearEndFields[2].leaving, "Text6"},
            {"form28", "Text4", 0, 0, yearEndFields[3].upper, yearEndFields[3].leaving, "Text6"},
            {"form28", "Text5", 0, 0, yearEndFields[4].upper, yearEndFields[4].leaving, "Text6"},
            {"Form1", "Text1", 0, 21, -1, {}, "Text2"}, // the pupil's name and class take any text
            {"Form1", "Text2", 0, 4, -1, {}, "Text1"},
        };
        const std::pair<Entry, const char*> ways[] = {
            {Entry::Typed, "typed"}, {Entry::Pasted, "pasted"}, {Entry::Restored, "restored"}};
        for (const Field& f : fields)
            for (const auto& [how, way] : ways)
                for (const BadText& bad : badTexts()) {
                    // A tab typed moves the focus on; tabs come in pasted or restored.
                    if (how == Entry::Typed && bad.text.contains(u'\t'))
                        continue;
                    // Typing goes on one key past a box's limit; a long text
                    // is typed in part, it comes whole when pasted or restored.
                    const QString keys =
                        how == Entry::Typed ? bad.text.left(f.typingLimit ? f.typingLimit + 1 : 300) : bad.text;
                    const QString held = how == Entry::Typed && f.typingLimit ? keys.left(f.typingLimit) : keys;
                    const bool taken = f.upper < 0 || (bad.value && *bad.value >= 0 && *bad.value <= f.upper);
                    QTest::addRow("%s.%s %s %s", f.page, f.box, way, bad.tag)
                        << f.page << f.box << f.entry << f.elsewhere << how << keys << held
                        << (taken ? QString() : f.warning);
                }
    }
    void leavingAField()
    {
        QFETCH(QString, page);
        QFETCH(QString, box);
        QFETCH(int, entry);
        QFETCH(QString, elsewhere);
        QFETCH(Entry, how);
        QFETCH(QString, text);
        QFETCH(QString, held);
        QFETCH(QString, warning);
        ScriptedDialogs dialogs;
        Program& program = *m_program;
        Page* p = program.shell().page(page);
        QVERIFY(showActive(p));
        TextBox* field = p->textBox(box);
        if (entry)
            STEP(tick(p->checkBox(checkBoxName(entry))));

        if (how == Entry::Restored)
            field->write(text);
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), field);
        if (how == Entry::Typed) {
            typeKeys(field, text);
        } else if (how == Entry::Pasted) {
            dialogs.clipboard = text;
            p->action("mnuyapistir")->trigger();
        }
        QCOMPARE(field->text(), held);
        if (how == Entry::Pasted)
            QTest::mouseClick(p->control(elsewhere), Qt::LeftButton);
        else
            QTest::keyClick(field, Qt::Key_Tab);

        if (warning.isEmpty()) {
            QCOMPARE(dialogs.texts(), QStringList());
            QCOMPARE(field->text(), held);
            QVERIFY(QApplication::focusWidget() != field);
        } else {
            STEP(compareWarnings(dialogs, {warning}));
            QCOMPARE(field->text(), QString());
            QCOMPARE(QApplication::focusWidget(), field);
        }
        if (page == u"Form1")
            for (const QString& other : program.registry().names().mid(1)) {
                const auto [nameField, classField] = headerFields(other);
                QCOMPARE(program.registry().existing(other)->text(box == u"Text1" ? nameField : classField), held);
            }
    }

    // A grade workbook whose value cells hold a bad text: on each subject
    // page one mark entry (a different one from page to page), a score field
    // or the AOP shares of the average pages, one year-end field, the pupil
    // header and every result. After Open every page's Hesapla stops with
    // the warning of the field that holds the text, or leaves the text out,
    // and the results that were restored stay as they were.
    void hesaplaAfterOpen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("turn"); // which entries and fields take the text
        int turn = 0;
        for (const BadText& bad : badTexts())
            if (!bad.value)
                QTest::newRow(bad.tag) << bad.text << turn++;
    }
    void hesaplaAfterOpen()
    {
        QFETCH(QString, text);
        QFETCH(int, turn);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("bozuk.xls");
        ScriptedDialogs dialogs;
        Program& program = *m_program;
        Page* home = program.shell().home();

        // Which field takes the bad text, this turn.
        auto badEntry = [turn](int subjectPage) { return (subjectPage + turn) % 14 + 1; };
        const int badYearEndField = turn % 5 + 1;
        // An average page has the text in a score field (0), has no term AOP
        // and the text in its AOP shares (1), or has it in its term AOP too (2).
        const int averageCase[2] = {turn % 3, (turn + 1) % 3};
        const int badScoreField[2] = {turn % 6 + 1, (turn + 3) % 6 + 1};
        auto cellText = [&](const LayoutStep& step) -> QString {
            const QString& page = step.page;
            const int n = step.control.startsWith(u"Text") ? step.control.mid(4).toInt() : 0;
            if (page == u"Form1" || subjectResultBoxes.contains(step.control) || (page == u"form28" && n >= 6))
                return text;
            if (const qsizetype k = subjectPages.indexOf(page); k >= 0)
                return n == badEntry(int(k)) ? text : QStringLiteral("80");
            if (page == u"form28")
                return n == badYearEndField ? text : QStringLiteral("80");
            const int t = page == u"form26" ? 0 : 1;
            if (n <= 6)
                return averageCase[t] == 0 && n == badScoreField[t] ? text : QStringLiteral("80");
            return n == 7 && averageCase[t] == 2 ? text : QString();
        };

        // The workbook: one saved by the program, its value cells rewritten.
        dialogs.chooseFile(file);
        QVERIFY(program.shell().saveAs());
        {
            spreadsheet::Application application;
            spreadsheet::Workbook* book = application.openWorkbook(file);
            QVERIFY2(book, qPrintable(application.failure()));
            for (const LayoutStep& step : gradeWorkbookLayout())
                if (step.kind == LayoutStep::Kind::Value)
                    QVERIFY(book->worksheet(step.sheet)->range(step.address)->setValue(cellText(step)));
            QVERIFY2(book->save(), qPrintable(application.failure()));
        }
        dialogs.chooseFile(file);
        home->action("mnuac")->trigger();
        QVERIFY(dialogs.idle());
        QCOMPARE(dialogs.texts(), QStringList());
        for (const QString& name : program.registry().names().mid(1)) {
            const auto [nameField, classField] = headerFields(name);
            QCOMPARE(program.registry().existing(name)->text(nameField), text);
            QCOMPARE(program.registry().existing(name)->text(classField), text);
        }

        // The year-end page first, before the average pages pass it new term OSPs.
        Page* yearEnd = program.shell().page("form28");
        const QString yearEndBox = textBoxName(badYearEndField);
        STEP(calculate(dialogs, yearEnd, "Command4", {yearEndFields[badYearEndField - 1].missing}, yearEndBox));
        QCOMPARE(yearEnd->text(yearEndBox), text);
        QCOMPARE(yearEnd->text("Text6"), text);
        QCOMPARE(yearEnd->text("Text7"), text);
        yearEnd->hidePage();

        for (int k = 0; k < subjectPages.size(); ++k) {
            Page* page = program.shell().page(subjectPages[k]);
            const QString markBox = textBoxName(badEntry(k));
            QCOMPARE(page->checkBox(checkBoxName(badEntry(k)))->value(), 1);
            STEP(calculate(dialogs, page, "Command5", {entryMessage(badEntry(k))}, markBox));
            QCOMPARE(page->text(markBox), text);
            for (const QString& result : subjectResultBoxes)
                QCOMPARE(page->pageName() + u'.' + result + u'=' + page->text(result),
                         page->pageName() + u'.' + result + u'=' + text);
            page->hidePage();
        }

        // Six plain scores of 80 give the term OSP 80 × 18 / 18 × 7.
        const QString termOspOf80 = QStringLiteral("560");
        for (int t = 0; t < 2; ++t) {
            Page* page = program.shell().page(t == 0 ? "form26" : "form27");
            switch (averageCase[t]) {
            case 0: {
                const QString scoreBox = textBoxName(badScoreField[t]);
                STEP(calculate(dialogs, page, "Command5", {scoreMessage(t + 1, badScoreField[t])}, scoreBox));
                QCOMPARE(page->text(scoreBox), QString());
                QCOMPARE(page->text("Text8"), QString());
                QCOMPARE(page->text("Text7"), QString());
                break;
            }
            case 1:
                STEP(calculate(dialogs, page, "Command5", {aopMissing}, "Text7"));
                QCOMPARE(page->text("Text8"), termOspOf80);
                QCOMPARE(page->text("Text7"), QString());
                break;
            case 2:
                STEP(calculate(dialogs, page, "Command5", {}, "Text1"));
                QCOMPARE(page->text("Text8"), termOspOf80);
                QCOMPARE(page->text("Text7"), text);
                break;
            }
            page->hidePage();
        }
        // No term AOP was a number, so the eighth-grade mark is as restored.
        QCOMPARE(yearEnd->text("Text3"), badYearEndField == 3 ? text : QStringLiteral("80"));
    }

    // A workbook whose cells hold numbers, as a spreadsheet program stores
    // them, far beyond the marks: a whole number of more than fifteen digits
    // comes back whole and Hesapla counts it; numbers so large that a sum or
    // a weighted score would leave the range of numbers stop Hesapla with the
    // warning of the field that holds them, and no result box reads "inf".
    void largeNumbersAfterOpen()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("buyuk.xls");
        ScriptedDialogs dialogs;
        Program& program = *m_program;
        const double largest = 1e308;
        const QHash<QString, double> numbers = {{"form3.Text1", 12345678901234567.0},
                                                {"form3.Text2", 80}, // Türkçe: exams 1 and 2
                                                {"Form4.Text1", 70},
                                                {"Form4.Text2", largest}, // Matematik: exam 2 counts four times
                                                {"form28.Text1", 80},
                                                {"form28.Text2", 80},
                                                {"form28.Text3", 80},
                                                {"form28.Text4", largest},
                                                {"form28.Text5", largest},
                                                {"form27.Text1", 80},
                                                {"form27.Text2", 80},
                                                {"form27.Text3", 80},
                                                {"form27.Text4", 80},
                                                {"form27.Text5", 80},
                                                {"form27.Text6", 80}};
        dialogs.chooseFile(file);
        QVERIFY(program.shell().saveAs());
        std::optional<xls::Book> book = xls::readBookFile(file, nullptr);
        QVERIFY(book);
        for (const LayoutStep& step : gradeWorkbookLayout()) {
            const QString field = step.page + u'.' + step.control;
            // The AOP shares of the Term II subjects, which its average page adds up.
            const bool termIIShare = step.sheet == 2 && step.control == u"Text32";
            if (step.kind != LayoutStep::Kind::Value || (!numbers.contains(field) && !termIIShare))
                continue;
            const std::optional<spreadsheet::Block> cell = spreadsheet::parseAddress(step.address);
            QVERIFY(cell);
            book->sheets[size_t(step.sheet - 1)].cells[{cell->firstRow, cell->firstCol}] =
                xls::Cell{xls::Cell::Kind::Number, {}, numbers.value(field, largest), false};
        }
        QVERIFY(xls::writeBookFile(*book, file, nullptr));
        dialogs.chooseFile(file);
        program.shell().home()->action("mnuac")->trigger();
        QVERIFY(dialogs.idle());
        QCOMPARE(dialogs.texts(), QStringList());

        Page* turkish = program.shell().page("form3");
        QCOMPARE(turkish->text("Text1"), QStringLiteral("12345678901234568"));
        STEP(calculate(dialogs, turkish, "Command5", {}, "Command5"));
        QVERIFY(NumberText::parse(turkish->text("Text25")).value_or(0) > 4e15);
        turkish->hidePage();

        Page* mathematics = program.shell().page("Form4");
        STEP(calculate(dialogs, mathematics, "Command5", {entryMessage(2)}, "Text2"));
        for (const QString& result : subjectResultBoxes)
            QCOMPARE(mathematics->text(result), QString());
        mathematics->hidePage();

        Page* yearEnd = program.shell().page("form28");
        STEP(calculate(dialogs, yearEnd, "Command4", {yearEndFields[4].missing}, "Text5"));
        QCOMPARE(yearEnd->text("Text6"), QString());
        QCOMPARE(yearEnd->text("Text7"), QString());
        yearEnd->hidePage();

        Page* termII = program.shell().page("form27");
        STEP(calculate(dialogs, termII, "Command5", {aopMissing}, "Text7"));
        QCOMPARE(termII->text("Text7"), QString());
        QCOMPARE(termII->text("Text8"), QStringLiteral("560"));
    }

private:
    std::unique_ptr<StartedProgram> m_program;
};

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
