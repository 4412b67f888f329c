/*
 * Builds each subject page from its row of the subject table and wires it into the shared page
 * operations. The design functions give the header, the tick and mark box pairs of each mark
 * group, the result labels and boxes, and five buttons, all in tab order. Ticking an entry unlocks
 * its mark box, and each mark box checks its 0 to 100 range when the user leaves it. Hesapla
 * passes the ticks and texts to computeSubjectResults and writes back the seven results.
 * addSubjectPages registers one page factory per row; widenStartupForwardButtons runs once, after
 * start-up has made the pages.
 */
#include "subjectpage.h"

#include "operations/menuvariant.h"
#include "operations/pageoperations.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "runtime/pagefont.h"
#include "runtime/placedcontrol.h"
#include "subjectresults.h"

#include <QApplication>

namespace {

using Kind = PlacedControl::Kind;

// The pupil header, where the page shows the class and the name.
const QString classBox = QStringLiteral("Text15");
const QString nameBox = QStringLiteral("Text17");

// The forward button's width on the pages made at start-up, in pixels.
constexpr int startupForwardButtonWidth = 140;

const QColor pageColour(0x00FFFF);
const QColor headerColour(0x80FF80);

// The mark groups' columns and colour.
struct GroupDesign {
    // The group is held by reference, so the group table must outlive these designs; checkLeft and
    // boxLeft are in the same units as the control rectangles below.
    const MarkGroup& group;
    int checkLeft, boxLeft;
    QColor colour;
};
// Each group puts its ticks in one column and its mark boxes in the next, rows 720 apart from
// 1080: a group's second entry, k = 1, stands at top 1800.
const GroupDesign groupDesigns[] = {
    {examGroup, 2160, 3600, QColor(0xFFFF00)},
    {projectGroup, 5040, 6480, QColor(0xFF80FF)},
    {diekGroup, 7920, 9360, QColor(0x8080FF)},
    {taskGroup, 10800, 12240, QColor(0xFF8000)},
};

constexpr int rowHeight = 285;
constexpr int entryWidth = 960;
constexpr int resultWidth = 1215;

// The result boxes beside their labels, in tab order.
struct ResultDesign {
    const char* label;
    const char16_t* caption;
    int labelLeft, labelWidth;
    SubjectField::Result box;
    int boxLeft, top;
    QColor colour;
};
// Listed in tab order, which is not SubjectField order; box picks each result's slot, so Label10
// with termMark stands fifth here whatever its index there.
const ResultDesign results[] = {
    {"Label6", u"Pro. Ort.", 5430, 960, SubjectField::projectAverage, 6510, 5400, QColor(0xFF8080)},
    {"Label7", u"DİEK Ort.", 7920, 1080, SubjectField::diekAverage, 9300, 4680, QColor(0x8080C0)},
    {"Label8", u"Per. Ort.", 11070, 1080, SubjectField::taskAverage, 12240, 4680, QColor(0xFF8040)},
    {"Label9", u"PBYÇ Ort.", 9900, 1080, SubjectField::pbycAverage, 11070, 5400, QColor(0xFF8080)},
    {"Label10", u"Ders Notu:", 2160, 1080, SubjectField::termMark, 3270, 6090, QColor(0xFF0000)},
    {"Label11", u"AOP", 6690, 1200, SubjectField::aopShare, 7860, 6090, QColor(0xFF0000)},
    {"Label13", u"OSP", 10830, 1200, SubjectField::ospShare, 12240, 6090, QColor(0xFF0000)},
};

// The 53 controls in tab order, at the master page's positions. Every box
// but the subject box is locked: a mark entry until it is ticked, the header
// and the results for good.
std::vector<PlacedControl> design(const SubjectRow& row)
{
    std::vector<PlacedControl> d = {
        {Kind::Label, "Label15", {3000, 360, 840, rowHeight}, "SINIFI:", headerColour},
        {Kind::TextBox, classBox, {3960, 360, 480, rowHeight}, {}, headerColour, 4, true},
        {Kind::Label, "Label16", {4710, 360, 600, rowHeight}, "DERS:", headerColour},
        {Kind::TextBox, "Text16", {5430, 360, 2160, rowHeight}, {}, headerColour, 15},
        {Kind::Label, "Label17", {7860, 360, 2730, rowHeight}, QStringLiteral("ÖĞR. ADI:"), headerColour},
        {Kind::TextBox, nameBox, {10620, 360, 2520, rowHeight}, {}, headerColour, 21, true},
    };
    // All ticks of a group are pushed before its boxes, so the tab order runs down the tick column
    // first, then down the box column.
    for (const GroupDesign& g : groupDesigns) {
        for (int k = 0; k < g.group.count; ++k)
            d.push_back({Kind::CheckBox,
                         markTick(g.group.first + k),
                         {g.checkLeft, 1080 + 720 * k, entryWidth, rowHeight},
                         QStringLiteral("%1. %2").arg(k + 1).arg(QString::fromUtf16(g.group.caption)),
                         g.colour});
        for (int k = 0; k < g.group.count; ++k)
            d.push_back({Kind::TextBox,
                         markBox(g.group.first + k),
                         {g.boxLeft, 1080 + 720 * k, entryWidth, rowHeight},
                         {},
                         g.colour,
                         7,
                         true});
    }
    // Each label is pushed just before its box, so the two stay paired.
    for (const ResultDesign& r : results) {
        d.push_back({Kind::Label,
                     r.label,
                     {r.labelLeft, r.top, r.labelWidth, rowHeight},
                     QString::fromUtf16(r.caption),
                     r.colour});
        d.push_back({Kind::TextBox,
                     SubjectField::results[r.box],
                     {r.boxLeft, r.top, resultWidth, rowHeight},
                     {},
                     r.colour,
                     7,
                     true});
    }
    // Appended last in this order, so the tab order goes Command1, 4, 5, 3, 2; only Command2's
    // width comes from the row.
    const PlacedControl buttons[] = {
        {Kind::Button, "Command1", {2190, 8130, 1200, 495}, "Ana Sayfa", QColor(0x0080FF)},
        {Kind::Button, "Command4", {6240, 8130, 1215, 495}, "Temizle", QColor(0xFFFFFF)},
        {Kind::Button, "Command5", {7800, 8130, 1215, 495}, "Hesapla", QColor(0xC0C0C0)},
        {Kind::Button, "Command3", {10590, 8130, 1200, 495}, row.backCaption, QColor(0x408080)},
        {Kind::Button, "Command2", {12270, 8130, row.forwardDesignWidth, 495}, row.forwardCaption, QColor(0xFFFF80)},
    };
    d.insert(d.end(), std::begin(buttons), std::end(buttons));
    return d;
}

// What the operations over every page touch here: the header; the reset
// unticks every entry, then empties every mark and result box; the term
// mark and the ticks are entered data; select all takes the first two marks.
PageFields sharedFields()
{
    PageFields f = PageFields::withHeader(nameBox, classBox);
    for (int n = 1; n <= markEntryCount; ++n)
        f.resetTicks << markTick(n);
    for (int n = 1; n <= markEntryCount; ++n)
        f.resetBoxes << markBox(n);
    for (const QString& box : SubjectField::results)
        f.resetBoxes << box;
    // Of the result boxes only the term mark counts as entered data; the other results are left
    // out.
    f.enteredTexts = {SubjectField::results[SubjectField::termMark]};
    f.enteredTicks = f.resetTicks;
    f.selectAllBoxes = {markBox(1), markBox(2)};
    return f;
}

} // namespace

