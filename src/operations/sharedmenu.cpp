/*
 * Lays out the shared menu bar and pop-up menu that every page carries, and wires them to the
 * shell. sharedItems builds one flat table in order: Dosya and Düzen, then the Git items from
 * goToItems, then Yardım and the pop-up. A MenuVariant renames, recaptions, adds or checks items
 * in that table. addSharedMenu builds the page's menus from the table and attaches a handler by
 * name to each item that does something. The handlers keep references to the MenuCommands and
 * PageOperations passed in, so both must outlive the page's menus.
 */
#include "sharedmenu.h"

#include "menucommands.h"
#include "pageoperations.h"

#include "runtime/page.h"
#include "school/pagenames.h"
#include "school/subjecttable.h"

namespace {

// What a shared item does; a submenu does nothing itself.
enum class Operation { None, New, Open, Save, SaveAs, Exit, Cut, Copy, Paste, SelectAll, Reset, GoTo, About, Contact };

// An entry of the table and what choosing it runs; target is read only for GoTo.
struct SharedItem {
    MenuEntry entry;
    Operation operation = Operation::None;
    QString target = {}; // GoTo: the page it shows
};

// One item of Düzen > Git. The term menu pages' copy names some items and
// captions one its own way, and has one that the others lack.
struct GoToItem {
    QString name;
    QString caption;
    QString parent;
    QString target; // empty for a submenu
    QString termMenuName = {};
    QString termMenuCaption = {};
    bool termMenusOnly = false;
};

const std::vector<GoToItem>& goToItems()
{
    // Built once, on first use. Each term's subject list is indexed 0 to 10, so each must hold at
    // least eleven pages.
    static const std::vector<GoToItem> items = [] {
        const QStringList term1 = subjectPages(Term::I);
        const QStringList term2 = subjectPages(Term::II);
        // An empty target makes the item a submenu (the two term items), and the other items name
        // it as their parent.
        return std::vector<GoToItem>{
            {"mnuanasayfa", "Ana Sayfa", "mnugit", homePage},
            {"mnuidonem", "I. Dönem", "mnugit", {}},
            {"mnuiturkce", "Türkçe", "mnuidonem", term1[0]},
            {"mnuimatematik", "Matematik", "mnuidonem", term1[1]},
            {"mnuifenteknoloji", "Fen ve Teknoloji", "mnuidonem", term1[2], "mnufenteknoloji"},
            {"mnuiinkilap", "TC İnkılap Tarihi ve Atatürkçülük", "mnuidonem", term1[3], "mnuitcinkilap"},
            {"mnuiingilizce", "İngilizce", "mnuidonem", term1[4]},
            {"mnuidinkulturu", "Din Kültürü ve Ahlak Bilgisi", "mnuidonem", term1[5]},
            {"mnuibeden", "Beden Eğitimi", "mnuidonem", term1[6]},
            {"mnuivatandaslik", "Vatandaşlık ve Demokrasi Eğitimi", "mnuidonem", term1[7]},
            {"mnuimuzik", "Müzik", "mnuidonem", term1[8]},
            {"mnuigorsel", "Görsel Sanatlar", "mnuidonem", term1[9]},
            {"mnuteknolojitasarim", "Teknoloji ve Tasarım", "mnuidonem", term1[10], {}, "Teknoloji ve Tasarim"},
            {"mnuiortalama", "Ortalama", "mnuidonem", termAveragePage(Term::I)},
            {"mnuiidonem", "II. Dönem", "mnugit", {}},
            {"mnuiiturkce", "Türkçe", "mnuiidonem", term2[0]},
            {"mnuiimatematik", "Matematik", "mnuiidonem", term2[1]},
            {"mnuiifenteknoloji", "Fen ve Teknoloji", "mnuiidonem", term2[2]},
            {"mnuiiinkilap", "TC İnkılap Tarihi ve Atatürkçülük", "mnuiidonem", term2[3], "mnuiitcinkilap"},
            {"mnuiiingilizce", "İngilizce", "mnuiidonem", term2[4]},
            {"mnuiidinkulturu", "Din Kültürü ve Ahlak Bilgisi", "mnuiidonem", term2[5]},
            {"mnuiibeden", "Beden Eğitimi", "mnuiidonem", term2[6]},
            {"mnuiivatandaslik", "Vatandaşlık ve Demokrasi Eğitimi", "mnuiidonem", term2[7]},
            {"mnuiimuzik", "Müzik", "mnuiidonem", term2[8]},
            {"mnuiigorsel", "Görsel Sanatlar", "mnuiidonem", term2[9]},
            {"mnuiiteknolojitasarim", "Teknoloji ve Tasarım", "mnuiidonem", term2[10], {}, {}, true},
            {"mnuiiortalama", "Ortalama", "mnuiidonem", termAveragePage(Term::II)},
            {"mnuyilsonu", "Yıl Sonu", "mnugit", yearEndPage},
        };
    }();
    return items;
}

// The variant's items in table order, each with what it does.
std::vector<SharedItem> sharedItems(const MenuVariant& v)
{
    using O = Operation;
    // An empty key sequence, meaning no shortcut.
    const QKeySequence none;
    // Items with no operation and an empty parent are the top-level menus; Git has a parent but no
    // operation, which makes it the submenu the go-to items hang under.
    std::vector<SharedItem> items = {
        {{"mnudosya", "Dosya", none, {}}},
        {{"mnuyeni", "Yeni", QKeySequence("Ctrl+Y"), "mnudosya"}, O::New},
        {{"mnuac", "Aç", QKeySequence("Ctrl+L"), "mnudosya"}, O::Open},
        {{"mnukaydet", "Kaydet", QKeySequence("Ctrl+K"), "mnudosya"}, O::Save},
        {{"mnufarklikaydet", "Farklı Kaydet", none, "mnudosya"}, O::SaveAs},
        {{"mnucikis", "Çıkış", none, "mnudosya"}, O::Exit},
        {{"mnuduzen", "Düzen", none, {}}},
        {{"mnukes", "Kes", QKeySequence("Ctrl+E"), "mnuduzen"}, O::Cut},
        {{"mnukopyala", "Kopyala", QKeySequence("Ctrl+O"), "mnuduzen"}, O::Copy},
        {{"mnuyapistir", "Yapıştır", v.pasteShortcut, "mnuduzen"}, O::Paste},
        {{"mnutumunusec", v.selectAllCaption, v.selectAllShortcut, "mnuduzen"}, O::SelectAll},
        {{"mnuyenile", "Yenile", QKeySequence("F5"), "mnuduzen"}, O::Reset},
        {{"mnugit", "Git", none, "mnuduzen"}},
    };
    // The go-to items come right after Git, so the table keeps Düzen's items, then Git's, then
    // Yardım.
    for (const GoToItem& item : goToItems()) {
        if (item.termMenusOnly && !v.termMenuCopy)
            continue;
        SharedItem shared{
            {item.name, item.caption, none, item.parent}, item.target.isEmpty() ? O::None : O::GoTo, item.target};
        // Renaming happens before the check mark is set, so checkedItem must name the item as this
        // copy names it.
        if (v.termMenuCopy && !item.termMenuName.isEmpty())
            shared.entry.name = item.termMenuName;
        if (v.termMenuCopy && !item.termMenuCaption.isEmpty())
            shared.entry.caption = item.termMenuCaption;
        items.push_back(shared);
    }
    // The pop-up menu's items run the same commands as Düzen's, without shortcuts; only its copy
    // item's name comes from the variant.
    const std::vector<SharedItem> rest = {
        {{"mnuyardim", "Yardım", none, {}}},
        {{"mnuyazilimhakkinda", "Yazılım Hakkında", none, "mnuyardim"}, O::About},
        {{"mnuiletisim", "İletişim", none, "mnuyardim"}, O::Contact},
        {{"mnusagmenu", "Sağ Menü", none, {}, false, false}},
        {{"mnusagkes", "Kes", none, "mnusagmenu"}, O::Cut},
        {{v.popupCopyName, "Kopyala", none, "mnusagmenu"}, O::Copy},
        {{"mnusagyapistir", "Yapıştır", none, "mnusagmenu"}, O::Paste},
        {{"mnusagtumunusec", "Tümünü Seç", none, "mnusagmenu"}, O::SelectAll},
    };
    items.insert(items.end(), rest.begin(), rest.end());
    // The check mark goes only to items whose final name equals checkedItem; every other item has
    // it cleared.
    for (SharedItem& item : items)
        item.entry.checked = item.entry.name == v.checkedItem;
    return items;
}

// Drops the operations and keeps the order, which is the order the page builds its menus in.
MenuTable tableOf(const std::vector<SharedItem>& items)
{
    MenuTable table;
    for (const SharedItem& item : items)
        table.push_back(item.entry);
    return table;
}

} // namespace

