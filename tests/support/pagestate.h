#pragma once

#include "shell/pageregistry.h"

#include <QEvent>

// The pages that exist and are visible, in start-up order.
inline QStringList visiblePages(PageRegistry& registry)
{
    QStringList visible;
    for (const QString& name : registry.names())
        if (Page* page = registry.existing(name); page && page->isVisible())
            visible << name;
    return visible;
}

// Notes, in order, every "show Name" and "hide Name" of the pages that exist
// when it is made.
class VisibilityLog : public QObject {
public:
    explicit VisibilityLog(PageRegistry& registry)
    {
        for (const QString& name : registry.names())
            if (Page* page = registry.existing(name))
                page->installEventFilter(this);
    }
    QStringList events;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            events << "show " + watched->objectName();
        else if (event->type() == QEvent::Hide)
            events << "hide " + watched->objectName();
        return false;
    }
};
