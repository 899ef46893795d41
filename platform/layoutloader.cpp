/*
 * Builds a component tree from a JSON layout under an existing root object and throws
 * ELayoutError, naming the layout and a dotted path, on any problem. Loader::run works in passes:
 * create every child recursively, apply properties, resolve component references by name, bind
 * events to the root's slots, and finally call Loaded on everything. References and events are
 * deferred until every component exists, so they can name components declared later. Handlers are
 * connected through EventRelay, which runs each call inside TApplication::guarded.
 */
#include "platform/layoutloader.h"

#include "platform/application.h"
#include "platform/components.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/tform.h"
#include "platform/types.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace {

// Forwards one signal to one handler, catching what the handler throws.
class EventRelay : public QObject {
public:
    // One relay serves one signal-to-handler pair; it is parented to the receiver by
    // connectGuarded.
    EventRelay(QObject* receiver, int methodIndex, QObject* parent)
        : QObject(parent), receiver_(receiver), methodIndex_(methodIndex) {}

    // After QObject's own methods are taken off the id, 0 is the single extra slot that
    // connectGuarded connects to. The signal's arguments are passed straight to the handler, so
    // their types must match, which bind checks. If the receiver is gone, the QPointer is null and
    // the call is dropped. Returning id − 1 accounts for the one method the relay adds.
    int qt_metacall(QMetaObject::Call call, int id, void** args) override {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id == 0 && receiver_) {
            QObject* receiver = receiver_;
            const int method = methodIndex_;
            TApplication::guarded(
                [&] { receiver->qt_metacall(QMetaObject::InvokeMetaMethod, method, args); });
        }
        return id - 1;
    }

private:
    QPointer<QObject> receiver_;
    int methodIndex_;
};

struct Item {
    QObject* object;
    QJsonObject json;
    QString path;
};

// Where the controls of a layout item go: a form's client area, or the control itself.
QWidget* containerOf(QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object))
        return form->ClientWidget();
    return qobject_cast<QWidget*>(object);
}

class Loader {
public:
    Loader(QObject* root, QString layoutName) : root_(root), layout_(std::move(layoutName)) {}

    // The "name" value in the JSON overrides the root's object name; without it the current name
    // is kept. The root is recorded as the first item, so its own properties and events are
    // handled like those of any child.
    void run(const QJsonObject& top) {
        const QString rootName = top.value("name").toString(root_->objectName());
        if (!rootName.isEmpty())
            root_->setObjectName(rootName);
        items_.append({root_, top, root_->objectName()});
        createChildren(root_, top, root_->objectName());
        for (const Item& item : std::as_const(items_))
            applyProperties(item);
        for (const auto& ref : std::as_const(references_))
            resolve(ref);
        for (const auto& ev : std::as_const(events_))
            bind(ev);
        for (const Item& item : std::as_const(items_))
            if (auto* n = dynamic_cast<LoadedNotify*>(item.object))
                n->Loaded();
    }

private:
    struct Deferred {
        QObject* object;
        QString key;
        QString value;
        QString path;
    };

    // Every layout error goes through here, so messages share the form "Layout <name>: <path>:
    // <problem>".
    [[noreturn]] void fail(const QString& path, const QString& what) const {
        throw ELayoutError(QStringLiteral("Layout %1: %2: %3").arg(layout_, path, what));
    }

