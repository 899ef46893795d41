#include "platform/layoutloader.h"

#include "platform/alignlayout.h"
#include "platform/application.h"
#include "platform/components.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/types.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QPixmap>
#include <QWidget>

namespace {

// Forwards one signal to one handler, catching what the handler throws.
class EventRelay : public QObject {
public:
    EventRelay(QObject* receiver, int methodIndex, QObject* parent)
        : QObject(parent), receiver_(receiver), methodIndex_(methodIndex) {}

    int qt_metacall(QMetaObject::Call call, int id, void** args) override {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id == 0 && receiver_) {
            QObject* receiver = receiver_;
            const int method = methodIndex_;
            TApplication::guarded([&] { receiver->qt_metacall(QMetaObject::InvokeMetaMethod, method, args); });
        }
        return id - 1;
    }

private:
    QPointer<QObject> receiver_;
    int methodIndex_;
};

// Eats tooltip requests of a control whose hints are off, so that its
// container's hint does not show over it either.
class HintBlocker : public QObject {
public:
    using QObject::QObject;
    static HintBlocker* instance() {
        static HintBlocker blocker;
        return &blocker;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

struct Item {
    QObject* object;
    QJsonObject json;
    QString path;
};

const QStringList kCommonProperties = {"Left", "Top", "Width", "Height", "Align", "Visible",
                                       "Enabled", "Hint", "ShowHint", "Cursor"};

class Loader {
public:
    Loader(QObject* root, QString layoutName) : root_(root), layout_(std::move(layoutName)) {}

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

    [[noreturn]] void fail(const QString& path, const QString& what) const {
        throw ELayoutError(QStringLiteral("Layout %1: %2: %3").arg(layout_, path, what));
    }

    void createChildren(QObject* parent, const QJsonObject& json, const QString& path) {
        const QJsonArray children = json.value("children").toArray();
        for (const QJsonValue& v : children) {
            const QJsonObject child = v.toObject();
            const QString cls = child.value("class").toString();
            const QString name = child.value("name").toString();
            const QString childPath = path + "." + (name.isEmpty() ? cls : name);
            if (!ComponentRegistry::instance().contains(cls))
                fail(childPath, QStringLiteral("unknown class '%1'").arg(cls));
            QObject* object = ComponentRegistry::instance().create(cls, parent);
            if (!object)
                fail(childPath, QStringLiteral("class '%1' cannot be created here").arg(cls));
            object->setObjectName(name);
            if (auto* w = qobject_cast<QWidget*>(object); w && w->parentWidget() != parent)
                fail(childPath, QStringLiteral("a control needs a control as its parent"));
            items_.append({object, child, childPath});
            createChildren(object, child, childPath);
        }
        for (auto it = json.begin(); it != json.end(); ++it)
            if (it.key() != "class" && it.key() != "name" && it.key() != "properties" && it.key() != "children")
                fail(path, QStringLiteral("unknown key '%1'").arg(it.key()));
    }

    void applyProperties(const Item& item) {
        QJsonObject props = item.json.value("properties").toObject();
        QObject* o = item.object;
        const QMetaObject* mo = o->metaObject();
        auto* widget = qobject_cast<QWidget*>(o);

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
        // Geometry first, as a control's bounds come before its other settings.
        if (widget) {
            for (const QString& key : {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                                       QStringLiteral("Height"), QStringLiteral("Align")}) {
                if (props.contains(key) && mo->indexOfProperty(key.toLatin1()) < 0) {
                    applyCommon(widget, key, props.value(key), item.path);
                    props.remove(key);
                }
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
        for (auto it = props.begin(); it != props.end(); ++it) {
            if (widget && kCommonProperties.contains(it.key()))
                applyCommon(widget, it.key(), it.value(), item.path);
            else
                fail(item.path, QStringLiteral("unknown property '%1'").arg(it.key()));
        }
    }

    void applyCommon(QWidget* w, const QString& key, const QJsonValue& v, const QString& path) {
        if (key == "Left")
            w->move(v.toInt(), w->y());
        else if (key == "Top")
            w->move(w->x(), v.toInt());
        else if (key == "Width") {
            w->resize(v.toInt(), w->height());
            if (alignOf(w) != alNone)
                setAlignedExtent(w, w->size());
        } else if (key == "Height") {
            w->resize(w->width(), v.toInt());
            if (alignOf(w) != alNone)
                setAlignedExtent(w, w->size());
        } else if (key == "Align") {
            static const QStringList names = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
            const int a = names.indexOf(v.toString());
            if (a < 0)
                fail(path, QStringLiteral("bad Align '%1'").arg(v.toString()));
            setAlign(w, TAlign(a));
        } else if (key == "Visible")
            w->setVisible(v.toBool());
        else if (key == "Enabled")
            w->setEnabled(v.toBool());
        else if (key == "Hint") {
            w->setProperty("kdlHint", v.toString());
            w->setToolTip(v.toString().section('|', 0, 0));
        } else if (key == "ShowHint") {
            w->setProperty("kdlShowHint", v.toBool());
            if (v.toBool()) {
                w->removeEventFilter(HintBlocker::instance());
            } else {
                w->setToolTip(QString());
                w->installEventFilter(HintBlocker::instance());
            }
        } else if (key == "Cursor") {
            static const QHash<QString, Qt::CursorShape> cursors = {
                {"crDefault", Qt::ArrowCursor},     {"crArrow", Qt::ArrowCursor},
                {"crHandPoint", Qt::PointingHandCursor}, {"crIBeam", Qt::IBeamCursor},
                {"crCross", Qt::CrossCursor},       {"crHourGlass", Qt::WaitCursor},
                {"crSizeAll", Qt::SizeAllCursor}};
            if (!cursors.contains(v.toString()))
                fail(path, QStringLiteral("bad Cursor '%1'").arg(v.toString()));
            w->setCursor(cursors.value(v.toString()));
        }
    }

    void applyMeta(QObject* o, const QMetaProperty& prop, const QJsonValue& v, const QString& path) {
        const QString key = QString::fromLatin1(prop.name());
        const QMetaType type = prop.metaType();
        QVariant value;
        if (type.flags().testFlag(QMetaType::PointerToQObject)) {
            if (!v.isString() && !v.isNull())
                fail(path, QStringLiteral("property '%1' needs a component name").arg(key));
            references_.append({o, key, v.toString(), path});
            return;
        }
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
            value = QVariant(n);
        } else if (type == QMetaType::fromType<FontSpec>()) {
            value = QVariant::fromValue(parseFont(v.toObject(), path));
        } else if (type == QMetaType::fromType<QPixmap>()) {
            const QPixmap pix = loadBitmapResource(v.toString());
            if (!v.toString().isEmpty() && pix.isNull())
                fail(path, QStringLiteral("no bitmap '%1'").arg(v.toString()));
            value = pix;
        } else if (type == QMetaType::fromType<QJsonArray>()) {
            value = QVariant::fromValue(v.toArray());
        } else if (type == QMetaType::fromType<QJsonObject>()) {
            value = QVariant::fromValue(v.toObject());
        } else if (type == QMetaType::fromType<QStringList>()) {
            QStringList list;
            for (const QJsonValue& s : v.toArray())
                list << s.toString();
            value = list;
        } else if (type.id() == QMetaType::UInt && v.isString()) {
            TColor c = 0;
            if (!parseColor(v.toString(), &c))
                fail(path, QStringLiteral("bad colour '%1' for '%2'").arg(v.toString(), key));
            value = QVariant::fromValue(uint(c));
        } else {
            value = v.toVariant();
            if (!value.convert(type))
                fail(path, QStringLiteral("bad value for '%1'").arg(key));
        }
        if (!prop.write(o, value))
            fail(path, QStringLiteral("property '%1' cannot be set").arg(key));
    }

    FontSpec parseFont(const QJsonObject& f, const QString& path) {
        FontSpec spec;
        spec.name = f.value("Name").toString(spec.name);
        spec.height = f.value("Height").toInt(spec.height);
        spec.charset = f.value("Charset").toInt(spec.charset);
        if (f.contains("Color") && !parseColor(f.value("Color").toString(), &spec.color))
            fail(path, QStringLiteral("bad font colour '%1'").arg(f.value("Color").toString()));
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
            else
                fail(path, QStringLiteral("bad font style '%1'").arg(style));
        }
        return spec;
    }

    // Components of this layout first: controls may own helper objects of the same name.
    QObject* find(const QString& name) const {
        for (const Item& item : items_)
            if (item.object->objectName() == name)
                return item.object;
        return root_->findChild<QObject*>(name, Qt::FindChildrenRecursively);
    }

    void resolve(const Deferred& ref) {
        const QMetaObject* mo = ref.object->metaObject();
        const QMetaProperty prop = mo->property(mo->indexOfProperty(ref.key.toLatin1()));
        QObject* target = ref.value.isEmpty() ? nullptr : find(ref.value);
        if (!ref.value.isEmpty() && !target)
            fail(ref.path, QStringLiteral("no component '%1' for '%2'").arg(ref.value, ref.key));
        if (target && prop.metaType().metaObject() && !target->metaObject()->inherits(prop.metaType().metaObject()))
            fail(ref.path, QStringLiteral("component '%1' does not fit '%2'").arg(ref.value, ref.key));
        if (!prop.write(ref.object, QVariant(prop.metaType(), &target)))
            fail(ref.path, QStringLiteral("property '%1' cannot be set").arg(ref.key));
    }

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

void connectGuarded(QObject* sender, int signalIndex, QObject* receiver, int methodIndex) {
    auto* relay = new EventRelay(receiver, methodIndex, receiver);
    QMetaObject::connect(sender, signalIndex, relay, QObject::staticMetaObject.methodCount(), Qt::DirectConnection);
}

namespace LayoutLoader {

void loadJson(QObject* root, const QByteArray& json, const QString& layoutName) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull() || !doc.isObject())
        throw ELayoutError(QStringLiteral("Layout %1: %2 at offset %3")
                               .arg(layoutName, error.errorString())
                               .arg(error.offset));
    Loader(root, layoutName).run(doc.object());
}

void load(QObject* root, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ELayoutError(QStringLiteral("Layout %1: cannot be read").arg(path));
    loadJson(root, file.readAll(), path);
}

} // namespace LayoutLoader
