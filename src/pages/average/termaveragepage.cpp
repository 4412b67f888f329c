/*
 * Builds the two term average pages from one class, with a TermDesign giving their differences.
 * Each score box tracks whether its text was fed from a subject page or typed, and checks it when
 * the focus leaves. Hesapla collects the scores, their fed state and the subject pages' AOP
 * shares, hands them to TermAverage::compute, and applies the Outcome in a fixed order. Changes of
 * the term AOP recompute the year-end mark from both terms' AOPs, and changes of the term OSP are
 * copied to the year-end page. Reads of other pages go through m_operations.page, which may create
 * a closed page.
 */
#include "termaveragepage.h"

#include "operations/commonexamfeed.h"
#include "operations/menuvariant.h"
#include "operations/pageoperations.h"
#include "runtime/controlnames.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "runtime/page.h"
#include "runtime/placedcontrol.h"
#include "school/sharedfields.h"
#include "school/subjecttable.h"
#include "school/yearendmark.h"
#include "termaverage.h"

namespace {

const QString& termAopField = TermAverageField::termAop;
const QString& termOspField = TermAverageField::termOsp;

// The pupil header, where the page shows the class and the name.
const QString classBox = QStringLiteral("Text9");
const QString nameBox = QStringLiteral("Text11");

// What the two term average pages differ in. Each goes back to its term's
// last subject page.
struct TermDesign {
    Term term;
    QString caption; // the window caption, also the subject box's text
    QString aopCaption;
    QString ospCaption;
    QString forwardCaption;
    // The page the forward button opens: the term II menu page for term I, the year-end page for
    // term II.
    QString forwardTarget;
    QString termWord; // the term as the score fields' messages name it
    bool aopLock; // the term AOP locks when a subject's AOP share exists at creation
    bool designedPlace; // restored to its designed place, not where new windows go
};

const TermDesign termI{Term::I,
                       QStringLiteral("I. DÖNEM ORTALAMA"),
                       QStringLiteral("I. DÖNEM SONU AOP"),
                       QStringLiteral("I. DÖNEM SONU OSP"),
                       QStringLiteral("İleri(II. DÖNEM)"),
                       termMenuPage(Term::II),
                       QStringLiteral("I. Dönem"),
                       false,
                       false};

const TermDesign termII{Term::II,
                        QStringLiteral("II. DÖNEM ORTALAMA"),
                        QStringLiteral("II. DÖNEM SONU AOP"),
                        QStringLiteral("II. DÖNEM SONU VAKO"),
                        QStringLiteral("İleri(Yıl Sonu)"),
                        yearEndPage,
                        QStringLiteral("II. Dönem"),
                        true,
                        true};

Term otherTerm(Term term) { return term == Term::I ? Term::II : Term::I; }

// The score fields' labels, one for each common-exam subject.
constexpr const char16_t* scoreCaptions[TermAverage::scoreFieldCount] = {
    u"TÜRKÇE", u"MATEMATİK", u"FEN VE TEK.", u"T.C. İNK. VE ATA.", u"İNGİLİZCE", u"DİN KÜL. VE AHL. BİL.",
};

using Kind = PlacedControl::Kind;

// The design in tab order: each box after its caption, then the buttons.
std::vector<PlacedControl> designedControls(const TermDesign& term)
{
    const QColor header(0x80FF80);
    const QColor score(0xFF8080);
    const QColor result(0xFF0000);
    // Rectangles are in twips, and the last value of each entry is the control's background
    // colour.
    std::vector<PlacedControl> d = {
        {Kind::Label, "Label9", {0, 0, 960, 495}, "SINIFI:", header},
        {Kind::TextBox, classBox, {1200, 0, 1215, 495}, {}, header},
        {Kind::Label, "Label10", {3960, 0, 600, 495}, "DERS:", header},
        {Kind::TextBox, "Text10", {4800, 0, 2160, 495}, {}, header},
        {Kind::Label, "Label11", {7200, 0, 1215, 495}, QStringLiteral("ÖĞR. ADI:"), header},
        {Kind::TextBox, nameBox, {8640, 0, 2520, 495}, {}, header},
    };
    // For each score field, the rectangle of its label and then of its box; three fields per row,
    // in two rows.
    const std::pair<TwipsRect, TwipsRect> scoreFields[TermAverage::scoreFieldCount] = {
        {{0, 600, 840, 495}, {2400, 600, 960, 495}},       {{3600, 600, 1200, 495}, {5160, 600, 960, 495}},
        {{7080, 600, 1440, 495}, {10080, 600, 960, 495}},  {{0, 1680, 2160, 495}, {2400, 1680, 960, 495}},
        {{3600, 1680, 1200, 495}, {5160, 1680, 960, 495}}, {{7080, 1680, 2640, 495}, {10080, 1680, 960, 495}},
    };
    for (int k = 1; k <= TermAverage::scoreFieldCount; ++k) {
        const auto& [labelAt, boxAt] = scoreFields[k - 1];
        d.push_back({Kind::Label, labelName(k), labelAt, QString::fromUtf16(scoreCaptions[k - 1]), score});
        d.push_back({Kind::TextBox, textBoxName(k), boxAt, {}, score});
    }
    const std::vector<PlacedControl> rest = {
        {Kind::Label, "Label7", {0, 2760, 1680, 495}, term.aopCaption, result},
        {Kind::TextBox, termAopField, {2400, 2760, 960, 495}, {}, result},
        {Kind::Label, "Label8", {5760, 2760, 1920, 495}, term.ospCaption, result},
        {Kind::TextBox, termOspField, {8040, 2760, 960, 495}, {}, result},
        {Kind::Button, "Command1", {0, 3600, 1215, 495}, "Ana Sayfa", QColor(0x0080FF)},
        {Kind::Button, "Command4", {2400, 3600, 1215, 495}, "Temizle", QColor(0xFFFFFF)},
        {Kind::Button, "Command5", {3840, 3600, 1215, 495}, "Hesapla", QColor(0xC0C0C0)},
        {Kind::Button, "Command2", {8040, 3600, 1215, 495}, "Geri", QColor(0x408080)},
        {Kind::Button, "Command3", {10080, 3600, 2040, 495}, term.forwardCaption, QColor(0xFFFF80)},
    };
    // Appending the results and buttons after the score fields keeps the vector in tab order,
    // which initialise relies on.
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
}

const char16_t mixedOriginsMessage[] = u"Ya ilgili derslere giderek OSP puanlarını oluşturunuz ya da  ders alanlarına "
                                       u"0-100 Arasında katsayısız VAKO puanlarını Giriniz.";
const char16_t aopIncompleteMessage[] =
    u"Derslerinizden biri veya birkaçının AOP'si eksik. Ya ilgili derslere giderek AOP'leri oluşturunuz ya da AOP "
    u"alanını temizleyerek buraya 0-100 arasında bir sayı giriniz.";
const char16_t termAopMessage[] = u"AOP alanına 0-100 Arasında bir sayı Giriniz.";

class TermAveragePage : public CommonExamFeedPage {
public:
    TermAveragePage(PageOperations& operations, const TermDesign& design);
    void initialise() override;