    // A child's path is its parent's path plus its name, or its class if unnamed, for example
    // "Form1.Panel1.Button". Controls need a widget container, which for a form is its client
    // area. Loading() is called right after creation and Loaded() only after every pass, so
    // components can hold back work until then. Unknown keys of this object are checked only after
    // all its children, so an error inside a child is reported first.
    void createChildren(QObject* parent, const QJsonObject& json, const QString& path) {
        const QJsonArray children = json.value("children").toArray();
        for (const QJsonValue& v : children) {
            const QJsonObject child = v.toObject();
            const QString cls = child.value("class").toString();
            const QString name = child.value("name").toString();
            const QString childPath = path + "." + (name.isEmpty() ? cls : name);
            const ComponentRegistry& registry = ComponentRegistry::instance();
            if (!registry.contains(cls))
                fail(childPath, QStringLiteral("unknown class '%1'").arg(cls));
            QWidget* container = containerOf(parent);
            if (registry.isControl(cls) && !container)
                fail(childPath, QStringLiteral("a control needs a control as its parent"));
            QObject* object = registry.create(cls, parent, container);
            if (!object)
                fail(childPath, QStringLiteral("class '%1' cannot be created here").arg(cls));
            object->setObjectName(name);
            if (auto* n = dynamic_cast<LoadedNotify*>(object))
                n->Loading();
            items_.append({object, child, childPath});
            createChildren(object, child, childPath);
        }
        for (auto it = json.begin(); it != json.end(); ++it)
            if (it.key() != "class" && it.key() != "name" && it.key() != "properties" &&
                it.key() != "children")
                fail(path, QStringLiteral("unknown key '%1'").arg(it.key()));
    }

    // A key counts as an event when it starts with "On" followed by an uppercase letter and is not
    // a real property, so a property named like an event is still set as a property. Properties
    // are applied in the class's property order, base classes first, not in JSON order. Any key
    // left over after that is an error.
    void applyProperties(const Item& item) {
        QJsonObject props = item.json.value("properties").toObject();
        QObject* o = item.object;
        const QMetaObject* mo = o->metaObject();

        // Events are bound once every component exists.
        for (auto it = props.begin(); it != props.end();) {
            if (it.key().startsWith("On") && it.key().size() > 2 && it.key()[2].isUpper() &&
                mo->indexOfProperty(it.key().toLatin1()) < 0) {
                if (!it.value().isString())
                    fail(item.path, QStringLiteral("event '%1' needs a handler name").arg(it.key()));
                events_.append({o, it.key(), it.value().toString(), item.path});
                it = props.erase(it);
            } else {
                ++it;
            }
        }
        for (int i = 0; i < mo->propertyCount(); ++i) {
            const QMetaProperty prop = mo->property(i);
            const QString key = QString::fromLatin1(prop.name());
            if (!props.contains(key))
                continue;
            applyMeta(o, prop, props.value(key), item.path);
            props.remove(key);
        }
        for (auto it = props.begin(); it != props.end(); ++it)
            fail(item.path, QStringLiteral("unknown property '%1'").arg(it.key()));
    }

    // QObject-pointer properties are only recorded here and set by resolve. A JSON null becomes an
    // empty name, which later clears the pointer.
    void applyMeta(QObject* o, const QMetaProperty& prop, const QJsonValue& v, const QString& path) {
        const QString key = QString::fromLatin1(prop.name());
        if (prop.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
            if (!v.isString() && !v.isNull())
                fail(path, QStringLiteral("property '%1' needs a component name").arg(key));
            references_.append({o, key, v.toString(), path});
            return;
        }
        const QVariant value = valueOf(prop, prop.read(o), v, path);
        if (!prop.write(o, value))
            fail(path, QStringLiteral("property '%1' cannot be set").arg(key));
    }

