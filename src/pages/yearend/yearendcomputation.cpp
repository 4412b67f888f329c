#include "yearendcomputation.h"

#include "runtime/numbertext.h"

#include <cmath>

namespace YearEnd {

const std::array<InputField, inputCount>& inputFields()
{
    static const QString gradeMessage = QStringLiteral("0-100 Arasında Bir Sayı Giriniz.");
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
    return value && *value >= 0 && *value <= field.limit;
}

namespace {
QString halfOfSum(double sum) { return NumberText::format(NumberText::roundTo4(sum / 2)); }
} // namespace

Outcome compute(const std::array<QString, inputCount>& inputs)
{
    std::array<double, inputCount> value{};
    for (int i = 0; i < inputCount; ++i) {
        const std::optional<double> number = NumberText::parse(inputs[i]);
        if (!number)
            return {i, {}, {}};
        value[i] = std::fabs(*number);
    }
    const double sixth = value[0], seventh = value[1], eighth = value[2], ospI = value[3], ospII = value[4];

    Outcome outcome;
    outcome.yearEndOsp = halfOfSum(ospII + ospI);
    // The placement score takes the year-end OSP as it is written, rounded.
    const double yearEndOsp =
        std::fabs(NumberText::parse(outcome.yearEndOsp).value_or(NumberText::roundTo4((ospII + ospI) / 2)));
    outcome.placementScore = halfOfSum(((seventh + sixth) + eighth) + yearEndOsp);
    return outcome;
}

} // namespace YearEnd
