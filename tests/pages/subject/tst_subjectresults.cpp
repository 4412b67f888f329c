/*
 * Tests the computation behind Hesapla, the mark check and the common-exam score as plain
 * functions, without any page. marksOf turns a short text into SubjectMarks for a subject table
 * row. computeSubjectResults then returns either a MarkMissing, naming the stopping entry and its
 * message, or the results. outcomeText flattens either outcome into one string for comparison. The
 * Turkish locale set at start gives the decimal comma seen in every expected number.
 */
#include "pages/subject/subjectresults.h"
#include "runtime/numbertext.h"
#include "school/subjecttable.h"

#include <QTest>

namespace {

// "e1=70" ticks exam 1 and writes 70, "d2=" ticks DİEK 2 and leaves it empty,
// "e1~75" leaves exam 1 unticked with 75 in its box (a restored or pasted
// text); "_" stands for a blank. Groups: e exams, p projects, d DİEK, t tasks.
SubjectMarks marksOf(const SubjectRow& row, const QString& entries)
{
    SubjectMarks marks;
    // The hours and common-exam settings come from the page's subject table row, so the same
    // entries give different results on different pages.
    marks.weeklyHours = row.weeklyHours;
    marks.commonExamEntry = row.commonExamEntry;
    marks.commonExamWeight = row.commonExamWeight;
    // The first entry number of each group: exams from 1, projects from 5, DİEK from 7, tasks from
    // 10.
    const QHash<QChar, int> firstEntry = {{u'e', 1}, {u'p', 5}, {u'd', 7}, {u't', 10}};
    for (const QString& token : entries.split(u' ', Qt::SkipEmptyParts)) {
        qsizetype at = token.indexOf(u'=');
        if (at < 0)
            at = token.indexOf(u'~');
        // For "d2=80", firstEntry gives 7 and the digit gives 2, so the entry is 7 + 2 - 1 = 8,
        // stored at index 7. '=' marks it ticked, and each '_' becomes a blank, so "p1=_" is a
        // ticked box holding one space.
        const int entry = firstEntry.value(token[0]) + token.mid(1, at - 1).toInt() - 1;
        marks.entries[entry - 1] = {token[at] == u'=', token.mid(at + 1).replace(u'_', u' ')};
    }
    return marks;
}

QString outcomeText(const std::variant<MarkMissing, SubjectResults>& outcome)
{
    // A stop is shown as "entry: message", for example "3: 3. Sınav alanına …".
    if (const auto* missing = std::get_if<MarkMissing>(&outcome))
        return QStringLiteral("%1: %2").arg(missing->entry).arg(missing->message);
    // Results are joined in order with " | ".
    return QStringList(std::get<SubjectResults>(outcome).begin(), std::get<SubjectResults>(outcome).end())
        .join(QStringLiteral(" | "));
}

} // namespace