SubjectPage::SubjectPage(PageOperations& operations, const SubjectRow& row)
    : Page(row.page), m_operations(operations), m_row(row)
{
    setBackground(pageColour);
    addControls();
    setWindowTitle(row.caption);
    setText("Text16", row.caption.left(15));
    // Hesapla stays disabled until exam 1 is ticked; entryClicked is the only place that enables
    // it.
    button("Command5")->setEnabled(false);

    for (int n = 1; n <= markEntryCount; ++n) {
        connect(checkBox(markTick(n)), &CheckBox::valueChanged, this, [this, n] { entryClicked(n); });
        checkOnLeaving(n);
    }
    // A commonExamEntry of 0 means the row has no common exam and no feed is connected; otherwise
    // every change of that box recomputes the score.
    if (row.commonExamEntry)
        connect(textBox(markBox(row.commonExamEntry)), &TextBox::changed, this, &SubjectPage::feedCommonExam);

    // The row decides between goTo the home page and goHome, which the shared operations may order
    // differently.
    connect(button("Command1"), &QPushButton::clicked, this, [this] {
        if (m_row.homeButtonHidesFirst)
            m_operations.goTo(this, homePage);
        else
            m_operations.goHome(this);
    });
    connect(button("Command3"), &QPushButton::clicked, this,
            [this] { m_operations.goTo(this, termMenuPage(m_row.term)); });
    connect(button("Command2"), &QPushButton::clicked, this, [this] { m_operations.goTo(this, m_row.forwardTarget); });
    connect(button("Command4"), &QPushButton::clicked, this, &SubjectPage::clear);
    connect(button("Command5"), &QPushButton::clicked, this, &SubjectPage::calculate);

    operations.addSharedMenu(this, MenuVariant{},
                             row.homeItemHidesFirst ? GoHomeOrder::HideThisPageFirst : GoHomeOrder::ShowHomeFirst);
    // The designed client area, taken when the user restores the window.
    setClientArea(QSize(twipsToPixels(1740), twipsToPixels(3030)));
}

