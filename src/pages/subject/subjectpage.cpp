#include "subjectpage.h"

#include "pages/average/termaveragepage.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "operations/sharedmenu.h"
#include "shell/shell.h"
#include "subjectresults.h"

#include <QApplication>

namespace {

QString entryCheck(int n) { return QStringLiteral("Check%1").arg(n); }
QString entryBox(int n) { return QStringLiteral("Text%1").arg(n); }

enum class Kind { Label, Box, LockedBox, Check, Button };

struct ControlDesign {
    Kind kind;
    QString name;
    TwipsRect at;
    QColor colour;
    QString caption;
    int typingLimit = 0;
};

const QColor pageColour(0x00, 0xFF, 0xFF);
const QColor headerColour(0x80, 0xFF, 0x80);

// The mark groups: their entries, columns, colour and check box captions.
struct MarkGroup {
    int first, count, checkLeft, boxLeft;
    QColor colour;
    const char16_t* word;
};
const MarkGroup markGroups[] = {
    {1, 4, 2160, 3600, QColor(0xFF, 0xFF, 0x00), u"Sınav"},
    {5, 2, 5040, 6480, QColor(0xFF, 0x80, 0xFF), u"Proje"},
    {7, 3, 7920, 9360, QColor(0x80, 0x80, 0xFF), u"DİEK"},
    {10, 5, 10800, 12240, QColor(0xFF, 0x80, 0x00), u"Per."},
};

constexpr int rowHeight = 285;
constexpr int entryWidth = 960;
constexpr int resultWidth = 1215;

// The result boxes beside their labels, in tab order.
struct ResultDesign {
    const char* label;
    const char16_t* caption;
    int labelLeft, labelWidth;
    const char* box;
    int boxLeft, top;
    QColor colour;
};
const ResultDesign results[] = {
    {"Label6", u"Pro. Ort.", 5430, 960, "Text21", 6510, 5400, QColor(0xFF, 0x80, 0x80)},
    {"Label7", u"DİEK Ort.", 7920, 1080, "text22", 9300, 4680, QColor(0x80, 0x80, 0xC0)},
    {"Label8", u"Per. Ort.", 11070, 1080, "Text23", 12240, 4680, QColor(0xFF, 0x80, 0x40)},
    {"Label9", u"PBYÇ Ort.", 9900, 1080, "Text24", 11070, 5400, QColor(0xFF, 0x80, 0x80)},
    {"Label10", u"Ders Notu:", 2160, 1080, "Text25", 3270, 6090, QColor(0xFF, 0x00, 0x00)},
    {"Label11", u"AOP", 6690, 1200, "Text32", 7860, 6090, QColor(0xFF, 0x00, 0x00)},
    {"Label13", u"OSP", 10830, 1200, "Text34", 12240, 6090, QColor(0xFF, 0x00, 0x00)},
};

// The 53 controls in tab order, at the master page's positions.
std::vector<ControlDesign> design(const SubjectRow& row)
{
    std::vector<ControlDesign> d = {
        {Kind::Label, "Label15", {3000, 360, 840, rowHeight}, headerColour, "SINIFI:"},
        {Kind::LockedBox, "Text15", {3960, 360, 480, rowHeight}, headerColour, {}, 4},
        {Kind::Label, "Label16", {4710, 360, 600, rowHeight}, headerColour, "DERS:"},
        {Kind::Box, "Text16", {5430, 360, 2160, rowHeight}, headerColour, {}, 15},
        {Kind::Label, "Label17", {7860, 360, 2730, rowHeight}, headerColour, QStringLiteral("ÖĞR. ADI:")},
        {Kind::LockedBox, "Text17", {10620, 360, 2520, rowHeight}, headerColour, {}, 21},
    };
    for (const MarkGroup& g : markGroups) {
        for (int k = 0; k < g.count; ++k)
            d.push_back({Kind::Check,
                         entryCheck(g.first + k),
                         {g.checkLeft, 1080 + 720 * k, entryWidth, rowHeight},
                         g.colour,
                         QStringLiteral("%1. %2").arg(k + 1).arg(QString::fromUtf16(g.word))});
        for (int k = 0; k < g.count; ++k)
            d.push_back({Kind::LockedBox,
                         entryBox(g.first + k),
                         {g.boxLeft, 1080 + 720 * k, entryWidth, rowHeight},
                         g.colour,
                         {},
                         7});
    }
    for (const ResultDesign& r : results) {
        d.push_back({Kind::Label,
                     r.label,
                     {r.labelLeft, r.top, r.labelWidth, rowHeight},
                     r.colour,
                     QString::fromUtf16(r.caption)});
        d.push_back({Kind::LockedBox, r.box, {r.boxLeft, r.top, resultWidth, rowHeight}, r.colour, {}, 7});
    }
    const ControlDesign buttons[] = {
        {Kind::Button, "Command1", {2190, 8130, 1200, 495}, QColor(0x00, 0x80, 0xFF), "Ana Sayfa"},
        {Kind::Button, "Command4", {6240, 8130, 1215, 495}, Qt::white, "Temizle"},
        {Kind::Button, "Command5", {7800, 8130, 1215, 495}, QColor(0xC0, 0xC0, 0xC0), "Hesapla"},
        {Kind::Button, "Command3", {10590, 8130, 1200, 495}, QColor(0x40, 0x80, 0x80), row.backCaption},
        {Kind::Button,
         "Command2",
         {12270, 8130, row.forwardDesignWidth, 495},
         QColor(0xFF, 0xFF, 0x80),
         row.forwardCaption},
    };
    d.insert(d.end(), std::begin(buttons), std::end(buttons));
    return d;
}

} // namespace

