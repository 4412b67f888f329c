#include "yearendpage.h"

#include "yearendcomputation.h"

#include "operations/menuvariant.h"
#include "operations/pageoperations.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "runtime/page.h"
#include "runtime/placedcontrol.h"
#include "school/sharedfields.h"
#include "school/yearendmark.h"

namespace {

// The pupil header, where the page shows the class and the name.
const QString classLabel = QStringLiteral("Label10");
const QString nameLabel = QStringLiteral("Label12");

using Kind = PlacedControl::Kind;

// The controls in the order of their tab indexes: the header labels, each
// field after its caption label, then the buttons. A field takes its
// caption's background. The year-end OSP holds a single blank until
// something first writes it.
const std::vector<PlacedControl>& designedControls()
{
    static const std::vector<PlacedControl> controls = [] {
        const QColor lightGreen(0x80FF80);
        const QColor lightRed(0xFF8080);
        const QColor termButton(0x00FFFF);
        return std::vector<PlacedControl>{
            {Kind::Label, classLabel, {600, 0, 1320, 495}, {}, lightGreen},
            {Kind::Label, "Label11", {4680, 0, 1800, 495}, "YIL SONU NOTU", lightGreen},
            {Kind::Label, nameLabel, {10800, 0, 2520, 495}, {}, lightGreen},
            {Kind::Label, "Label1", {0, 600, 2880, 495}, "6. SINIF YIL SONU NOTU:", lightGreen},
            {Kind::TextBox, "Text1", {3330, 600, 960, 495}, {}, lightGreen},
            {Kind::Label, "Label2", {4680, 600, 2880, 495}, "7. SINIF YIL SONU NOTU:", lightGreen},
            {Kind::TextBox, "Text2", {8010, 600, 960, 495}, {}, lightGreen},
            {Kind::Label, "Label3", {9450, 600, 2880, 495}, "8. SINIF YIL SONU NOTU:", lightGreen},
            {Kind::TextBox, "Text3", {12810, 600, 960, 495}, {}, lightGreen},
            {Kind::Label, "Label4", {0, 1680, 1680, 495}, QStringLiteral("I. DÖNEM OSP:"), lightGreen},
            {Kind::TextBox, "Text4", {3360, 1680, 960, 495}, {}, lightGreen},
            {Kind::Label, "Label5", {4680, 1680, 2040, 495}, QStringLiteral("II. DÖNEM OSP:"), lightGreen},
            {Kind::TextBox, "Text5", {8040, 1680, 960, 495}, {}, lightGreen},
            {Kind::Label, "Label6", {9480, 1680, 1680, 495}, "YIL SONU OSP:", lightGreen},
            {Kind::TextBox, "Text6", {12840, 1680, 1215, 495}, " ", lightGreen},
            {Kind::Label, "Label8", {9480, 2880, 2160, 495}, QStringLiteral("YERLEŞTİRME PUANI:"), lightRed},
            {Kind::TextBox, "Text7", {12840, 2880, 1215, 495}, {}, lightRed},
            {Kind::Button, "Command1", {0, 4920, 1215, 495}, "Ana Sayfa", QColor(0x0080FF)},
            {Kind::Button, "Command2", {1560, 4920, 1215, 495}, "Geri", QColor(0x408080)},
            {Kind::Button, "Command3", {4680, 4920, 2160, 495}, "Temizle", QColor(0xFFFFFF)},
            {Kind::Button, "Command4", {7200, 4920, 2280, 495}, "Hesapla", QColor(0xC0C0C0)},
            {Kind::Button, "Command5", {9960, 4920, 1800, 495}, QStringLiteral("I. Dönem"), termButton},
            {Kind::Button, "Command6", {12120, 4920, 1215, 495}, QStringLiteral("II. Dönem"), termButton},
        };
    }();
    return controls;
}

// The seven fields, Text1 to Text7.
QStringList fieldNames()
{
    QStringList names;
    for (const PlacedControl& c : designedControls())
        if (c.kind == Kind::TextBox)
            names << c.name;
    return names;
}

// The year-end page: the year-end marks of grades six to eight and the two
// term OSPs give the year-end OSP and the placement score.
class YearEndPage : public Page {
public:
    explicit YearEndPage(PageOperations& operations);
    void initialise() override;

private:
    void clear();
    void compute();
    void refreshFromTermAverages();
    bool checkOnLeaving(const YearEnd::InputField& field);

