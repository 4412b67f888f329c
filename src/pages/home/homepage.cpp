/*
 * The program's start page: the pupil's name and class boxes, buttons to the two term menus and
 * the year-end page, and a Beni Oku view. That view swaps the form's controls for a guide text.
 * Each change of the name or class box goes to copyName or copyClass, which write it into every
 * page's header. initialise empties the class box, and through that copy every page is created at
 * start-up.
 */
#include "homepage.h"

#include "operations/menuvariant.h"
#include "operations/pageoperations.h"
#include "runtime/controls.h"
#include "runtime/pagefont.h"
#include "school/sharedfields.h"

namespace {

const char16_t guide[] =
    u"Bu program 8. sınıf öğrencisinin dönem notlarını, ağırlıklı ortalama puanını (AOP), "
    u"ortak sınav puanlarını (OSP) ve yerleştirme puanını hesaplar.\n\n"
    u"1. Öğrencinin adını ve sınıfını yazın.\n"
    u"2. \"I. Dönem\" ya da \"II. Dönem\" ile dönem sayfasına geçin ve bir ders seçin.\n"
    u"3. Girmek istediğiniz notun kutusunu işaretleyin, notu yazın (0-100) ve \"Hesapla\"ya basın.\n"
    u"4. \"İleri\" ile sıradaki derse, son dersten sonra dönem ortalaması sayfasına geçin ve orada da "
    u"\"Hesapla\"ya basın.\n"
    u"5. İki dönem de dolunca \"Yıl Sonu\" sayfasında 6. ve 7. sınıf yıl sonu notlarını yazıp \"Hesapla\"ya "
    u"basın.\n\n"
    u"Dosya menüsünden notları bir Excel çalışma kitabına kaydedebilir (Farklı Kaydet, Kaydet) ve daha sonra "
    u"açabilirsiniz (Aç). Her kayıttan sonra bütün sayfalar boşaltılır.";

const QColor background(0x80FFFF);

} // namespace

HomePage::HomePage(PageOperations& operations) : Page(homePage), m_operations(operations)
{
    setWindowTitle(QStringLiteral("8. Sınıf Not Hesaplama"));
    setBackground(background);
    // The home page's texts stand larger than the other pages'.
    setFont(pageFont(10));

    addLabel("Label1", {1200, 900, 3300, 300}, QStringLiteral("ÖĞRENCİNİN ADI-SOYADI:"));
    TextBox* name = addTextBox(HomeField::name, {4600, 870, 3600, 330}, 21);
    addLabel("Label2", {1200, 1500, 3300, 300}, QStringLiteral("SINIFI:"));
    TextBox* className = addTextBox(HomeField::className, {4600, 1470, 900, 330}, 4);
    // The design text makes the emptying in initialise a real change, which is what sends the
    // empty class to every page.
    className->write(QStringLiteral("Text2"));

    auto* term1 = addButton("Command1", {1200, 2400, 2200, 600}, QStringLiteral("I. Dönem"));
    auto* term2 = addButton("Command2", {3600, 2400, 2200, 600}, QStringLiteral("II. Dönem"));
    auto* yearEnd = addButton("Command3", {6000, 2400, 2200, 600}, QStringLiteral("Yıl Sonu"));
    // Beni Oku and Geri share one rectangle, and showReadMe keeps only one of them visible.
    auto* readMe = addButton("Command4", {1200, 3300, 2200, 450}, QStringLiteral("Beni Oku"));
    auto* back = addButton("Command5", {1200, 3300, 2200, 450}, QStringLiteral("Geri"));
    Label* guideText = addLabel("Label3", {1200, 3900, 9000, 4800}, QString::fromUtf16(guide));
    guideText->setWordWrap(true);
    guideText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    back->hide();
    guideText->hide();
    // Geri and the guide text are left out of the tab order.
    setTabOrder({"Text1", "Text2", "Command1", "Command2", "Command3", "Command4"});

    // The texts are forwarded unchanged on every change, so each page's header follows the home
    // page keystroke by keystroke.
    connect(name, &TextBox::changed, this, [this, name] { m_operations.copyName(name->text()); });
    connect(className, &TextBox::changed, this, [this, className] { m_operations.copyClass(className->text()); });
    connect(term1, &QPushButton::clicked, this, [this] { m_operations.goTo(this, termMenuPage(Term::I)); });
    connect(term2, &QPushButton::clicked, this, [this] { m_operations.goTo(this, termMenuPage(Term::II)); });
    connect(yearEnd, &QPushButton::clicked, this, [this] { m_operations.goTo(this, yearEndPage); });
    connect(readMe, &QPushButton::clicked, this, [this] { showReadMe(true); });
    connect(back, &QPushButton::clicked, this, [this] { showReadMe(false); });

    MenuVariant menus = termMenuVariant();
    menus.checkedItem = QStringLiteral("mnuiiturkce");
    m_operations.addSharedMenu(this, menus);
}

void HomePage::initialise()
{
    // The name box is empty from the start, so emptying it is no change.
    // Emptying the class box (its design text is "Text2") sends the empty
    // class to every page, which creates them all, hidden, in start-up
    // order, each seeing an empty name and class on this page.
    if (!text(HomeField::name).isEmpty())
        setText(HomeField::name, QString());
    setText(HomeField::className, QString());
}

void HomePage::showReadMe(bool shown)
{
    m_readMeShown = shown;
    // Shown hides the form's controls and shows Geri and the guide; not shown reverses both.
    for (const char* name : {"Label1", "Text1", "Label2", "Text2", "Command1", "Command2", "Command3", "Command4"})
        control(QString::fromLatin1(name))->setVisible(!shown);
    control(QStringLiteral("Command5"))->setVisible(shown);
    control(QStringLiteral("Label3"))->setVisible(shown);
}

void addHomePage(PageOperations& operations)
{
    // The reset empties the name and the class, which are entered data and
    // what select all takes.
    PageFields shared;
    // The home page gives no header fields, since it is the source of the header the other pages
    // show.
    shared.resetBoxes = {HomeField::name, HomeField::className};
    shared.enteredTexts = shared.resetBoxes;
    shared.selectAllBoxes = shared.resetBoxes;
    // The factory captures operations by reference, so the operations object must outlive the home
    // page.
    operations.addPage(
        homePage, [&operations] { return new HomePage(operations); }, shared);
}