void SubjectPage::addControls()
{
    QStringList tabOrder;
    for (const PlacedControl& c : design(m_row)) {
        QWidget* control = place(*this, c);
        setColours(control, c.background, Qt::black);
        // The page's own font is not the controls': they keep the
        // program's, in which their captions fit.
        QFont font = QApplication::font(control);
        // Marking every property as resolved stops the page font set below from reaching the
        // controls through Qt's font propagation.
        font.setResolveMask(QFont::AllPropertiesResolved);
        control->setFont(font);
        if (c.kind != Kind::Label)
            tabOrder << c.name;
    }
    setTabOrder(tabOrder);
    // What the page's own font reaches, its menu bar, stands larger.
    setFont(pageFont(10));
}

// The master page is skipped when absent; each control is moved to the position of the master's
// control with the same name.
void SubjectPage::initialise()
{
    // Laid out as the master page, so that every subject page stands alike whatever its own design says.
    if (pageName() != layoutMasterPage)
        if (Page* master = m_operations.page(layoutMasterPage))
            for (const PlacedControl& c : design(m_row))
                control(c.name)->move(master->control(c.name)->pos());
    // The header is copied only when a home page exists; otherwise the boxes keep their text.
    if (Page* home = m_operations.home()) {
        setText(classBox, home->text(HomeField::className));
        setText(nameBox, home->text(HomeField::name));
    }
}

// Ticking comes first because each tick runs entryClicked, which unlocks the box and empties it;
// texts written before would be lost.
void SubjectPage::restoreTexts(const StoredTexts& texts)
{
    auto stored = [&texts](const QString& control) { return storedTextFor(texts, control); };
    for (int n = 1; n <= markEntryCount; ++n)
        checkBox(markTick(n))->setValue(1);
    setText(classBox, stored(classBox));
    setText(nameBox, stored(nameBox));
    for (int n = 1; n <= markEntryCount; ++n)
        setText(markBox(n), stored(markBox(n)));
    for (const QString& box : SubjectField::results)
        setText(box, stored(box));
    // Indexed by entry number; slot 0 stays unused.
    bool given[markEntryCount + 1] = {};
    for (int n = 1; n <= markEntryCount; ++n)
        given[n] = !stored(markBox(n)).isEmpty();
    // Example: exam 1 empty, exam 2 holding "70". Unticking 1 also unticks and empties 2, so the
    // inner loop ticks 2 again and writes "70" back.
    for (int n = 1; n <= markEntryCount; ++n) {
        if (given[n])
            continue;
        checkBox(markTick(n))->setValue(0);
        // Unticking an entry may untick others with it (exam 1 takes exam 2
        // along); an entry whose cell held a text gets it back.
        for (int m = 1; m <= markEntryCount; ++m) {
            if (given[m] && checkBox(markTick(m))->value() == 0) {
                checkBox(markTick(m))->setValue(1);
                setText(markBox(m), stored(markBox(m)));
            }
        }
    }
}

