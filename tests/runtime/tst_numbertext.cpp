/*
 * Checks NumberText, which reads user-typed numbers into doubles and writes doubles back under the
 * user locale, with a Turkish locale set before the tests. parse accepts a single optionally
 * signed decimal, with point or comma and blanks around it, and isNumber must agree with it.
 * leadingNumber takes whatever number starts a text. format writes the value without group
 * separators or trailing zeros, and the exact round trip with parse is checked. roundTo4 rounds
 * half to even at the fourth decimal, and one test shows the number still counts when the C
 * library's locale uses a decimal comma.
 */
#include "runtime/numbertext.h"
#include "support/capability.h"

#include <QTest>
#include <clocale>
#include <cmath>
#include <limits>

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "85" << true << 85.0;
        QTest::newRow("comma") << "85,5" << true << 85.5;
        QTest::newRow("point") << "85.5" << true << 85.5;
        QTest::newRow("blanks around") << "  70 " << true << 70.0;
        QTest::newRow("plus") << "+7" << true << 7.0;
        QTest::newRow("minus") << "-5" << true << -5.0;
        // A separator may start or end the number, with the missing digits read as zero.
        QTest::newRow("leading separator") << ",5" << true << 0.5;
        QTest::newRow("trailing separator") << "5," << true << 5.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "   " << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("separator only") << "," << false << 0.0;
        QTest::newRow("two separators") << "1,5,3" << false << 0.0;
        // The point is read as a decimal separator, so with the comma there are two separators and
        // the text is refused.
        QTest::newRow("group separator") << "1.000,5" << false << 0.0;
        QTest::newRow("exponent") << "1e308" << false << 0.0;
        QTest::newRow("letters after") << "12abc" << false << 0.0;
        QTest::newRow("blank inside") << "1 2" << false << 0.0;
        QTest::newRow("sign after blank") << "- 5" << false << 0.0;
        // Four hundred nines overflow a double and are refused.
        QTest::newRow("beyond double") << QString(400, u'9') << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        // A fraction too small for a double is still a number and reads as 0.
        QTest::newRow("fraction below double") << QStringLiteral("0,%1").arg(QString(400, u'0') + u'1') << true << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const auto parsed = NumberText::parse(text);
        QCOMPARE(parsed.has_value(), isNumber);
        QCOMPARE(NumberText::isNumber(text), isNumber);
        if (isNumber)
            QCOMPARE(*parsed, value);
    }

    // The program runs under the user's C locale (Qt sets it from the
    // environment); a Turkish one has a decimal comma for the C library.
    void readsUnderADecimalCommaCLocale()
    {
        // The C numeric locale is global, so it is saved here and restored on both paths below.
        const QByteArray before = std::setlocale(LC_NUMERIC, nullptr);
        bool found = false;
        // The first installed locale whose C decimal point is a comma is kept.
        for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
                found = true;
                break;
            }
        if (!found) {
            std::setlocale(LC_NUMERIC, before.constData());
            NOTHESAP_SKIP_FOR_MACHINE("no C locale with a decimal comma is installed (the set-up makes tr_TR.UTF-8)");
        }
        const auto point = NumberText::parse(QStringLiteral("85.5"));
        const auto comma = NumberText::parse(QStringLiteral("85,5"));
        const double leading = NumberText::leadingNumber(QStringLiteral("8.5x"));
        // Restored before any QCOMPARE, because a failing QCOMPARE returns from the test and would
        // leave the locale changed for later tests. A failed parse shows up as -1 through
        // value_or.
        std::setlocale(LC_NUMERIC, before.constData());
        QCOMPARE(point.value_or(-1), 85.5);
        QCOMPARE(comma.value_or(-1), 85.5);
        QCOMPARE(leading, 8.5);
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "85" << 85.0;
        QTest::newRow("letters after") << "12abc" << 12.0;
        QTest::newRow("negative") << "-5" << -5.0;
        QTest::newRow("comma") << "8,5x" << 8.5;
        QTest::newRow("blanks before") << "  7" << 7.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        // Only the 1 before e is read, so the exponent is not applied.
        QTest::newRow("exponent ignored") << "1e3" << 1.0;
        // Reading stops at the second comma, giving 1,5.
        QTest::newRow("second separator stops") << "1,5,3" << 1.5;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(NumberText::leadingNumber(text), value);
    }

    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 340.0 << "340";
        QTest::newRow("fraction") << 85.5 << "85,5";
        QTest::newRow("four decimals") << 591.1111 << "591,1111";
        // Fractions keep fifteen significant digits, so 1011.11111111111111 loses its last four
        // ones.
        QTest::newRow("fifteen digits") << 1011.11111111111111 << "1011,11111111111";
        QTest::newRow("third") << 1.0 / 3.0 << "0,333333333333333";
        QTest::newRow("negative") << -20.0 << "-20";
        QTest::newRow("negative zero") << -0.0 << "0";
        // The tiny positive remainder of 0.1 + 0.2 - 0.3, times -0.0, gives a negative zero, which
        // is still written as 0.
        QTest::newRow("negative zero from a sum") << (0.1 + 0.2 - 0.3) * -0.0 << "0";
        QTest::newRow("no trailing zeros") << 2.5000 << "2,5";
        QTest::newRow("no group separator") << 1234567.0 << "1234567";
        // 0.1 + 0.2 is 0.30000000000000004 as a double, and fifteen significant digits cut it to
        // 0,3.
        QTest::newRow("float noise cut") << 0.1 + 0.2 << "0,3";
        QTest::newRow("rounds up a digit") << 9.9999999999999999 << "10";
        // The literal becomes the double 12345678901234568, and all of that whole number is
        // written.
        QTest::newRow("large, every digit") << 12345678901234567.0 << "12345678901234568";
        QTest::newRow("1e15") << 1e15 << "1000000000000000";
        QTest::newRow("small, leading zeros") << 0.000004 << "0,000004";
        QTest::newRow("small, fifteen digits") << 1.0 / 3e7 << "0,0000000333333333333333";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText::format(value), text);
    }

    // What format() writes, parse() reads back as the same number.
    void readsBackWhatItWrites_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("mark") << 85.5;
        QTest::newRow("four decimals") << 591.1111;
        QTest::newRow("whole beyond fifteen digits") << 12345678901234567.0;
        QTest::newRow("largest") << std::numeric_limits<double>::max();
        QTest::newRow("large negative") << -1e300;
        QTest::newRow("small") << 0.000004;
        QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min();
    }
    void readsBackWhatItWrites()
    {
        QFETCH(double, value);
        const QString text = NumberText::format(value);
        // The == comparison means the text must name exactly this double, even at the largest
        // value and the smallest denormal.
        QVERIFY2(NumberText::parse(text) == value, qPrintable(text)); // exactly, not within QCOMPARE's margin
    }

    void formatFollowsLocale()
    {
        NumberText::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(NumberText::format(85.5), QStringLiteral("85.5"));
        // Setting Turkish back keeps the later tests on the locale set in initTestCase.
        NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        QCOMPARE(NumberText::format(85.5), QStringLiteral("85,5"));
    }

    void roundTo4_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("rounded");
        // 56.66665 has no exact binary form but is treated as a half, so it goes to the even
        // 56,6666. 76.83335 likewise goes up to 76,8334.
        QTest::newRow("half to even down") << 56.66665 << "56,6666";
        QTest::newRow("half to even up") << 76.83335 << "76,8334";
        // 80.03125 is exact in binary (the fraction is 1/32), so this is a true half that drops to
        // the even 2.
        QTest::newRow("exact half down") << 80.03125 << "80,0312";
        QTest::newRow("exact half up") << 71.09375 << "71,0938";
        QTest::newRow("plain") << 591.11111111 << "591,1111";
        QTest::newRow("whole") << 700.0 << "700";
        // -2.00005 goes to the even -2,0000, which format writes as -2.
        QTest::newRow("negative") << -2.00005 << "-2";
    }
    void roundTo4()
    {
        QFETCH(double, value);
        QFETCH(QString, rounded);
        QCOMPARE(NumberText::format(NumberText::roundTo4(value)), rounded);
    }

    void roundTo4KeepsANumberTooLargeToScale()
    {
        const double largest = std::numeric_limits<double>::max();
        // Scaling 1e305 by 10^4 would exceed the largest double, so these values come back
        // unchanged.
        QVERIFY(NumberText::roundTo4(1e305) == 1e305);
        QVERIFY(NumberText::roundTo4(-largest) == -largest);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
