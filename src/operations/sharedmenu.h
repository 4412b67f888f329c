#pragma once

#include "runtime/menutable.h"

class MenuCommands;
class Page;
class PageOperations;

// Every page carries the same menu bar ("Dosya", "Düzen" with its go-to
// submenu "Git", "Yardım") and the hidden pop-up menu "Sağ Menü"; the page
// kinds' copies differ in a few captions, shortcuts and go-to items.
struct MenuVariant {
    QKeySequence pasteShortcut{QStringLiteral("Ctrl+S")};
    QString selectAllCaption = QStringLiteral("Tümünü Seç");
    QKeySequence selectAllShortcut{QStringLiteral("Ctrl+T")};
    QString popupCopyName = QStringLiteral("sagkopyala");
    // The copy of the home page and the term menu pages: it has go-to item
    // 39, II. Dönem > "Teknoloji ve Tasarım" (Form25), and names three go-to
    // items and captions item 26 its own way.
    bool termMenuCopy = false;
    // The item that carries a check mark, if any.
    QString checkedItem;
};

// The copy of the home page and the term menu pages.
MenuVariant termMenuVariant();

MenuTable sharedMenuTable(const MenuVariant& variant);

// How the go-to item "Ana Sayfa" moves: most pages show the home page and
// then hide themselves; the term menu pages hide first, as their buttons do.
enum class GoHomeOrder { ShowHomeFirst, HideThisPageFirst };

// Builds the page's menus from its variant of the shared table and connects
// every item: Yeni, Aç, Kaydet, Farklı Kaydet, Çıkış, the edit items,
// Yenile, the help items and the pop-up items to the commands, the go-to
// items to the pages' navigation; installs the close guard and the pop-up
// menu.
void addSharedMenu(Page* page, PageOperations& pages, MenuCommands& commands, const MenuVariant& variant,
                   GoHomeOrder homeOrder);