    // The layout value `v` as a value of the property's type; `current` is the
    // property's present value, the base a value object's settings go onto.
    QVariant valueOf(const QMetaProperty& prop, QVariant current, const QJsonValue& v, const QString& path) {
        const QString key = QString::fromLatin1(prop.name());
        const QMetaType type = prop.metaType();
        if (prop.isEnumType()) {
            const QMetaEnum e = prop.enumerator();
            int n = 0;
            bool ok = true;
            if (e.isFlag()) {
                for (const QJsonValue& f : v.toArray()) {
                    const int bit = e.keyToValue(f.toString().toLatin1(), &ok);
                    if (!ok)
                        break;
                    n |= bit;
                }
            } else {
                n = e.keyToValue(v.toString().toLatin1(), &ok);
            }
            if (!ok)
                fail(path, QStringLiteral("bad value for '%1'").arg(key));
            return QVariant(n);
        }
        if (type == QMetaType::fromType<FontSpec>())
            return QVariant::fromValue(parseFont(v.toObject(), path));
        if (type == QMetaType::fromType<TPicture>()) {
            // A picture that cannot be had leaves the component without one; the window still opens.
            const TPicture picture = loadPictureResource(v.toString());
            if (!v.toString().isEmpty() && picture.isNull())
                qWarning("Layout %s: %s: no picture '%s'", qPrintable(layout_), qPrintable(path),
                         qPrintable(v.toString()));
            return QVariant::fromValue(picture);
        }
        if (type == QMetaType::fromType<QPixmap>()) {
            const QPixmap pix = loadBitmapResource(v.toString());
            if (!v.toString().isEmpty() && pix.isNull())
                fail(path, QStringLiteral("no bitmap '%1'").arg(v.toString()));
            return pix;
        }
        if (type == QMetaType::fromType<QJsonArray>())
            return QVariant::fromValue(v.toArray());
        if (type == QMetaType::fromType<QJsonObject>())
            return QVariant::fromValue(v.toObject());
        if (type == QMetaType::fromType<QStringList>()) {
            QStringList list;
            for (const QJsonValue& s : v.toArray())
                list << s.toString();
            return list;
        }
        if (type.id() == QMetaType::UInt && v.isString()) {
            TColor c = 0;
            if (!parseColor(v.toString(), &c))
                fail(path, QStringLiteral("bad colour '%1' for '%2'").arg(v.toString(), key));
            return QVariant::fromValue(uint(c));
        }
        if (type.flags().testFlag(QMetaType::IsGadget) && type.metaObject()) {
            // A value object (a border, a bevel…): its own settings by name, onto its present value.
            if (!v.isObject())
                fail(path, QStringLiteral("property '%1' needs an object").arg(key));
            if (!current.isValid() || current.metaType() != type)
                current = QVariant(type);
            const QMetaObject* gadget = type.metaObject();
            const QJsonObject settings = v.toObject();
            for (auto it = settings.begin(); it != settings.end(); ++it) {
                const int index = gadget->indexOfProperty(it.key().toLatin1());
                if (index < 0)
                    fail(path, QStringLiteral("unknown property '%1.%2'").arg(key, it.key()));
                const QMetaProperty inner = gadget->property(index);
                const QVariant value =
                    valueOf(inner, inner.readOnGadget(current.constData()), it.value(), path + "." + key);
                if (!inner.writeOnGadget(current.data(), value))
                    fail(path, QStringLiteral("property '%1.%2' cannot be set").arg(key, it.key()));
            }
            return current;
        }
        QVariant value = v.toVariant();
        if (!value.convert(type))
            fail(path, QStringLiteral("bad value for '%1'").arg(key));
        return value;
    }

    FontSpec parseFont(const QJsonObject& f, const QString& path) {
        FontSpec spec;
        QString error;
        if (!LayoutLoader::parseFont(f, &spec, &error))
            fail(path, error);
        return spec;
    }

    // Components of this layout first: controls may own helper objects of the same name.
    QObject* find(const QString& name) const {
        for (const Item& item : items_)
            if (item.object->objectName() == name)
                return item.object;
        return root_->findChild<QObject*>(name, Qt::FindChildrenRecursively);
    }

    // An empty name writes a null pointer. The target must inherit the class the property points
    // to. The variant is built with the property's exact pointer type, so write() accepts it
    // without a conversion.
    void resolve(const Deferred& ref) {
        const QMetaObject* mo = ref.object->metaObject();
        const QMetaProperty prop = mo->property(mo->indexOfProperty(ref.key.toLatin1()));
        QObject* target = ref.value.isEmpty() ? nullptr : find(ref.value);
        if (!ref.value.isEmpty() && !target)
            fail(ref.path, QStringLiteral("no component '%1' for '%2'").arg(ref.value, ref.key));
        if (target && prop.metaType().metaObject() &&
            !target->metaObject()->inherits(prop.metaType().metaObject()))
            fail(ref.path, QStringLiteral("component '%1' does not fit '%2'").arg(ref.value, ref.key));
        if (!prop.write(ref.object, QVariant(prop.metaType(), &target)))
            fail(ref.path, QStringLiteral("property '%1' cannot be set").arg(ref.key));
    }