SubjectPage::SubjectPage(Shell& shell, const SubjectRow& row) : Page(row.page), m_shell(shell), m_row(row)
{
    setBackground(pageColour);
    addControls();
    // The designed client area, taken when the user restores the window.
    resize(twipsToPixels(1740), twipsToPixels(3030));
    setWindowTitle(row.caption);
    setText("Text16", row.caption.left(15));
    button("Command5")->setEnabled(false);

    for (int n = 1; n <= markEntryCount; ++n) {
        connect(checkBox(entryCheck(n)), &CheckBox::valueChanged, this, [this, n] { entryClicked(n); });
        checkOnLeaving(n);
    }
    if (row.commonExamEntry)
        connect(textBox(entryBox(row.commonExamEntry)), &TextBox::changed, this, &SubjectPage::feedCommonExam);

    connect(button("Command1"), &QPushButton::clicked, this, [this] {
        if (m_row.homeButtonHidesFirst)
            m_shell.goTo(this, QStringLiteral("Form1"));
        else
            m_shell.goHome(this);
    });
    connect(button("Command3"), &QPushButton::clicked, this, [this] { m_shell.goTo(this, termMenuPage(m_row.term)); });
    connect(button("Command2"), &QPushButton::clicked, this, [this] { m_shell.goTo(this, m_row.forwardTarget); });
    connect(button("Command4"), &QPushButton::clicked, this, &SubjectPage::clear);
    connect(button("Command5"), &QPushButton::clicked, this, &SubjectPage::calculate);

    buildMenus(sharedMenuTable(MenuVariant{}));
    attachSharedMenu(this, shell, ResetEnding::ShowThisPage,
                     row.homeItemHidesFirst ? GoHomeOrder::HideThisPageFirst : GoHomeOrder::ShowHomeFirst);
}