    void feedScore(int scoreField, const QString& score) override;

private:
    QString scoreMessage(int scoreField) const;
    QString fieldOf(const QString& page, const QString& name);
    bool scoreIsFed(int scoreField);

    bool checkScoreOnLeaving(int scoreField);
    bool checkTermAopOnLeaving();
    void updateYearEndMark();
    void copyTermOsp();
    void computeTermAverage();
    void clearPage();
    void applyAopLock();

    PageOperations& m_operations;
    const TermDesign& m_design;
    std::array<bool, TermAverage::scoreFieldCount> m_fed{};
    bool m_feeding = false;
};

TermAveragePage::TermAveragePage(PageOperations& operations, const TermDesign& design)
    : CommonExamFeedPage(termAveragePage(design.term)), m_operations(operations), m_design(design)
{
    for (const PlacedControl& c : designedControls(m_design))
        place(*this, c);

    for (int k = 1; k <= TermAverage::scoreFieldCount; ++k) {
        TextBox* box = textBox(textBoxName(k));
        // The leave check of each score box passes fed scores, which can exceed 100, and typed
        // ones from 0 to 100.
        box->setLeaveCheck([this, k] { return checkScoreOnLeaving(k); });
        // Any change not written by feedScore marks the score as typed, so a user's edit of a fed
        // score makes it count as unweighted.
        connect(box, &TextBox::changed, this, [this, k] {
            if (!m_feeding)
                m_fed[k - 1] = false;
        });
    }
    TextBox* termAop = textBox(termAopField);
    termAop->setLeaveCheck([this] { return checkTermAopOnLeaving(); });
    // Every change of the term AOP, including one written by Hesapla or by a reset, recomputes the
    // year-end mark.
    connect(termAop, &TextBox::changed, this, [this] { updateYearEndMark(); });
    // Writes of the term OSP by Hesapla reach the year-end page through this handler.
    connect(textBox(termOspField), &TextBox::changed, this, [this] { copyTermOsp(); });

    auto onClick = [this](const char* name, auto handler) {
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
    };
    onClick("Command1", [this] { m_operations.goTo(this, homePage); });
    // Geri goes to the term's last subject page.
    onClick("Command2", [this] { m_operations.goTo(this, subjectPages(m_design.term).last()); });
    onClick("Command3", [this] { m_operations.goTo(this, m_design.forwardTarget); });
    onClick("Command4", [this] { clearPage(); });
    onClick("Command5", [this] { computeTermAverage(); });

    m_operations.addSharedMenu(this, MenuVariant{});
    // The designed client area, taken when the user restores the window.
    const QSize designedSize(twipsToPixels(1740), twipsToPixels(3030));
    if (m_design.designedPlace)
        setClientArea(designedSize, QPoint(twipsToPixels(120), twipsToPixels(1155)));
    else
        setClientArea(designedSize);
}

void TermAveragePage::initialise()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    setBackground(QColor(0x80FF00));
    QStringList tabOrder;
    // Colours come again from the design list; labels are left out of the tab order.
    for (const PlacedControl& c : designedControls(m_design)) {
        setColours(control(c.name), c.background, Qt::black);
        if (c.kind != Kind::Label)
            tabOrder << c.name;
    }
    setWindowTitle(m_design.caption);

