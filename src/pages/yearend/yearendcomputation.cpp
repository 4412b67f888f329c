/*
 * Holds the year-end page's five input descriptions, the check a field gets when the user leaves
 * it, and the Hesapla arithmetic, all working on plain texts. compute parses the five texts in
 * inputFields() order and hands their sizes to results. When results reports a sum beyond the
 * range of numbers, compute replays the values one field at a time to find the field that causes
 * it. The Outcome carries either that stopping index or the two formatted result texts.
 */
#include "yearendcomputation.h"

#include "runtime/numbertext.h"

#include <cmath>
#include <optional>

namespace YearEnd {

const std::array<InputField, inputCount>& inputFields()
{
    static const QString gradeMessage = QStringLiteral("0-100 Arasında Bir Sayı Giriniz.");
    // The array is a function-local static, so the references the page keeps to these entries in
    // its leave checks stay valid for the whole run.
    static const std::array<InputField, inputCount> fields = {{
        {QStringLiteral("Text1"), 100, gradeMessage,
         QStringLiteral("6. Sınav alanına 0-100 arasında bir sayı giriniz!")},
        {QStringLiteral("Text2"), 100, gradeMessage,
         QStringLiteral("7. Sınav alanına 0-100 arasında bir sayı giriniz!")},
        {QStringLiteral("Text3"), 100,
         QStringLiteral(
             "Ya I Dönem ve II. Dönem notlarını girerek 8. Sınıf Yıl Sonu puanını elde ediniz ya da 8. Sınıf "
             "yıl sonu genel ortalamasını (0-100 Arasında Bir Sayı olarak) Giriniz."),
         QStringLiteral("8. Sınav alanına 0-100 arasında bir sayı giriniz!")},
        {QStringLiteral("Text4"), 700,
         QStringLiteral("Ya I Dönem ders notlarını giriniz ya da I. Dönem VAKO'dan aldığınız toplam puanı (0-700 "
                        "Arasında Bir Sayı olarak) giriniz."),
         QStringLiteral("I Dönem VAKO alanına 0-700 arasında bir sayı giriniz!")},
        {QStringLiteral("Text5"), 700,
         QStringLiteral("Ya II Dönem ders notlarını giriniz ya da II. Dönem VAKO'dan aldığınız toplam puanı (0-700 "
                        "Arasında Bir Sayı olarak) giriniz."),
         QStringLiteral("II Dönem VAKO alanına 0-700 arasında bir sayı giriniz!")},
    }};
    return fields;
}

bool acceptedOnLeaving(const InputField& field, const QString& text)
{
    if (text.isEmpty())
        return true;
    const std::optional<double> value = NumberText::parse(text);
    // Both bounds are included: with a limit of 700, "700" passes, while "700.5", "-1" or a text
    // that does not parse is refused.
    return value && *value >= 0 && *value <= field.limit;
}

namespace {

using Values = std::array<double, inputCount>;

double halfOfSum(double sum) { return NumberText::roundTo4(sum / 2); }

// The two results from the values of Text1 to Text5; nothing when a sum
// leaves the range of numbers.
std::optional<Outcome> results(const Values& value)
{
    const double sixth = value[0], seventh = value[1], eighth = value[2], ospI = value[3], ospII = value[4];
    Outcome outcome;
    // The two term OSPs are averaged: 400 and 500 give 450.
    const double yearEndOsp = halfOfSum(ospII + ospI);
    outcome.yearEndOsp = NumberText::format(yearEndOsp);
    // The placement score takes the year-end OSP as it is written, rounded.
    const double writtenOsp = std::fabs(NumberText::parse(outcome.yearEndOsp).value_or(yearEndOsp));
    // With marks of 80, 90 and 85 and a written OSP of 450, the sum of 705 halves to 352.5.
    const double placementScore = halfOfSum(((seventh + sixth) + eighth) + writtenOsp);
    // A non-finite OSP also makes the placement sum non-finite; nothing is returned, so compute
    // can search for the field that causes it.
    if (!std::isfinite(yearEndOsp) || !std::isfinite(placementScore))
        return std::nullopt;
    outcome.placementScore = NumberText::format(placementScore);
    return outcome;
}

} // namespace

Outcome compute(const std::array<QString, inputCount>& inputs)
{
    Values value{};
    for (int i = 0; i < inputCount; ++i) {
        const std::optional<double> number = NumberText::parse(inputs[i]);
        // The first text that does not parse stops the computation, and the later fields are not
        // read.
        if (!number)
            return {i, {}, {}};
        // Each value counts by its size: "-80" is taken as 80.
        value[i] = std::fabs(*number);
    }
    if (std::optional<Outcome> outcome = results(value))
        return *outcome;
    // The field whose value takes a sum there: the first one, in the order
    // Hesapla examines them, with which the values so far do.
    Values upToField{};
    int field = 0;
    // The fields not yet added stay 0. If Text1 and Text2 both hold 1e308, Text1 alone still
    // halves to a finite sum, but adding Text2 overflows, so field 1 is returned; when the first
    // four values fit, the loop ends on Text5.
    for (; field < inputCount - 1; ++field) {
        upToField[field] = value[field];
        if (!results(upToField))
            break;
    }
    return {field, {}, {}};
}

} // namespace YearEnd
