// One pupil's whole year, as the user goes through it: the name and class on
// the home page, every subject page of both terms ticked, typed and computed,
// both term averages, the year-end page and the placement score, then Save As
// and Open of the grade workbook.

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

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

using NumberText::format;
double R4(double x) { return NumberText::roundTo4(x); }
// The marks are typed with a decimal comma.
double mark(const QString& text) { return QString(text).replace(u',', u'.').toDouble(); }

// One subject page of the road: its weekly hours, the exam that holds its
// common-exam mark and that mark's weight (0 for none), and the marks typed,
// "exams | projects | DİEK | performance tasks", each group from its first
// entry on.
struct Subject {
    const char* page;
    int hours;
    int commonExam;
    int weight;
    const char* marks;
};
// clang-format off
const Subject term1[] = {
    {"form3",  5, 2, 4, "70 80 90 | 85 | 80 85 88 | 85 90"},
    {"Form4",  4, 2, 4, "65 72,5 | 90 80 | 75 | 80 85 90 95 100"},
    {"Form5",  4, 2, 4, "88 91 77 84 | | 90 92 | 70"},
    {"Form6",  2, 1, 2, "95 60 | 70 | 85 80 | 90 90 90"},
    {"Form7",  4, 2, 2, "50 45,5 60 | 100 | 70 | 60 65"},
    {"Form8",  2, 1, 2, "100 98 | | 95 95 95 | 100 100 100 100"},
    {"Form9",  2, 0, 0, "90 95 | 100 | 100 | 100 95"},
    {"Form10", 1, 0, 0, "75 80 | | 80 | 85"},
    {"Form11", 1, 0, 0, "85 90 | 95 | 90 85 | 88"},
    {"Form12", 1, 0, 0, "92 88 | 90 | 95 | 90 92 94"},
    {"Form13", 2, 0, 0, "78 82 80 | 85 | 80 | 85 80"},
};
const Subject term2[] = {
    {"Form15", 5, 2, 4, "80 92 | 88 | 90 90 | 85 85 90"},
    {"Form16", 4, 2, 4, "70 77,25 81 | 90 | 80 70 | 75"},
    {"Form17", 4, 2, 4, "60 84 | 70 80 | 85 | 90 80 70 60 50"},
    {"Form18", 2, 1, 2, "88 70 | | 90 | 95"},
    {"Form19", 4, 2, 2, "66 73 | 80 | 75 80 85 | 70 75"},
    {"Form20", 2, 1, 2, "93,5 90 | 100 | 90 | 90 100"},
    {"Form21", 2, 0, 0, "100 100 | | 100 | 100"},
    {"Form22", 1, 0, 0, "82 79 | 85 | 80 | 90 95"},
    {"Form23", 1, 0, 0, "77 88 | 90 | 85 | 80"},
    {"Form24", 1, 0, 0, "95 97 | | 90 95 | 100 90"},
    {"Form25", 2, 0, 0, "81 86 90 | 95 90 | 85 | 80 85"},
};
// clang-format on
constexpr int firstEntry[4] = {1, 5, 7, 10}; // of exams, projects, DİEK, performance tasks

QList<QStringList> groupsOf(const Subject& s)
{
    QList<QStringList> groups;
    for (const QString& group : QString::fromUtf8(s.marks).split(u'|'))
        groups << group.split(u' ', Qt::SkipEmptyParts);
    return groups;
}

// What Hesapla of a subject page is to write, worked out from the marks: a
// group average divides by the number of its entries (a single one stands
// as it is); the term mark averages the exams, the project average unless
// it is 0, and the mean of the DİEK and performance averages.
struct SubjectResult {
    QStringList texts; // Text21, text22, Text23, Text24, Text25, Text32, Text34
    double aopShare = 0;
    double ospShare = 0;
};
SubjectResult expectedResult(const Subject& s)
{
    const QList<QStringList> g = groupsOf(s);
    auto average = [](const QStringList& marks) {
        double sum = 0;
        for (const QString& m : marks)
            sum += mark(m);
        return marks.isEmpty() ? 0.0 : marks.size() == 1 ? sum : R4(sum / marks.size());
    };
    const double project = average(g[1]), diek = average(g[2]), task = average(g[3]);
    const double pbyc = R4((diek + task) / 2);
    double sum = 0;
    for (const QString& m : g[0])
        sum += mark(m);
    int divisor = int(g[0].size()) + 1;
    if (project != 0) {
        sum += project;
        ++divisor;
    }
    sum += pbyc;
    const double term = R4(sum / divisor);
    SubjectResult r;
    r.aopShare = R4(term * s.hours / 28);
    r.ospShare = s.commonExam ? mark(g[0][s.commonExam - 1]) * s.weight : 0;
    r.texts = {format(project), format(diek),       format(task),      format(pbyc),
               format(term),    format(r.aopShare), format(r.ospShare)};
    return r;
}

