#include "numbertext.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>

namespace NumberText {
namespace {

QLocale& localeSlot()
{
    static QLocale locale = QLocale::system();
    return locale;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isSeparator(QChar c) { return c == u',' || c == u'.'; }

// Reads sign, digits and one separator from `pos`; returns the number text in
// C form ("-12.5") and leaves `pos` after it. Empty when no digit was read.
QByteArray scanNumber(const QString& text, qsizetype& pos)
{
    QByteArray c;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        c += char(text[pos++].unicode());
    bool digits = false;
    bool separator = false;
    while (pos < text.size()) {
        const QChar ch = text[pos];
        if (isDigit(ch)) {
            c += char(ch.unicode());
            digits = true;
        } else if (isSeparator(ch) && !separator) {
            c += '.';
            separator = true;
        } else {
            break;
        }
        ++pos;
    }
    return digits ? c : QByteArray();
}

// Converts the C form. std::from_chars does not depend on the C library's
// locale: the program runs under the user's, where strtod would stop at the
// point of "85.5" on a Turkish desktop.
std::optional<double> toFinite(const QByteArray& c)
{
    const char* first = c.constData();
    const char* const last = first + c.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of doubles is not a number; a fraction too small
        // to hold is zero.
        const char* const point = std::find(first, last, '.');
        if (std::any_of(first, point, [](char d) { return d >= '1' && d <= '9'; }))
            return std::nullopt;
        return 0.0;
    }
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

void setUserLocale(const QLocale& locale) { localeSlot() = locale; }
QLocale userLocale() { return localeSlot(); }

std::optional<double> parse(const QString& text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const QByteArray c = scanNumber(text, pos);
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    if (c.isEmpty() || pos != text.size())
        return std::nullopt;
    return toFinite(c);
}

bool isNumber(const QString& text) { return parse(text).has_value(); }

double leadingNumber(const QString& text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const QByteArray c = scanNumber(text, pos);
    if (c.isEmpty())
        return 0;
    return toFinite(c).value_or(0);
}

QString format(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    // Never an exponent, which parse() does not read: a large number keeps
    // every integer digit, a small one its leading zeros.
    const int integerDigits = int(std::floor(std::log10(std::fabs(value)))) + 1;
    QString c = QString::number(value, 'f', std::max(0, 15 - integerDigits));
    if (c.contains(u'.')) {
        while (c.endsWith(u'0'))
            c.chop(1);
        if (c.endsWith(u'.'))
            c.chop(1);
    }
    if (c == u"-0")
        return QStringLiteral("0");
    return c.replace(u'.', userLocale().decimalPoint());
}

double roundTo4(double value)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; make sure for the duration.
    const double scaled = value * 10000.0;
    // A number too large to scale has no decimals left to round.
    if (!std::isfinite(scaled))
        return value;
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(scaled) / 10000.0;
    std::fesetround(mode);
    return rounded;
}

} // namespace NumberText