    // Without a home page the class and name boxes stay as they are.
    if (Page* home = m_operations.home()) {
        setText(classBox, home->text(HomeField::className));
        setText(nameBox, home->text(HomeField::name));
    }
    // The subject box shows the caption, so it must follow setWindowTitle.
    setText(QStringLiteral("Text10"), windowTitle());

    setTabOrder(tabOrder);
    textBox(classBox)->setReadOnly(true);
    textBox(nameBox)->setReadOnly(true);

    // Emptying the term AOP reads the other term's page, which is created
    // here at start-up.
    for (int n = 1; n <= 8; ++n)
        setText(textBoxName(n), QString());

    // Only the term II design sets aopLock.
    if (m_design.aopLock)
        applyAopLock();
}

void TermAveragePage::applyAopLock()
{
    bool shareGiven = false;
    // Every subject page of the term is read, with no early exit, so each closed one is created
    // for the read.
    for (const QString& page : subjectPages(m_design.term))
        shareGiven = !fieldOf(page, SubjectField::results[SubjectField::aopShare]).isEmpty() || shareGiven;
    // The lock is only ever set here, never lifted.
    if (shareGiven)
        textBox(termAopField)->setReadOnly(true);
}

QString TermAveragePage::scoreMessage(int scoreField) const
{
    const SubjectRow& subject = scoreFieldSubject(m_design.term, scoreField);
    // %1 is the term word, %2 the subject's short name, %3 the number of its common-exam entry.
    return QStringLiteral("Ya %1 %2 dersine giderek  %3. Sınav(VAKO) puanını giriniz ya da %1 VAKO %2 "
                          "puanını(0-100 Arasında kat sayısız olarak) Giriniz.")
        .arg(m_design.termWord, subject.shortName, QString::number(subject.commonExamEntry));
}

// A field of another page; a page that was closed is created again for the
// read.
QString TermAveragePage::fieldOf(const QString& page, const QString& name)
{
    Page* source = m_operations.page(page);
    // A page the program does not have reads as an empty text.
    return source ? source->text(name) : QString();
}

// A score counts as weighted already when it equals its subject page's OSP
// share, or when the common-exam feed wrote it and it has not changed since
// (the share appears only with the subject page's Hesapla).
bool TermAveragePage::scoreIsFed(int scoreField)
{
    const QString share =
        fieldOf(scoreFieldSubject(m_design.term, scoreField).page, SubjectField::results[SubjectField::ospShare]);
    // If both the score box and the subject's OSP share are empty, the score counts as fed and
    // passes the leave check; Hesapla still rejects it through failingScoreField.
    return text(textBoxName(scoreField)) == share || m_fed[scoreField - 1];
}

void TermAveragePage::feedScore(int scoreField, const QString& score)
{
    // m_feeding keeps the changed handler from clearing the fed mark while the fed score is
    // written.
    m_feeding = true;
    setText(textBoxName(scoreField), score);
    m_feeding = false;
    m_fed[scoreField - 1] = true;
}

bool TermAveragePage::checkScoreOnLeaving(int scoreField)
{
    // A fed score skips the 0 to 100 test, since a weighted score can reach 100 times its weight.
    if (scoreIsFed(scoreField) || TermAverage::isPlainScore(text(textBoxName(scoreField))))
        return true;
    dialogs().warning(scoreMessage(scoreField));
    // The bad text is emptied and false goes back to the leave check.
    setText(textBoxName(scoreField), QString());
    return false;
}

