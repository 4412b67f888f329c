#pragma once

#include <QString>
#include <array>

// The arithmetic and the checks of the year-end page, on the texts of its
// fields, apart from the page itself.
namespace YearEnd {

// One of the five input fields Text1 to Text5: its range and its messages.
struct InputField {
    QString name;
    double limit; // the highest value accepted on leaving; the lowest is 0
    QString leaveMessage; // shown when the text is refused on leaving
    QString missingMessage; // shown when Hesapla finds it empty or no number
};

constexpr int inputCount = 5;
// Text1 to Text5 in the order Hesapla examines them.
const std::array<InputField, inputCount>& inputFields();

// The check on leaving a field: the empty text, or a number from 0 to the
// field's limit, both bounds included.
bool acceptedOnLeaving(const InputField& field, const QString& text);

struct Outcome {
    // The index in inputFields() of the first field that is empty or not a
    // number, which stops the computation; -1 when it went through. When
    // every field holds a number but a sum would leave the range of numbers,
    // the field whose value takes it there.
    int stoppedAt = -1;
    QString yearEndOsp; // Text6
    QString placementScore; // Text7
};

// Hesapla on the texts of Text1 to Text5: the year-end OSP from the two term
// OSPs, and the placement score from the three year-end marks and the
// year-end OSP as written. Every value counts by its size; no range is held.
Outcome compute(const std::array<QString, inputCount>& inputs);

} // namespace YearEnd