    // The signal is the first one in method order with the event's name. The handler must be a
    // slot of the root whose arguments are compatible with that signal, so only the root's slots
    // can handle events.
    void bind(const Deferred& ev) {
        const QMetaObject* mo = ev.object->metaObject();
        int signal = -1;
        for (int i = 0; i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal && m.name() == ev.key.toLatin1()) {
                signal = i;
                break;
            }
        }
        if (signal < 0)
            fail(ev.path, QStringLiteral("no event '%1'").arg(ev.key));
        const QMetaObject* rmo = root_->metaObject();
        int handler = -1;
        for (int i = 0; i < rmo->methodCount(); ++i) {
            const QMetaMethod m = rmo->method(i);
            if (m.methodType() == QMetaMethod::Slot && m.name() == ev.value.toLatin1() &&
                QMetaObject::checkConnectArgs(mo->method(signal), m)) {
                handler = i;
                break;
            }
        }
        if (handler < 0)
            fail(ev.path, QStringLiteral("no handler '%1' for '%2'").arg(ev.value, ev.key));
        connectGuarded(ev.object, signal, root_, handler);
    }

    QObject* root_;
    QString layout_;
    QList<Item> items_;
    QList<Deferred> references_;
    QList<Deferred> events_;
};

} // namespace

// The relay is a child of the receiver, so it is destroyed with it, and that also removes the
// connection. The slot index is the first index past QObject's own methods, which EventRelay's
// qt_metacall sees as id 0. A direct connection runs the handler synchronously in the emitting
// thread.
void connectGuarded(QObject* sender, int signalIndex, QObject* receiver, int methodIndex) {
    auto* relay = new EventRelay(receiver, methodIndex, receiver);
    QMetaObject::connect(sender, signalIndex, relay, QObject::staticMetaObject.methodCount(),
                         Qt::DirectConnection);
}

namespace LayoutLoader {

// A parse error and a top level that is not an object are both reported with the parser's message
// and offset.
void loadJson(QObject* root, const QByteArray& json, const QString& layoutName) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull() || !doc.isObject())
        throw ELayoutError(QStringLiteral("Layout %1: %2 at offset %3")
                               .arg(layoutName, error.errorString())
                               .arg(error.offset));
    Loader(root, layoutName).run(doc.object());
}

// Fields not given keep FontSpec's defaults. Color must be a string: any other JSON value reads as
// an empty string, which parseColor rejects. *font is written only on success, and *error only on
// failure.
bool parseFont(const QJsonObject& f, FontSpec* font, QString* error) {
    FontSpec spec;
    spec.name = f.value("Name").toString(spec.name);
    spec.height = f.value("Height").toInt(spec.height);
    spec.charset = f.value("Charset").toInt(spec.charset);
    if (f.contains("Color") && !parseColor(f.value("Color").toString(), &spec.color)) {
        *error = QStringLiteral("bad font colour '%1'").arg(f.value("Color").toString());
        return false;
    }
    for (const QJsonValue& s : f.value("Style").toArray()) {
        const QString style = s.toString();
        if (style == "fsBold")
            spec.bold = true;
        else if (style == "fsItalic")
            spec.italic = true;
        else if (style == "fsUnderline")
            spec.underline = true;
        else if (style == "fsStrikeOut")
            spec.strikeOut = true;
        else {
            *error = QStringLiteral("bad font style '%1'").arg(style);
            return false;
        }
    }
    *font = spec;
    return true;
}

// The file path doubles as the layout name in error messages.
void load(QObject* root, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ELayoutError(QStringLiteral("Layout %1: cannot be read").arg(path));
    loadJson(root, file.readAll(), path);
}

} // namespace LayoutLoader