// The same table that addSharedMenu builds a page's menus from.
MenuTable sharedMenuTable(const MenuVariant& variant) { return tableOf(sharedItems(variant)); }

void addSharedMenu(Page* page, PageOperations& pages, MenuCommands& commands, const MenuVariant& variant,
                   GoHomeOrder homeOrder)
{
    // Built again for each page, so every page gets its own copy of the entries.
    const std::vector<SharedItem> items = sharedItems(variant);
    // The menus are built first; each handler is then attached by its entry's name.
    page->buildMenus(tableOf(items));
    for (const SharedItem& item : items) {
        std::function<void()> handler;
        switch (item.operation) {
        case Operation::None:
            // Menu titles and submenus get no handler.
            continue;
        case Operation::New:
            // The page is captured, so the command acts on the page the item was chosen on.
            handler = [page, &commands] { commands.newOperation(page); };
            break;
        case Operation::Open:
            // Open, Save and Save As take no page; the return value of Save As is dropped here.
            handler = [&commands] { commands.open(); };
            break;
        case Operation::Save:
            handler = [&commands] { commands.save(); };
            break;
        case Operation::SaveAs:
            handler = [&commands] { commands.saveAs(); };
            break;
        case Operation::Exit:
            handler = [page, &commands] { commands.exitFrom(page); };
            break;
        case Operation::Cut:
            handler = [page, &commands] { commands.cut(page); };
            break;
        case Operation::Copy:
            handler = [page, &commands] { commands.copy(page); };
            break;
        case Operation::Paste:
            handler = [page, &commands] { commands.paste(page); };
            break;
        case Operation::SelectAll:
            handler = [page, &commands] { commands.selectAll(page); };
            break;
        case Operation::Reset:
            handler = [page, &commands] { commands.resetFrom(page); };
            break;
        case Operation::GoTo:
            // Only Ana Sayfa under ShowHomeFirst uses goHome, which shows the home page before
            // hiding this one. Under HideThisPageFirst, as the term menu pages pass, it falls to
            // goTo, which hides this page first.
            if (item.target == homePage && homeOrder == GoHomeOrder::ShowHomeFirst)
                handler = [page, &pages] { pages.goHome(page); };
            else
                handler = [page, &pages, target = item.target] { pages.goTo(page, target); };
            break;
        case Operation::About:
            handler = [&commands] { commands.aboutBox(); };
            break;
        case Operation::Contact:
            handler = [&commands] { commands.contactBox(); };
            break;
        }
        page->onMenu(item.entry.name, std::move(handler));
    }

    // Names the pop-up menu's top entry, the one added without a parent among the last items.
    page->setPopupMenuName(QStringLiteral("mnusagmenu"));
    // The close guard asks the shell about this page; its result decides whether the window may
    // close.
    page->setCloseGuard([page, &commands] { return commands.closeGuard(page); });
}