class TestSubjectResults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // The results read: project, DİEK, performance, PBYÇ averages, term mark,
    // AOP share, OSP share; or the entry that stops Hesapla and its message.
    void hesapla_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const char* page, const char* marks, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(page) << QString::fromUtf8(marks) << QString::fromUtf8(expected);
        };
        // Matematik: 4 hours, exam 2 weighted by 4.
        row("PBYÇ half to even", "Form4", "e1=70 e2=80 e3=90 p1=85 d1=80 d2=85 d3=88 t1=85 t2=90",
            "85 | 84,3333 | 87,5 | 85,9166 | 82,1833 | 11,7405 | 320");
        // Exam 2 carries Form4's common exam, so with exam 1 alone the OSP share is 0. In the row
        // above, e2=80 gives 80 × 4 = 320.
        row("exam 1 alone", "Form4", "e1=50", "0 | 0 | 0 | 0 | 16,6667 | 2,381 | 0");
        row("every entry", "Form4",
            "e1=60 e2=70 e3=80 e4=90 p1=100 p2=90 d1=70 d2=80 d3=90 t1=100 t2=90 t3=80 t4=70 t5=60",
            "95 | 80 | 80 | 80 | 79,1667 | 11,3095 | 280");
        // Unticked entries before the last ticked one in a group count as 0. Projects give (0 +
        // 80) / 2 = 40, DİEK (90 + 0 + 60) / 3 = 50, and tasks (70 + 0 + 0 + 80) / 4 = 37,5.
        row("unticked before the last count 0", "Form4", "e1=75 e2=88 p2=80 d1=90 d3=60 t1=70 t4=80",
            "40 | 50 | 37,5 | 43,75 | 61,6875 | 8,8125 | 352");
        row("a project average of 0 stays out of the term mark", "Form4", "e1=90 e2=95 e3=85 e4=100 p1=0 d1=100 t1=100",
            "0 | 100 | 100 | 100 | 94 | 13,4286 | 380");
        row("exam 3 unticked counts 0 among six", "Form4", "e1=45 e2=64 e4=72 p1=90 p2=70 d2=60 t3=75",
            "80 | 30 | 25 | 27,5 | 48,0833 | 6,869 | 256");
        row("nothing ticked", "Form4", "", "0 | 0 | 0 | 0 | 0 | 0 | 0");
        // The OSP share is the exam 2 mark times 4, 25,1234 × 4 = 100,4936, with no rounding.
        row("OSP share written whole", "Form4", "e1=70 e2=25,1234", "0 | 0 | 0 | 0 | 31,7078 | 4,5297 | 100,4936");
        // Entry 3 is the first ticked empty entry, so it stops Hesapla even though DİEK 2 is empty
        // too.
        row("first ticked empty entry stops", "Form4",
            "e1=70 e3= d2=", "3: 3. Sınav alanına 0-100 arasında bir sayı giriniz!");
        // Türkçe: 5 hours, exam 2 weighted by 4; the Term I and Term II pages alike.
        row("form3 groups partly ticked", "form3", "e1=70 e2=80 p1=90 d1=85 d2=95 t1=100 t2=80 t3=90",
            "90 | 90 | 90 | 90 | 82,5 | 14,7321 | 320");
        row("Form15 alike on Term II", "Form15", "e1=70 e2=80 p1=90 d1=85 d2=95 t1=100 t2=80 t3=90",
            "90 | 90 | 90 | 90 | 82,5 | 14,7321 | 320");
        row("Form15 every entry", "Form15",
            "e1=60 e2=70 e3=80 e4=90 p1=100 p2=90 d1=80 d2=90 d3=100 t1=70 t2=80 t3=90 t4=100 t5=60",
            "95 | 90 | 80 | 85 | 80 | 14,2857 | 280");
        // Restored marks outside 0–100 are used as they stand, and the sign of -50 is dropped, so
        // OSP is 50 × 4 = 200.
        row("Form15 restored 150 and -50", "Form15", "e1=150 e2=-50", "0 | 0 | 0 | 0 | 66,6667 | 11,9048 | 200");
        // An unreadable ticked mark stops Hesapla like an empty one, and at entry 1 it comes
        // before empty exam 3.
        row("Form15 unreadable mark before an empty one", "Form15",
            "e1=abc e3=", "1: 1. Sınav alanına 0-100 arasında bir sayı giriniz!");
        // Exam 1 weighted by 2.
        row("Form6", "Form6", "e1=80 e2=70 d1=90 t1=100", "0 | 90 | 100 | 95 | 81,6667 | 5,8333 | 160");
        row("Form18", "Form18", "e1=80 e2=90 d1=70 t1=60", "0 | 70 | 60 | 65 | 78,3333 | 5,5952 | 160");
        // Form8's common exam is entry 1, so a mark in exam 2 leaves OSP at 0.
        row("Form8 exam 2 is no common-exam mark", "Form8", "e2=80 d1=90 t1=60",
            "0 | 90 | 60 | 75 | 51,6667 | 3,6905 | 0");
        row("Form8 term mark half to even", "Form8", "e1=70 e2=80 p1=50 d1=90 t1=80 t2=80 t3=80 t4=81",
            "50 | 90 | 80,25 | 85,125 | 71,2812 | 5,0915 | 140");
        // İngilizce: exam 2 weighted by 2.
        row("Form7", "Form7", "e1=50 e2=60", "0 | 0 | 0 | 0 | 36,6667 | 5,2381 | 120");
        // No common exam from here on.
        row("Form9 every entry", "Form9",
            "e1=70 e2=80 e3=90 e4=60 p1=85 p2=90 d1=80 d2=90 d3=100 t1=90 t2=85 t3=80 t4=75 t5=100",
            "87,5 | 90 | 86 | 88 | 79,25 | 5,6607 | 0");
        row("Form9 task 3 unticked", "Form9", "e1=70 e2=80 d1=90 t1=80 t2=90 t4=70",
            "0 | 90 | 60 | 75 | 75 | 5,3571 | 0");
        row("Form9 exam 4 without exam 3", "Form9", "e1=80 e2=80 e4=80 d1=80 t1=80",
            "0 | 80 | 80 | 80 | 64 | 4,5714 | 0");
        row("Form9 stops at exam 3, not task 1", "Form9",
            "e1=70 e3= t1=", "3: 3. Sınav alanına 0-100 arasında bir sayı giriniz!");
        // Exam 1 is read even when unticked, so its unreadable text stops Hesapla ahead of the
        // ticked empty DİEK 2.
        row("Form9 unreadable unticked exam 1 stops first", "Form9",
            "e1~abc d2=", "1: 1. Sınav alanına 0-100 arasında bir sayı giriniz!");
        // A blank counts as empty, and project 1 is entry 5.
        row("Form9 ticked blank project", "Form9", "e1=70 p1=_",
            "5: 1. Proje alanına 0-100 arasında bir sayı giriniz!");
        row("Form21 DİEK half to even", "Form21", "e1=70 e2=80 d1=70 d2=50 d3=40 t1=60",
            "0 | 53,3333 | 60 | 56,6666 | 68,8889 | 4,9206 | 0");
        row("Form21 task 2 unticked", "Form21", "e1=70 e2=80 d1=90 t1=80 t3=70",
            "0 | 90 | 50 | 70 | 73,3333 | 5,2381 | 0");
        // A single project's mark is shown as it stands, while the average of two is rounded to
        // four decimals.
        row("Form21 single project unrounded", "Form21", "e1=70 e2=80 p1=1,23456 d1=90 t1=60",
            "1,23456 | 90 | 60 | 75 | 56,5586 | 4,0399 | 0");
        row("Form21 two projects rounded", "Form21", "e1=70 e2=80 p1=1,23456 p2=1,23456 d1=90 t1=60",
            "1,2346 | 90 | 60 | 75 | 56,5586 | 4,0399 | 0");
        row("Form21 unticked exam 1 with a mark counts", "Form21", "e1~75 e2=80 d1=90 t1=60",
            "0 | 90 | 60 | 75 | 76,6667 | 5,4762 | 0");
        // Unlike exam 1, an unticked DİEK 1 holding 90 adds nothing, so the DİEK average is 0.
        row("Form21 unticked DİEK 1 with a mark does not", "Form21", "e1=70 e2=80 d1~90 t1=60",
            "0 | 0 | 60 | 30 | 60 | 4,2857 | 0");
        row("Form21 negative mark taken absolute", "Form21", "e1=-80 e2=80 d1=90 t1=60",
            "0 | 90 | 60 | 75 | 78,3333 | 5,5952 | 0");
        row("Form21 empty DİEK 2", "Form21", "e1=70 e2=80 d2=", "8: 2. DİEK alanına 0-100 arasında bir sayı giriniz!");
        row("Form10", "Form10", "e1=80 e2=90 d1=100 t1=70", "0 | 100 | 70 | 85 | 85 | 3,0357 | 0");
        row("Form22 project 0 out, unticked DİEK 1 and task 2 count 0", "Form22",
            "e1=55 e2=60 e3=70 p1=0 d2=90 t1=100 t3=80", "0 | 45 | 60 | 52,5 | 59,375 | 2,1205 | 0");
        row("Form11", "Form11", "e1=80 e2=90 p1=85 d1=85 d2=86 t1=90", "85 | 85,5 | 90 | 87,75 | 85,6875 | 3,0603 | 0");
        // Task 5 is entry 14, named "Per. Gör." in the message.
        row("Form11 unreadable task 5", "Form11", "e1=70 t5=x",
            "14: 5. Per. Gör. alanına 0-100 arasında bir sayı giriniz!");
        row("Form12 two exams, the project and PBYÇ", "Form12", "e1=65 e2=78 p1=90 d1=85 d2=70 t1=80 t2=75 t3=100",
            "90 | 77,5 | 85 | 81,25 | 78,5625 | 2,8058 | 0");
        row("Form24 empty exam 2", "Form24", "e1=70 e2= d1=", "2: 2. Sınav alanına 0-100 arasında bir sayı giriniz!");
        row("Form13", "Form13", "e1=65 e2=72 p1=88 d1=90 d2=95 t1=80 t2=84",
            "88 | 92,5 | 82 | 87,25 | 78,0625 | 5,5759 | 0");
        row("Form25 term mark half to even", "Form25", "e1=80 e2=85 p1=88 d1=86 t1=80 t2=80 t3=80 t4=81",
            "88 | 86 | 80,25 | 83,125 | 84,0312 | 6,0022 | 0");
        row("Form25 AOP share half to even", "Form25", "e1=80 e2=85 p1=85 d1=88 t1=87 t2=88",
            "85 | 88 | 87,5 | 87,75 | 84,4375 | 6,0312 | 0");
        // Restored marks near the largest number: Hesapla stops at the entry
        // that carries a sum or a share beyond it, with that entry's message.
        const QString huge = "1" + QString(308, u'0');
        QTest::newRow("exams whose sum leaves the range stop at the second")
            << "Form9"
            << "e1=" + huge + " e2=" + huge << "2: 2. Sınav alanına 0-100 arasında bir sayı giriniz!";
        QTest::newRow("a common-exam mark whose weighted score leaves the range")
            << "Form4"
            << "e1=70 e2=" + huge << "2: 2. Sınav alanına 0-100 arasında bir sayı giriniz!";
        QTest::newRow("DİEK marks whose sum leaves the range")
            << "Form9"
            << "e1=70 d1=" + huge + " d2=" + huge << "8: 2. DİEK alanına 0-100 arasında bir sayı giriniz!";
    }
    void hesapla()
    {
        QFETCH(QString, page);
        QFETCH(QString, marks);
        QFETCH(QString, expected);
        const SubjectRow* row = subjectRow(page);
        QVERIFY(row);
        // The row must exist in the subject table before its settings can be used.
        QCOMPARE(outcomeText(computeSubjectResults(marksOf(*row, marks))), expected);
    }

    // A mark too large to be scaled for the rounding, its sums in range: the
    // results are computed, the term mark a third of it.
    void aLargestMarkIsComputed()
    {
        // A single exam of 1e308 keeps every sum in range. The term mark must equal 1e308 / 3
        // exactly, and every result must still read back as a number.
        SubjectMarks marks = marksOf(*subjectRow("Form9"), "e1=1" + QString(308, u'0'));
        const auto outcome = computeSubjectResults(marks);
        QVERIFY(std::holds_alternative<SubjectResults>(outcome));
        const SubjectResults& results = std::get<SubjectResults>(outcome);
        QVERIFY(NumberText::parse(results[4]) == 1e308 / 3);
        for (const QString& result : results)
            QVERIFY2(NumberText::isNumber(result), qPrintable(result));
    }

    void markCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Accepted forms: empty, the bounds 0 and 100, "-0", leading zeros, a decimal comma or
        // point, and surrounding spaces.
        for (const char* t : {"", "0", "100", "-0", "007", "85,5", "85.5", " 85 "})
            QTest::newRow(t) << QString::fromUtf8(t) << true;
        // Refused forms: values beyond the bounds, letters, trailing letters, a lone sign or
        // blank, and a number too large for a double.
        for (const char* t : {"101", "-1", "100,5", "150", "abc", "12abc", "-", " ", "1e999"})
            QTest::newRow(t) << QString::fromUtf8(t) << false;
    }
    void markCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(isAcceptableMark(text), accepted);
    }

    void commonExamScore_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("score");
        // The score is the mark's leading number times the weight, with no range check and the
        // sign kept: "12abc" gives 12 × 4 = 48 and "abc" gives 0. An empty text, or one whose
        // number overflows, yields an empty string.
        QTest::newRow("first keystroke") << "8" << 4 << "32";
        QTest::newRow("whole mark") << "85" << 4 << "340";
        QTest::newRow("out of range is fed too") << "150" << 4 << "600";
        QTest::newRow("no leading number") << "abc" << 4 << "0";
        QTest::newRow("leading number") << "12abc" << 4 << "48";
        QTest::newRow("sign kept") << "-5" << 4 << "-20";
        QTest::newRow("weight 2") << "8a" << 2 << "16";
        QTest::newRow("unrounded") << "25,1234" << 4 << "100,4936";
        QTest::newRow("empty writes nothing") << "" << 4 << "";
        // Only a restored or pasted text can be this long.
        QTest::newRow("beyond the range of numbers writes nothing") << "1" + QString(308, u'0') << 4 << "";
    }
    void commonExamScore()
    {
        QFETCH(QString, mark);
        QFETCH(int, weight);
        QFETCH(QString, score);
        QCOMPARE(::commonExamScore(mark, weight), score);
    }
};

// QTEST_APPLESS_MAIN runs without a QApplication, since only plain functions are tested here.
QTEST_APPLESS_MAIN(TestSubjectResults)
#include "tst_subjectresults.moc"
