#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Numbers live on the pages only as text. Every place that reads a field as a
// number, writes a computed number or rounds one goes through these functions,
// so that a mark reads the same in the range check, the feeds and Hesapla.
namespace NumberText {

// The locale whose decimal separator computed numbers are written with.
// The program uses the system's; tests pin it.
void setUserLocale(const QLocale& locale);
QLocale userLocale();

// The whole text as a number: an optional sign, digits, at most one decimal
// separator (comma or point), blanks around it. No group separators and no
// exponent; a value beyond the range of doubles is not a number.
std::optional<double> parse(const QString& text);
bool isNumber(const QString& text);

// The number that the longest readable beginning of the text gives, 0 when
// the text does not begin with one ("12abc" gives 12).
double leadingNumber(const QString& text);

// Plain number text, which parse() reads back as the number it shows: at
// most 15 significant digits but every integer digit, the user's decimal
// separator, no group separators, no exponent, no trailing zeros, "-0"
// written as "0". A value that is not finite has no number text; it comes
// out as Qt writes it ("inf"), and the callers keep such values out.
QString format(double value);

// Rounding to four decimals: scaled by 10000 in double precision, rounded to
// the nearest whole number with exact halves to the even one, scaled back.
// A number too large to be scaled comes back as it is.
double roundTo4(double value);

} // namespace NumberText
