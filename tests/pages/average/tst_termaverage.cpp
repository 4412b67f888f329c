/*
 * Drives the calculation behind a term average page without any widgets. Each compute row builds
 * an Inputs from six field texts, six fed flags, eleven AOP shares and a typed term AOP, then
 * checks every part of the Outcome that TermAverage::compute returns. The rows cover the OSP sum
 * for both origins, each field's range check, mixed origins, and AOP shares that are complete,
 * missing or unusable. Two more slots check the leave-time validators and the year-end mark, whose
 * two terms are tried in both orders.
 */
#include "pages/average/termaverage.h"
#include "runtime/numbertext.h"
#include "school/yearendmark.h"

#include <QTest>

using TermAverage::Inputs;
using TermAverage::Outcome;

namespace {

// Splits "a|b|..." into the six field texts. QStringList::value gives an empty text for any
// missing position, so "0|0|0|0|0|" or a shorter list leaves the last fields empty.
std::array<QString, 6> six(const QString& texts)
{
    const QStringList list = texts.split(u'|');
    std::array<QString, 6> scores;
    for (int k = 0; k < 6; ++k)
        scores[k] = list.value(k);
    return scores;
}

// "111000": the first three fields were fed.
std::array<bool, 6> origins(const QString& flags)
{
    std::array<bool, 6> fed{};
    // The flags must hold at least six characters, because at(k) reads each one. Any character
    // other than '1' means the field was typed.
    for (int k = 0; k < 6; ++k)
        fed[k] = flags.at(k) == u'1';
    return fed;
}

// Eleven shares; a list shorter than eleven is filled with empty shares.
QStringList shares(const QString& texts)
{
    // An empty text gives no share at all. A single space gives one blank share followed by ten
    // empty ones, and compute treats these differently: see the rows "no shares" and "a blank
    // share is given".
    QStringList list = texts.isEmpty() ? QStringList() : texts.split(u'|');
    while (list.size() < 11)
        list << QString();
    return list;
}

const QString none = QStringLiteral("-");
// These shares add up to exactly 80 at four decimals: 14,2857 + 3 × 11,4286 + 4 × 5,7143 + 3 ×
// 2,8571 = 80,0000.
const QString eightyShares =
    QStringLiteral("14,2857|11,4286|11,4286|5,7143|11,4286|5,7143|5,7143|2,8571|2,8571|2,8571|5,7143");
// These add up to 55, the new term AOP of the rows that use them.
const QString allFive = QStringLiteral("5|5|5|5|5|5|5|5|5|5|5");
// Near the largest number, as only a restored text can be.
const QString huge = "1" + QString(308, u'0');

} // namespace

