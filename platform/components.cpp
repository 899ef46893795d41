#include "platform/components.h"

#include <QWidget>

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(const QString& className, Factory factory) {
    factories_.insert(className, std::move(factory));
}

QObject* ComponentRegistry::create(const QString& className, QObject* parent) const {
    auto it = factories_.find(className);
    return it == factories_.end() ? nullptr : (*it)(parent);
}