    PageOperations& m_operations;
};

YearEndPage::YearEndPage(PageOperations& operations) : Page(yearEndPage), m_operations(operations)
{
    for (const PlacedControl& c : designedControls())
        place(*this, c);

    for (const YearEnd::InputField& field : YearEnd::inputFields())
        textBox(field.name)->setLeaveCheck([this, &field] { return checkOnLeaving(field); });

    // Each of the navigation buttons hides this page before it shows its target.
    const std::pair<const char*, QString> targets[] = {
        {"Command1", homePage},
        {"Command2", termAveragePage(Term::II)},
        {"Command5", termMenuPage(Term::I)},
        {"Command6", termMenuPage(Term::II)},
    };
    for (const auto& [name, target] : targets)
        connect(button(name), &QPushButton::clicked, this, [this, target] { m_operations.goTo(this, target); });
    connect(button(QStringLiteral("Command3")), &QPushButton::clicked, this, [this] { clear(); });
    connect(button(QStringLiteral("Command4")), &QPushButton::clicked, this, [this] { compute(); });

    m_operations.addSharedMenu(this, MenuVariant{});
}

void YearEndPage::initialise()
{
    setBackground(QColor(0xFF0000));
    QStringList tabOrder;
    for (const PlacedControl& c : designedControls()) {
        setColours(control(c.name), c.background, Qt::black);
        if (c.kind != Kind::Label)
            tabOrder << c.name;
    }

    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(QStringLiteral("YIL SONU"));

    if (Page* home = m_operations.home()) {
        setText(classLabel, home->text(HomeField::className));
        setText(nameLabel, home->text(HomeField::name));
    }

    setText(QStringLiteral("Text7"), QString());
    setTabOrder(tabOrder);

    textBox(QStringLiteral("Text6"))->setReadOnly(true);
    textBox(QStringLiteral("Text7"))->setReadOnly(true);
}

// Temizle: empties the seven fields; the header and the other pages stay.
void YearEndPage::clear()
{
    for (const QString& name : fieldNames())
        setText(name, QString());
}

bool YearEndPage::checkOnLeaving(const YearEnd::InputField& field)
{
    TextBox* box = textBox(field.name);
    if (YearEnd::acceptedOnLeaving(field, box->text()))
        return true;
    dialogs().warning(field.leaveMessage);
    box->write(QString());
    return false;
}

// The eighth-grade mark and the term OSPs, taken again from the term average
// pages as their own change events pass them on.
void YearEndPage::refreshFromTermAverages()
{
    Page* termI = m_operations.page(termAveragePage(Term::I));
    Page* termII = m_operations.page(termAveragePage(Term::II));
    const QString& aop = TermAverageField::termAop;
    const QString& osp = TermAverageField::termOsp;
    if (termI && termII)
        if (const std::optional<QString> mark = yearEndMark(termI->text(aop), termII->text(aop)))
            setText(YearEndField::eighthGradeMark, *mark);
    if (termI && !termI->text(osp).isEmpty())
        setText(YearEndField::termOsp(Term::I), termI->text(osp));
    if (termII && !termII->text(osp).isEmpty())
        setText(YearEndField::termOsp(Term::II), termII->text(osp));
}

// Hesapla. A field that stops it keeps what the refresh wrote, and the
// results of the last Hesapla stay.
void YearEndPage::compute()
{
    refreshFromTermAverages();
    const auto& inputs = YearEnd::inputFields();
    std::array<QString, YearEnd::inputCount> texts;
    for (int i = 0; i < YearEnd::inputCount; ++i)
        texts[i] = text(inputs[i].name);
    const YearEnd::Outcome outcome = YearEnd::compute(texts);
    if (outcome.stoppedAt >= 0) {
        const YearEnd::InputField& missing = inputs[outcome.stoppedAt];
        dialogs().warning(missing.missingMessage);
        textBox(missing.name)->setFocus();
        return;
    }
    setText(QStringLiteral("Text6"), outcome.yearEndOsp);
    setText(QStringLiteral("Text7"), outcome.placementScore);
}

// What the operations over every page touch here: the header; the reset
// empties the seven fields and hides the page, and the reset that this
// page's Yenile runs shows no page; the placement score, then the marks and
// OSPs typed in, are entered data; select all takes the sixth- and
// seventh-grade marks.
PageFields sharedFields()
{
    PageFields shared = PageFields::withHeader(nameLabel, classLabel);
    shared.resetBoxes = fieldNames();
    shared.hiddenByReset = true;
    shared.resetEnding = ResetEnding::ShowNothing;
    shared.enteredTexts = {QStringLiteral("Text7")};
    for (const YearEnd::InputField& input : YearEnd::inputFields())
        shared.typedValues << input.name;
    shared.selectAllBoxes = {YearEnd::inputFields()[0].name, YearEnd::inputFields()[1].name};
    return shared;
}

} // namespace

void addYearEndPage(PageOperations& operations)
{
    operations.addPage(
        yearEndPage, [&operations] { return new YearEndPage(operations); }, sharedFields());
}
