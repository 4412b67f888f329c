#include "yearendpage.h"

#include "yearendcomputation.h"

#include "operations/sharedmenu.h"
#include "operations/sharedoperations.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "runtime/page.h"
#include "school/sharedfields.h"
#include "school/yearendmark.h"

namespace {

// The pupil header, where the page shows the class and the name.
const QString classLabel = QStringLiteral("Label10");
const QString nameLabel = QStringLiteral("Label12");

const QColor red(255, 0, 0);
const QColor lightGreen(128, 255, 128);
const QColor lightRed(255, 128, 128);

// The controls in the order of their tab indexes: the header labels, each
// field after its caption label, then the buttons. Positions in twips.
struct LabelSpec {
    const char* name;
    TwipsRect at;
};
const LabelSpec headerLabels[] = {
    {"Label10", {600, 0, 1320, 495}}, // the pupil's class
    {"Label11", {4680, 0, 1800, 495}}, // heading
    {"Label12", {10800, 0, 2520, 495}}, // the pupil's name
};

// A field with its caption label; both take the same background.
struct FieldSpec {
    const char* label;
    TwipsRect labelAt;
    const char16_t* caption;
    const char* field;
    TwipsRect fieldAt;
    QColor background;
};
const FieldSpec fields[] = {
    {"Label1", {0, 600, 2880, 495}, u"6. SINIF YIL SONU NOTU:", "Text1", {3330, 600, 960, 495}, lightGreen},
    {"Label2", {4680, 600, 2880, 495}, u"7. SINIF YIL SONU NOTU:", "Text2", {8010, 600, 960, 495}, lightGreen},
    {"Label3", {9450, 600, 2880, 495}, u"8. SINIF YIL SONU NOTU:", "Text3", {12810, 600, 960, 495}, lightGreen},
    {"Label4", {0, 1680, 1680, 495}, u"I. DÖNEM OSP:", "Text4", {3360, 1680, 960, 495}, lightGreen},
    {"Label5", {4680, 1680, 2040, 495}, u"II. DÖNEM OSP:", "Text5", {8040, 1680, 960, 495}, lightGreen},
    {"Label6", {9480, 1680, 1680, 495}, u"YIL SONU OSP:", "Text6", {12840, 1680, 1215, 495}, lightGreen},
    {"Label8", {9480, 2880, 2160, 495}, u"YERLEŞTİRME PUANI:", "Text7", {12840, 2880, 1215, 495}, lightRed},
};

struct ButtonSpec {
    const char* name;
    TwipsRect at;
    QColor background;
    const char16_t* caption;
};
const ButtonSpec buttons[] = {
    {"Command1", {0, 4920, 1215, 495}, QColor(0, 128, 255), u"Ana Sayfa"},
    {"Command2", {1560, 4920, 1215, 495}, QColor(64, 128, 128), u"Geri"},
    {"Command3", {4680, 4920, 2160, 495}, QColor(255, 255, 255), u"Temizle"},
    {"Command4", {7200, 4920, 2280, 495}, QColor(192, 192, 192), u"Hesapla"},
    {"Command5", {9960, 4920, 1800, 495}, QColor(0, 255, 255), u"I. Dönem"},
    {"Command6", {12120, 4920, 1215, 495}, QColor(0, 255, 255), u"II. Dönem"},
};

QString str(const char* latin1) { return QString::fromLatin1(latin1); }

// The year-end page: the year-end marks of grades six to eight and the two
// term OSPs give the year-end OSP and the placement score.
class YearEndPage : public Page {
public:
    explicit YearEndPage(SharedOperations& operations);
    void initialise() override;

private:
    void clear();
    void compute();
    void refreshFromTermAverages();
    bool checkOnLeaving(const YearEnd::InputField& field);

    SharedOperations& m_operations;
};

YearEndPage::YearEndPage(SharedOperations& operations) : Page(yearEndPage), m_operations(operations)
{
    for (const LabelSpec& item : headerLabels)
        addLabel(str(item.name), item.at, QString());
    for (const FieldSpec& item : fields) {
        addLabel(str(item.label), item.labelAt, QString());
        addTextBox(str(item.field), item.fieldAt);
    }
    // The year-end OSP holds a single blank until something first writes it.
    setText(QStringLiteral("Text6"), QStringLiteral(" "));
    for (const ButtonSpec& item : buttons)
        addButton(str(item.name), item.at, QString());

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
        connect(button(str(name)), &QPushButton::clicked, this, [this, target] { m_operations.goTo(this, target); });
    connect(button(QStringLiteral("Command3")), &QPushButton::clicked, this, [this] { clear(); });
    connect(button(QStringLiteral("Command4")), &QPushButton::clicked, this, [this] { compute(); });

    // Yenile here empties every page and leaves every page shown or hidden as it is.
    addSharedMenu(this, m_operations, MenuVariant{}, ResetEnding::ShowNothing);
}

void YearEndPage::initialise()
{
    setBackground(red);
    for (const LabelSpec& item : headerLabels)
        setColours(control(str(item.name)), lightGreen, Qt::black);
    for (const ButtonSpec& item : buttons)
        setColours(control(str(item.name)), item.background, Qt::black);
    for (const FieldSpec& item : fields) {
        setColours(control(str(item.label)), item.background, Qt::black);
        setColours(control(str(item.field)), item.background, Qt::black);
    }

    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(QStringLiteral("YIL SONU"));

    for (const FieldSpec& item : fields)
        setText(str(item.label), QString::fromUtf16(item.caption));
    setText(QStringLiteral("Label11"), QStringLiteral("YIL SONU NOTU"));

    if (Page* home = m_operations.home()) {
        setText(classLabel, home->text(HomeField::className));
        setText(nameLabel, home->text(HomeField::name));
    }

    for (const ButtonSpec& item : buttons)
        setText(str(item.name), QString::fromUtf16(item.caption));

    setText(QStringLiteral("Text7"), QString());

    QStringList tabOrder;
    for (const FieldSpec& item : fields)
        tabOrder << str(item.field);
    for (const ButtonSpec& item : buttons)
        tabOrder << str(item.name);
    setTabOrder(tabOrder);

    textBox(QStringLiteral("Text6"))->setReadOnly(true);
    textBox(QStringLiteral("Text7"))->setReadOnly(true);
}

// Temizle: empties the seven fields; the header and the other pages stay.
void YearEndPage::clear()
{
    for (const FieldSpec& item : fields)
        setText(str(item.field), QString());
}

bool YearEndPage::checkOnLeaving(const YearEnd::InputField& field)
{
    TextBox* box = textBox(field.name);
    if (YearEnd::acceptedOnLeaving(field, box->text()))
        return true;
    dialogs().warning(field.leaveMessage);
    box->setText(QString());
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
// empties the seven fields and hides the page; the placement score, then
// the marks and OSPs typed in, are entered data.
PageFields sharedFields()
{
    PageFields shared = PageFields::withHeader(nameLabel, classLabel);
    for (const FieldSpec& item : fields)
        shared.resetBoxes << str(item.field);
    shared.hiddenByReset = true;
    shared.enteredTexts = {QStringLiteral("Text7")};
    for (const YearEnd::InputField& input : YearEnd::inputFields())
        shared.typedValues << input.name;
    return shared;
}

} // namespace

void addYearEndPage(SharedOperations& operations)
{
    operations.addPage(
        yearEndPage, [&operations] { return new YearEndPage(operations); }, sharedFields());
}