void SubjectPage::addControls()
{
    QStringList tabOrder;
    for (const ControlDesign& c : design(m_row)) {
        QWidget* control = nullptr;
        switch (c.kind) {
        case Kind::Label:
            control = addLabel(c.name, c.at, c.caption);
            break;
        case Kind::Box:
        case Kind::LockedBox: {
            TextBox* box = addTextBox(c.name, c.at, c.typingLimit);
            box->setReadOnly(c.kind == Kind::LockedBox);
            control = box;
            break;
        }
        case Kind::Check:
            control = addCheckBox(c.name, c.at, c.caption);
            break;
        case Kind::Button:
            control = addButton(c.name, c.at, c.caption);
            break;
        }
        setColours(control, c.colour, Qt::black);
        // The page's own font is not the controls': they keep the
        // platform's dialog font.
        QFont font = QApplication::font(control);
        font.setResolveMask(QFont::AllPropertiesResolved);
        control->setFont(font);
        if (c.kind != Kind::Label)
            tabOrder << c.name;
    }
    setTabOrder(tabOrder);
    setFont(QFont(QStringLiteral("Arial"), 10));
}

void SubjectPage::initialise()
{
    if (pageName() != layoutMasterPage)
        if (Page* master = m_shell.page(layoutMasterPage))
            for (const ControlDesign& c : design(m_row))
                control(c.name)->move(master->control(c.name)->pos());
    if (Page* home = m_shell.home()) {
        setText("Text15", home->text("Text2"));
        setText("Text17", home->text("Text1"));
    }
}

void SubjectPage::entryClicked(int n)
{
    const bool ticked = checkBox(entryCheck(n))->value() == 1;
    if (n == 1 && ticked)
        button("Command5")->setEnabled(true);
    TextBox* box = textBox(entryBox(n));
    box->setReadOnly(!ticked);
    box->setText(QString());
    if (n == 1 && !ticked)
        checkBox(entryCheck(2))->setValue(0);
}

void SubjectPage::checkOnLeaving(int n)
{
    TextBox* box = textBox(entryBox(n));
    box->setLeaveCheck([box] {
        if (box->isReadOnly() || isAcceptableMark(box->text()))
            return true;
        dialogs().warning(markRangeMessage);
        box->setText(QString());
        return false;
    });
}

void SubjectPage::feedCommonExam()
{
    const QString score = commonExamScore(text(entryBox(m_row.commonExamEntry)), m_row.commonExamWeight);
    if (!score.isEmpty())
        feedCommonExamScore(m_shell, termAveragePage(m_row.term), m_row.scoreField, score);
}

void SubjectPage::calculate()
{
    SubjectMarks marks;
    for (int n = 1; n <= markEntryCount; ++n)
        marks.entries[n - 1] = {checkBox(entryCheck(n))->value() == 1, text(entryBox(n))};
    marks.weeklyHours = m_row.weeklyHours;
    marks.commonExamEntry = m_row.commonExamEntry;
    marks.commonExamWeight = m_row.commonExamWeight;

    const auto outcome = computeSubjectResults(marks);
    if (const auto* missing = std::get_if<MarkMissing>(&outcome)) {
        dialogs().warning(missing->message);
        textBox(entryBox(missing->entry))->setFocus();
        return;
    }
    const SubjectResults& texts = std::get<SubjectResults>(outcome);
    for (size_t i = 0; i < texts.size(); ++i)
        setText(resultBoxNames[i], texts[i]);
}

void SubjectPage::clear()
{
    for (int n = 1; n <= markEntryCount; ++n)
        checkBox(entryCheck(n))->setValue(0);
    for (int n = 1; n <= markEntryCount; ++n)
        if (checkBox(entryCheck(n))->value() == 0)
            setText(entryBox(n), QString());
    for (const QString& box : resultBoxNames)
        setText(box, QString());
}

void registerSubjectPages(Shell& shell)
{
    for (const SubjectRow& row : subjectRows()) {
        shell.registry().add(row.page, [&shell, &row] { return new SubjectPage(shell, row); });
        shell.addHeaderFields(row.page, QStringLiteral("Text17"), QStringLiteral("Text15"));
    }
}