// Any tick change empties the box, and an unticked box becomes read-only; unticking exam 1 also
// unticks exam 2.
void SubjectPage::entryClicked(int n)
{
    const bool ticked = checkBox(markTick(n))->value() == 1;
    if (n == 1 && ticked)
        button("Command5")->setEnabled(true);
    TextBox* box = textBox(markBox(n));
    box->setReadOnly(!ticked);
    box->write(QString());
    if (n == 1 && !ticked)
        checkBox(markTick(2))->setValue(0);
}

// The check passes for locked boxes and empty text; any other text must parse to a value from 0 to
// 100. On failure it warns, empties the box and returns false.
void SubjectPage::checkOnLeaving(int n)
{
    TextBox* box = textBox(markBox(n));
    box->setLeaveCheck([box] {
        if (box->isReadOnly() || isAcceptableMark(box->text()))
            return true;
        dialogs().warning(markRangeMessage);
        box->write(QString());
        return false;
    });
}

// The score is the leading number of the mark times the weight, for example 85 with weight 2 gives
// 170; an empty or non-finite score sends nothing.
void SubjectPage::feedCommonExam()
{
    const QString score = commonExamScore(text(markBox(m_row.commonExamEntry)), m_row.commonExamWeight);
    if (!score.isEmpty())
        m_operations.feedCommonExam(m_row.term, scoreField(m_row), score);
}

// Entry n goes to index n - 1, each as its tick state and raw text.
void SubjectPage::calculate()
{
    SubjectMarks marks;
    for (int n = 1; n <= markEntryCount; ++n)
        marks.entries[n - 1] = {checkBox(markTick(n))->value() == 1, text(markBox(n))};
    marks.weeklyHours = m_row.weeklyHours;
    marks.commonExamEntry = m_row.commonExamEntry;
    marks.commonExamWeight = m_row.commonExamWeight;

    const auto outcome = computeSubjectResults(marks);
    // On a missing or unreadable mark the results stay as they were and the focus goes to that
    // entry's box.
    if (const auto* missing = std::get_if<MarkMissing>(&outcome)) {
        dialogs().warning(missing->message);
        textBox(markBox(missing->entry))->setFocus();
        return;
    }
    // The results come back in SubjectField::results order, so index i fills box i.
    const SubjectResults& texts = std::get<SubjectResults>(outcome);
    for (size_t i = 0; i < texts.size(); ++i)
        setText(SubjectField::results[i], texts[i]);
}

// Unticking runs entryClicked for each entry, and a box is then emptied only while its tick still
// reads 0; the result boxes are always emptied.
void SubjectPage::clear()
{
    for (int n = 1; n <= markEntryCount; ++n)
        checkBox(markTick(n))->setValue(0);
    for (int n = 1; n <= markEntryCount; ++n)
        if (checkBox(markTick(n))->value() == 0)
            setText(markBox(n), QString());
    for (const QString& box : SubjectField::results)
        setText(box, QString());
}

// Both the factory and the page keep references to the row, so the rows from subjectRows() must
// outlive every page made from them.
void addSubjectPages(PageOperations& operations)
{
    for (const SubjectRow& row : subjectRows())
        operations.addPage(
            row.page, [&operations, &row] { return new SubjectPage(operations, row); }, sharedFields());
}

// Only the width changes, to the fixed start-up width; the button keeps its height and position.
void widenStartupForwardButtons(PageOperations& operations)
{
    for (const SubjectRow& row : subjectRows())
        if (Page* page = operations.page(row.page)) {
            CommandButton* forward = page->button(QStringLiteral("Command2"));
            forward->resize(startupForwardButtonWidth, forward->height());
        }
}
