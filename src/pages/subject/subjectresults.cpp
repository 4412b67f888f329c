#include "subjectresults.h"

#include "runtime/numbertext.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using NumberText::format;
using NumberText::roundTo4;

// A written result as the next step reads it back, every value absolute.
double readBack(const QString& text) { return std::fabs(NumberText::parse(text).value_or(0)); }

// The marks as read, every value absolute: entry N at index N; 0 when not read.
using Values = std::array<double, markEntryCount + 1>;

class Calculation {
public:
    explicit Calculation(const SubjectMarks& marks) : m_marks(marks) {}

    // Reads every mark that counts; the first one missing or unreadable stops.
    std::optional<MarkMissing> readMarks()
    {
        for (int n = 1; n <= markEntryCount; ++n) {
            const MarkEntry& entry = m_marks.entries[n - 1];
            if (entry.ticked && entry.text.isEmpty())
                return MarkMissing{n, missingMarkMessage(n)};
            const bool read = n <= 2 ? !entry.text.isEmpty() : entry.ticked;
            if (!read)
                continue;
            const std::optional<double> value = NumberText::parse(entry.text);
            if (!value)
                return MarkMissing{n, missingMarkMessage(n)};
            m_value[n] = std::fabs(*value);
        }
        return std::nullopt;
    }

    // The seven results with the marks of the entries after `last` counted
    // as 0; nothing when one of them leaves the range of numbers.
    std::optional<SubjectResults> results(int last = markEntryCount) const
    {
        Values value = m_value;
        std::fill(value.begin() + last + 1, value.end(), 0.0);
        bool beyondRange = false;
        auto write = [&beyondRange](double result) {
            beyondRange = beyondRange || !std::isfinite(result);
            return format(result);
        };
        const QString project = write(groupAverage(projectGroup, value));
        const QString diek = write(groupAverage(diekGroup, value));
        const QString performance = write(groupAverage(taskGroup, value));
        const QString pbyc = write(roundTo4((readBack(diek) + readBack(performance)) / 2));
        const QString term = write(termMark(readBack(project), readBack(pbyc), value));
        // The AOP share keeps the term mark's sign.
        const QString aop = write(roundTo4(NumberText::parse(term).value_or(0) * m_marks.weeklyHours / 28));
        const QString osp = m_marks.commonExamEntry ? write(value[m_marks.commonExamEntry] * m_marks.commonExamWeight)
                                                    : QStringLiteral("0");
        if (beyondRange)
            return std::nullopt;
        return SubjectResults{project, diek, performance, pbyc, term, aop, osp};
    }

    // The entry whose mark takes the results beyond the range of numbers:
    // the first one, in entry order, with which the marks so far do.
    int entryBeyondRange() const
    {
        int last = 1;
        while (last < markEntryCount && results(last))
            ++last;
        return last;
    }

private:
    bool ticked(int n) const { return m_marks.entries[n - 1].ticked; }

    // Divided by the place of the group's last ticked entry, the unticked
    // ones before it counting 0; a first entry alone is taken as it stands.
    double groupAverage(const MarkGroup& g, const Values& value) const
    {
        int last = 0;
        for (int k = 1; k <= g.count; ++k)
            if (ticked(g.first + k - 1))
                last = k;
        if (last <= 1)
            return value[g.first];
        double sum = 0;
        for (int k = 0; k < last; ++k)
            sum += value[g.first + k];
        return roundTo4(sum / last);
    }

    // Exams 1 and 2 always count, exams 3 and 4 as far as the last ticked
    // one; the project average counts unless it is 0; PBYÇ always counts.
    double termMark(double project, double pbyc, const Values& value) const
    {
        double sum = value[1] + value[2];
        int divisor = 2;
        const int lastExam = ticked(4) ? 4 : ticked(3) ? 3 : 2;
        for (int n = 3; n <= lastExam; ++n) {
            sum += value[n];
            ++divisor;
        }
        if (project != 0) {
            sum += project;
            ++divisor;
        }
        sum += pbyc;
        ++divisor;
        return roundTo4(sum / divisor);
    }

    const SubjectMarks& m_marks;
    Values m_value{};
};

} // namespace

std::variant<MarkMissing, SubjectResults> computeSubjectResults(const SubjectMarks& marks)
{
    Calculation calculation(marks);
    if (std::optional<MarkMissing> missing = calculation.readMarks())
        return *missing;
    if (std::optional<SubjectResults> results = calculation.results())
        return *results;
    const int entry = calculation.entryBeyondRange();
    return MarkMissing{entry, missingMarkMessage(entry)};
}

QString missingMarkMessage(int entry)
{
    const MarkGroup& group = markGroupOf(entry);
    return QStringLiteral("%1. %2 alanına 0-100 arasında bir sayı giriniz!")
        .arg(entry - group.first + 1)
        .arg(QString::fromUtf16(group.word));
}

bool isAcceptableMark(const QString& text)
{
    if (text.isEmpty())
        return true;
    const std::optional<double> value = NumberText::parse(text);
    return value && *value >= 0 && *value <= 100;
}

QString commonExamScore(const QString& markText, int weight)
{
    if (markText.isEmpty())
        return {};
    // A product beyond the range of numbers is no score: nothing is written.
    const double score = NumberText::leadingNumber(markText) * weight;
    if (!std::isfinite(score))
        return {};
    return format(score);
}
