// Component model: a registry of component classes by name, used by the
// layout loader to build windows from their stored component trees.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

class ComponentRegistry {
public:
    // Creates a component; `parent` is the containing widget for controls and
    // the owner for non-visual components.
    using Factory = std::function<QObject*(QObject* parent)>;

    static ComponentRegistry& instance();
    void add(const QString& className, Factory factory);
    bool contains(const QString& className) const { return factories_.contains(className); }
    QObject* create(const QString& className, QObject* parent) const;

    template <class T> void add(const QString& className) {
        add(className, [](QObject* parent) -> QObject* {
            if constexpr (std::is_base_of_v<QWidget, T>)
                return new T(qobject_cast<QWidget*>(parent));
            else
                return new T(parent);
        });
    }

private:
    QHash<QString, Factory> factories_;
};

// Components (found with dynamic_cast) that want to know when their layout has been applied
// (all properties set, references resolved, events bound).
class LoadedNotify {
public:
    virtual ~LoadedNotify() = default;
    virtual void Loaded() = 0;
};
