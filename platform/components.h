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
    // Creates a component: controls are placed on `container`, other
    // components are owned by `owner`.
    using Factory = std::function<QObject*(QObject* owner, QWidget* container)>;
    // Whether the class is a control (needs a container).
    struct Entry {
        Factory factory;
        bool control = false;
    };

    static ComponentRegistry& instance();
    void add(const QString& className, Factory factory, bool control);
    bool contains(const QString& className) const { return factories_.contains(className); }
    bool isControl(const QString& className) const { return factories_.value(className).control; }
    QObject* create(const QString& className, QObject* owner, QWidget* container) const;

    template <class T> void add(const QString& className) {
        if constexpr (std::is_base_of_v<QWidget, T>)
            add(
                className, [](QObject*, QWidget* container) -> QObject* { return new T(container); }, true);
        else
            add(
                className, [](QObject* owner, QWidget*) -> QObject* { return new T(owner); }, false);
    }

private:
    QHash<QString, Entry> factories_;
};

// Components (found with dynamic_cast) that want to know when their layout has been applied
// (all properties set, references resolved, events bound).
class LoadedNotify {
public:
    virtual ~LoadedNotify() = default;
    // Right after the loader creates the component, before any property is set.
    virtual void Loading() {}
    virtual void Loaded() = 0;
};
