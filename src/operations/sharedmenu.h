#pragma once

#include "menuvariant.h"

#include "runtime/menutable.h"

class MenuCommands;
class Page;
class PageOperations;

// The menu bar and the pop-up menu of a page of this variant.
MenuTable sharedMenuTable(const MenuVariant& variant);

// Builds the page's menus from its variant of the shared table and connects
// every item: Yeni, Aç, Kaydet, Farklı Kaydet, Çıkış, the edit items,
// Yenile, the help items and the pop-up items to the commands, the go-to
// items to the pages' navigation; installs the close guard and the pop-up
// menu.
void addSharedMenu(Page* page, PageOperations& pages, MenuCommands& commands, const MenuVariant& variant,
                   GoHomeOrder homeOrder);