// Every field and tick of every page, and the year-end page's header.
QMap<QString, QString> snapshot(PageRegistry& registry)
{
    QMap<QString, QString> state;
    for (const QString& name : registry.names()) {
        Page* page = registry.existing(name);
        for (TextBox* box : page->findChildren<TextBox*>())
            state[name + u'.' + box->objectName()] = box->text();
        for (CheckBox* box : page->findChildren<CheckBox*>())
            state[name + u'.' + box->objectName()] = QString::number(box->value());
    }
    for (const char* label : {"Label10", "Label12"})
        state[QStringLiteral("form28.") + label] = registry.existing("form28")->text(label);
    return state;
}

void activate(Page* page)
{
    QVERIFY2(page->isVisible(), qPrintable(page->pageName()));
    QVERIFY(makeActive(page));
}

// A press of a button, which must lead from `from` to `to`.
void go(PageRegistry& registry, Page* from, const char* button, const QString& to)
{
    QTest::mouseClick(from->button(button), Qt::LeftButton);
    QVERIFY2(!from->isVisible(), qPrintable(from->pageName() + u' ' + button));
    STEP(activate(registry.existing(to)));
}

// Clicks into the box, types and leaves it with Tab.
void typeMark(TextBox* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(box, text);
    QCOMPARE(box->text(), text);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY2(QApplication::focusWidget() != box, qPrintable(box->objectName()));
}

// Types into a home page box one key at a time; every page's header follows.
void typeHeader(PageRegistry& registry, TextBox* box, const QString& text, bool name)
{
    QTest::mouseClick(box, Qt::LeftButton);
    for (qsizetype n = 1; n <= text.size(); ++n) {
        typeKeys(box, text.mid(n - 1, 1));
        QCOMPARE(box->text(), text.left(n));
        for (const QString& pageName : registry.names().mid(1)) {
            const auto [nameField, classField] = headerFields(pageName);
            QCOMPARE(registry.existing(pageName)->text(name ? nameField : classField), text.left(n));
        }
    }
}

} // namespace

class TestTypicalRoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void fromTheNameToThePlacementScoreAndBack()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("ayse.xls");
        ScriptedDialogs dialogs;
        StartedProgram program;
        PageRegistry& registry = program.registry();
        Page* home = registry.existing("Form1");
        STEP(activate(home));

        // 1. The pupil's name and class.
        const QString name = QStringLiteral("Ayşe Yılmaz"), className = QStringLiteral("8-B");
        STEP(typeHeader(registry, home->textBox("Text1"), name, true));
        STEP(typeHeader(registry, home->textBox("Text2"), className, false));

        // 2. To the Term I menu page and its first subject.
        STEP(go(registry, home, "Command1", "Form2"));
        STEP(go(registry, registry.existing("Form2"), "Command1", "form3"));

        // 3. and 4. Every subject page of a term, forward to its average page.
        double termAop[2] = {}, termOsp[2] = {};
        for (int t = 0; t < 2; ++t) {
            const Subject* subjects = t == 0 ? term1 : term2;
            Page* average = registry.existing(t == 0 ? "form26" : "form27");
            double aopSum = 0, ospSum = 0;
            for (int k = 0; k < 11; ++k) {
                const Subject& s = subjects[k];
                Page* page = registry.existing(s.page);
                QVERIFY2(QApplication::activeWindow() == page, s.page);
                const QList<QStringList> groups = groupsOf(s);
                for (int g = 0; g < 4; ++g)
                    for (int i = 0; i < groups[g].size(); ++i) {
                        const int entry = firstEntry[g] + i;
                        STEP(tick(page->checkBox(checkBoxName(entry))));
                        STEP(typeMark(page->textBox(textBoxName(entry)), groups[g][i]));
                    }
                const SubjectResult expected = expectedResult(s);
                // The common-exam mark has reached the average page while it was typed.
                if (s.commonExam)
                    QCOMPARE(average->text(textBoxName(k + 1)), format(expected.ospShare));
                QTest::mouseClick(page->button("Command5"), Qt::LeftButton);
                for (int i = 0; i < subjectResultBoxes.size(); ++i)
                    QCOMPARE(page->text(subjectResultBoxes[i]), expected.texts[i]);
                aopSum += expected.aopShare;
                ospSum += expected.ospShare;
                STEP(go(registry, page, "Command2",
                        k < 10 ? QString::fromLatin1(subjects[k + 1].page) : average->pageName()));
            }
            termAop[t] = R4(aopSum);
            termOsp[t] = R4(ospSum / 18 * 7);

            // The term average page: term OSP and term AOP; the OSP goes to
            // the year-end page at once.
            QTest::mouseClick(average->button("Command5"), Qt::LeftButton);
            QCOMPARE(average->text("Text8"), format(termOsp[t]));
            QCOMPARE(average->text("Text7"), format(termAop[t]));
            QCOMPARE(registry.existing("form28")->text(t == 0 ? "Text4" : "Text5"), format(termOsp[t]));
            if (t == 0) {
                STEP(go(registry, average, "Command3", "Form14"));
                STEP(go(registry, registry.existing("Form14"), "Command1", "Form15"));
            } else {
                STEP(go(registry, average, "Command3", "form28"));
            }
        }

        // 5. The year-end page holds the eighth-grade mark and both term
        // OSPs; the sixth- and seventh-grade marks give the placement score.
        Page* yearEnd = registry.existing("form28");
        const double eighth = R4((termAop[0] + termAop[1]) / 2);
        QCOMPARE(yearEnd->text("Text3"), format(eighth));
        const QString sixth = QStringLiteral("88,25"), seventh = QStringLiteral("91");
        STEP(typeMark(yearEnd->textBox("Text1"), sixth));
        STEP(typeMark(yearEnd->textBox("Text2"), seventh));
        QTest::mouseClick(yearEnd->button("Command4"), Qt::LeftButton);
        const double yearEndOsp = R4((termOsp[1] + termOsp[0]) / 2);
        QCOMPARE(yearEnd->text("Text6"), format(yearEndOsp));
        QCOMPARE(yearEnd->text("Text7"), format(R4((mark(seventh) + mark(sixth) + eighth + yearEndOsp) / 2)));
        QCOMPARE(dialogs.texts(), QStringList());

        // 6. Farklı Kaydet writes the workbook, empties every page and shows
        // the home page.
        const QMap<QString, QString> filled = snapshot(registry);
        dialogs.chooseFile(file);
        yearEnd->action("mnufarklikaydet")->trigger();
        QVERIFY(dialogs.idle());
        QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(visiblePages(registry), QStringList{"Form1"});
        const QMap<QString, QString> emptied = snapshot(registry);
        for (auto it = emptied.cbegin(); it != emptied.cend(); ++it) {
            // The subject box of a subject or average page keeps the page's caption.
            if (it.key().endsWith(".Text16") || it.key() == u"form26.Text10" || it.key() == u"form27.Text10")
                continue;
            const QString empty = it.key().contains(".Check") ? QStringLiteral("0") : QString();
            QCOMPARE(it.key() + u'=' + it.value(), it.key() + u'=' + empty);
        }

        // Aç brings every field and tick back.
        dialogs.chooseFile(file);
        home->action("mnuac")->trigger();
        QVERIFY(dialogs.idle());
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(visiblePages(registry), QStringList{"Form1"});
        const QMap<QString, QString> opened = snapshot(registry);
        for (auto it = filled.cbegin(); it != filled.cend(); ++it)
            QCOMPARE(it.key() + u'=' + opened.value(it.key()), it.key() + u'=' + it.value());
        QCOMPARE(opened.size(), filled.size());
        QCOMPARE(filled.value("Form25.Text17"), name);
        QCOMPARE(filled.value("form27.Text9"), className);
    }
};

QTEST_MAIN(TestTypicalRoad)
#include "tst_typicalroad.moc"
