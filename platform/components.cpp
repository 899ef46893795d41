/*
 * Keeps one process-wide table of factories keyed by class name; create looks a name up and calls
 * that factory.
 */
#include "platform/components.h"

#include <QWidget>

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(const QString& className, Factory factory, bool control) {
    // A later add under the same name replaces the earlier entry.
    factories_.insert(className, {std::move(factory), control});
}

QObject* ComponentRegistry::create(const QString& className, QObject* owner, QWidget* container) const {
    auto it = factories_.find(className);
    // An unknown class name gives null, not an exception.
    return it == factories_.end() ? nullptr : it->factory(owner, container);
}