bool TermAveragePage::checkTermAopOnLeaving()
{
    if (TermAverage::isTermAop(text(termAopField)))
        return true;
    dialogs().warning(QString::fromUtf16(termAopMessage));
    setText(termAopField, QString());
    return false;
}

void TermAveragePage::updateYearEndMark()
{
    const QString own = text(termAopField);
    const QString other = fieldOf(termAveragePage(otherTerm(m_design.term)), termAopField);
    // yearEndMark takes term I's AOP first, so on the term II page the two arguments swap places.
    const std::optional<QString> mark = m_design.term == Term::I ? yearEndMark(own, other) : yearEndMark(other, own);
    // When yearEndMark gives nothing, the year-end page keeps its current mark.
    if (!mark)
        return;
    if (Page* yearEnd = m_operations.page(yearEndPage))
        yearEnd->setText(YearEndField::eighthGradeMark, *mark);
}

void TermAveragePage::copyTermOsp()
{
    const QString osp = text(termOspField);
    // An emptied term OSP is not copied, so clearing this page leaves the year-end page's copy in
    // place.
    if (osp.isEmpty())
        return;
    if (Page* yearEnd = m_operations.page(yearEndPage))
        yearEnd->setText(YearEndField::termOsp(m_design.term), osp);
}

void TermAveragePage::computeTermAverage()
{
    TermAverage::Inputs inputs;
    for (int k = 1; k <= TermAverage::scoreFieldCount; ++k)
        inputs.scores[k - 1] = text(textBoxName(k));
    // A failing score stops Hesapla before any other page is read. The field is emptied and
    // focused, as the Outcome comment describes.
    if (const int failed = TermAverage::failingScoreField(inputs.scores)) {
        dialogs().warning(scoreMessage(failed));
        setText(textBoxName(failed), QString());
        textBox(textBoxName(failed))->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Fed state is worked out only once every score is in range, and reading each subject's OSP
    // share may create its page.
    for (int k = 1; k <= TermAverage::scoreFieldCount; ++k)
        inputs.fed[k - 1] = scoreIsFed(k);
    for (const QString& page : subjectPages(m_design.term))
        inputs.aopShares << fieldOf(page, SubjectField::results[SubjectField::aopShare]);
    inputs.termAop = text(termAopField);

    const TermAverage::Outcome outcome = TermAverage::compute(inputs);
    // The term OSP is written before the mixed-origins warning. The focus goes to score field 1
    // first and moves to the term AOP only when focusOnTermAop is set.
    if (outcome.termOsp)
        setText(termOspField, *outcome.termOsp);
    if (outcome.mixedOrigins)
        dialogs().warning(QString::fromUtf16(mixedOriginsMessage));
    textBox(textBoxName(1))->setFocus(Qt::OtherFocusReason);
    // Writing the term AOP also fires its changed handler, so the year-end mark follows the new
    // value.
    if (outcome.termAop)
        setText(termAopField, *outcome.termAop);
    if (outcome.aopIncomplete)
        dialogs().warning(QString::fromUtf16(aopIncompleteMessage));
    if (outcome.focusOnTermAop)
        textBox(termAopField)->setFocus(Qt::OtherFocusReason);
}

void TermAveragePage::clearPage()
{
    // Score boxes whose text changes here lose their fed mark through their changed handler.
    for (int n = 1; n <= 8; ++n)
        setText(textBoxName(n), QString());
}

// What the operations over every page touch here: the header; the reset
// empties the eight values, and each of them is entered data, the term OSP
// first; select all takes the first two score fields.
PageFields sharedFields()
{
    // Every one of the eight boxes is reset and counts as a typed value, the term OSP is the only
    // entered text, and select all takes score fields 1 and 2.
    PageFields f = PageFields::withHeader(nameBox, classBox);
    for (int n = 1; n <= 8; ++n)
        f.resetBoxes << textBoxName(n);
    f.enteredTexts = {termOspField};
    f.typedValues = f.resetBoxes;
    f.selectAllBoxes = {textBoxName(1), textBoxName(2)};
    return f;
}

} // namespace

void addTermAveragePages(PageOperations& operations)
{
    // The factories capture operations by reference, and each page keeps a reference to its
    // namespace-level design, so both must outlive the pages.
    for (const TermDesign* design : {&termI, &termII})
        operations.addTermAveragePage(
            design->term, [&operations, design] { return new TermAveragePage(operations, *design); }, sharedFields());
}