class TestTermAverage : public QObject {
    Q_OBJECT
private slots:
    // Scores and expected texts use the decimal comma, so the locale is set before any data
    // function runs.
    void initTestCase() { NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void compute_data()
    {
        QTest::addColumn<QString>("scores");
        QTest::addColumn<QString>("fed");
        QTest::addColumn<QString>("aopShares");
        QTest::addColumn<QString>("termAop");
        // The lowest-numbered field whose text fails its check, or 0 when every field passes.
        QTest::addColumn<int>("failedField");
        QTest::addColumn<QString>("termOsp"); // "-": not written
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<QString>("newTermAop"); // "-": not written
        QTest::addColumn<bool>("aopIncomplete");
        QTest::addColumn<bool>("focusOnTermAop");

        // Fed scores already carry their weights: 360 + 320 + 300 + 160 + 180 + 200 = 1520, and
        // 1520 / 18 × 7 = 591,1111.
        QTest::newRow("six fed scores") << "360|320|300|160|180|200"
                                        << "111111" << eightyShares << "" << 0 << "591,1111" << false << "80" << false
                                        << false;
        // Plain scores are weighted by 4 in fields 1 to 3 and by 2 in fields 4 to 6, which gives
        // the same 1520 as the fed row.
        QTest::newRow("six plain scores")
            << "90|80|75|80|90|100"
            << "000000" << eightyShares << "" << 0 << "591,1111" << false << "80" << false << false;
        QTest::newRow("six plain 100") << "100|100|100|100|100|100"
                                       << "000000" << allFive << "" << 0 << "700" << false << "55" << false << false;
        // Fed scores may reach 400 in fields 1 to 3 and 200 in fields 4 to 6. At those limits,
        // 1800 / 18 × 7 = 700, the same as six plain 100s.
        QTest::newRow("six fed maxima") << "400|400|400|200|200|200"
                                        << "111111" << allFive << "" << 0 << "700" << false << "55" << false << false;
        // 85,5 × 4 = 342 replaces 360, so 1502 / 18 × 7 = 584,1111. With all eleven shares empty,
        // no AOP is written and nothing is reported incomplete, but the focus still goes to the
        // term AOP.
        QTest::newRow("fractional plain") << "85,5|80|75|80|90|100"
                                          << "000000"
                                          << ""
                                          << "" << 0 << "584,1111" << false << none << false << true;
        // One fed field among typed ones leaves the term OSP unwritten. The typed AOP 85 stays,
        // since no share is given.
        QTest::newRow("mixed origins") << "100|80|75|80|90|100"
                                       << "100000"
                                       << ""
                                       << "85" << 0 << none << true << none << false << false;
        // Mixed origins do not stop the AOP: with all shares given, 55 replaces the typed 70.
        QTest::newRow("mixed, typed AOP replaced")
            << "360|80|75|80|90|100"
            << "100000" << allFive << "70" << 0 << none << true << "55" << false << false;
        QTest::newRow("401 in field 3") << "400|400|401|200|200|200"
                                        << "111111" << allFive << "" << 3 << none << false << none << false << false;
        QTest::newRow("201 in field 4") << "400|400|400|201|200|200"
                                        << "111111" << allFive << "" << 4 << none << false << none << false << false;
        QTest::newRow("-1 in field 1") << "-1|0|0|0|0|0"
                                       << "000000" << allFive << "" << 1 << none << false << none << false << false;
        QTest::newRow("empty field 6") << "0|0|0|0|0|"
                                       << "000000" << allFive << "" << 6 << none << false << none << false << false;
        // Fields 2 and 5 both fail, and only field 2 is reported.
        QTest::newRow("two failing, the lower reported")
            << "0|abc|0|0|500|0"
            << "000000" << allFive << "" << 2 << none << false << none << false << false;
        // Ten shares of eleven: no AOP is written, the outcome is marked incomplete and the focus
        // goes to the AOP, while six zero scores still give a term OSP of 0.
        QTest::newRow("one share missing, AOP empty") << "0|0|0|0|0|0"
                                                      << "000000"
                                                      << "5|5|5|5|5|5|5|5|5|5"
                                                      << "" << 0 << "0" << false << none << true << true;
        // With the same missing share and a typed AOP, the outcome has no incomplete flag and no
        // focus move.
        QTest::newRow("one share missing, AOP typed") << "0|0|0|0|0|0"
                                                      << "000000"
                                                      << "5|5|5|5|5|5|5|5|5|5"
                                                      << "85" << 0 << "0" << false << none << false << false;
        QTest::newRow("no shares, AOP empty") << "0|0|0|0|0|0"
                                              << "000000"
                                              << ""
                                              << "" << 0 << "0" << false << none << false << true;
        // An unreadable share counts as incomplete, whereas eleven empty shares do not.
        QTest::newRow("share not a number") << "0|0|0|0|0|0"
                                            << "000000"
                                            << "abc|5|5|5|5|5|5|5|5|5|5"
                                            << "" << 0 << "0" << false << none << true << true;
        QTest::newRow("a blank share is given") << "0|0|0|0|0|0"
                                                << "000000"
                                                << " "
                                                << "" << 0 << "0" << false << none << true << true;
        // Each huge share fits in a double, but two of them summed go past the largest double.
        QTest::newRow("shares whose sum leaves the range count as missing")
            << "0|0|0|0|0|0"
            << "000000" << huge + u'|' + huge + QStringLiteral("|5").repeated(9) << "" << 0 << "0" << false << none
            << true << true;
    }

    void compute()
    {
        QFETCH(QString, scores);
        QFETCH(QString, fed);
        QFETCH(QString, aopShares);
        QFETCH(QString, termAop);
        Inputs inputs{six(scores), origins(fed), shares(aopShares), termAop};
        const Outcome outcome = TermAverage::compute(inputs);

        QTEST(outcome.failedField, "failedField");
        // value_or(none) turns an unwritten optional into "-", so it matches the "-" rows.
        QTEST(outcome.termOsp.value_or(none), "termOsp");
        QTEST(outcome.mixedOrigins, "mixed");
        QTEST(outcome.termAop.value_or(none), "newTermAop");
        QTEST(outcome.aopIncomplete, "aopIncomplete");
        QTEST(outcome.focusOnTermAop, "focusOnTermAop");
    }

    // A plain score accepts either decimal separator. The term AOP check accepts empty text, but
    // not a single space.
    void checksOnLeaving()
    {
        for (const char* text : {"0", "100", "85,5", "85.5"})
            QVERIFY2(TermAverage::isPlainScore(QString::fromUtf8(text)), text);
        for (const char* text : {"", "101", "-1", "abc", "50abc", "-"})
            QVERIFY2(!TermAverage::isPlainScore(QString::fromUtf8(text)), text);
        for (const char* text : {"", "0", "100"})
            QVERIFY2(TermAverage::isTermAop(QString::fromUtf8(text)), text);
        for (const char* text : {"101", "-5", " ", "abc"})
            QVERIFY2(!TermAverage::isTermAop(QString::fromUtf8(text)), text);
    }

    void yearEndMark_data()
    {
        QTest::addColumn<QString>("termI");
        QTest::addColumn<QString>("termII");
        QTest::addColumn<QString>("mark"); // "-": unchanged
        QTest::newRow("first keystroke") << "8"
                                         << "90"
                                         << "49";
        QTest::newRow("second keystroke") << "85"
                                          << "90"
                                          << "87,5";
        // 50,0625 + 50 = 100,0625; halved, that is 50,03125, which rounds half to even at four
        // decimals to 50,0312.
        QTest::newRow("half to even") << "50,0625"
                                      << "50"
                                      << "50,0312";
        // (150 + 80) / 2 = 115: the mark does no range check.
        QTest::newRow("out of range still written") << "150"
                                                    << "80"
                                                    << "115";
        // (5 + 80) / 2 = 42,5, so the sign of -5 is dropped.
        QTest::newRow("negative counts as positive") << "-5"
                                                     << "80"
                                                     << "42,5";
        QTest::newRow("lone minus") << "-"
                                    << "80" << none;
        QTest::newRow("Term I empty") << ""
                                      << "80" << none;
        QTest::newRow("Term II empty") << "80"
                                       << "" << none;
        QTest::newRow("not a number") << "80"
                                      << "abc" << none;
        QTest::newRow("a sum beyond the range of numbers") << huge << huge << none;
    }

    void yearEndMark()
    {
        QFETCH(QString, termI);
        QFETCH(QString, termII);
        // Each row is also checked with its terms swapped, so the mark must not depend on their
        // order.
        QTEST(::yearEndMark(termI, termII).value_or(none), "mark");
        QTEST(::yearEndMark(termII, termI).value_or(none), "mark");
    }
};

// No widget is made, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestTermAverage)
#include "tst_termaverage.moc"
