#pragma once

#include "shell/pageregistry.h"

// The pages that exist and are visible, in start-up order.
inline QStringList visiblePages(PageRegistry& registry)
{
    QStringList visible;
    for (const QString& name : registry.names())
        if (Page* page = registry.existing(name); page && page->isVisible())
            visible << name;
    return visible;
}
