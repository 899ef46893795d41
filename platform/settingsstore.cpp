/*
 * Keeps settings as a tree of named keys in one JSON file, each key holding typed text or binary
 * values. Each read through SettingsAccess reads and parses the whole file. A write either changes
 * the file at once by reading it, rebuilding the key path as a modified copy and writing it back,
 * or, between BeginUpdate and EndUpdate, changes an in-memory copy that EndUpdate writes once.
 * SettingsAccess keeps a current key path: OpenKey sets it, and it must succeed before any write.
 */
#include "platform/settingsstore.h"

#include "platform/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <functional>

// The file holds one JSON object per key: {"keys": {name: key...},
// "values": {name: {"text": "1"} or {"binary": "hex bytes"}}}.
namespace {
// Set through setFileName; fileName returns it instead of the standard location while it is not
// empty.
QString& fileNameOverride() {
    static QString name;
    return name;
}

const QString kKeys = QStringLiteral("keys");
const QString kValues = QStringLiteral("values");
const QString kText = QStringLiteral("text");
const QString kBinary = QStringLiteral("binary");

// The key at `path`, or nullopt when a name on the way is missing or not a key.
std::optional<QJsonObject> keyAt(const QJsonObject& root, const QStringList& path) {
    // Each name is looked up in the "keys" object of the node reached so far. An empty path gives
    // the root itself.
    QJsonObject node = root;
    for (const QString& name : path) {
        const QJsonValue keys = node.value(kKeys);
        if (!keys.isObject())
            return std::nullopt;
        const QJsonValue child = keys.toObject().value(name);
        if (!child.isObject())
            return std::nullopt;
        node = child.toObject();
    }
    return node;
}

// Runs `change` on the key at `path`, creating the keys on the way.
template <class F>
QJsonObject withKey(const QJsonObject& node, const QStringList& path, int depth, F change) {
    // Works on copies and returns the rebuilt node. Any missing or non-object entry on the way
    // becomes an empty key through toObject(). For path ["A","B"], the root gets keys.A, that gets
    // keys.B, and change runs on B at depth 2.
    QJsonObject copy = node;
    if (depth == path.size()) {
        change(copy);
        return copy;
    }
    QJsonObject keys = copy.value(kKeys).toObject();
    keys.insert(path[depth], withKey(keys.value(path[depth]).toObject(), path, depth + 1, change));
    copy.insert(kKeys, keys);
    return copy;
}

// A missing or unopenable file reads as an empty store that is not damaged. A file that does not
// parse reads as empty and damaged.
QJsonObject readStore(bool* damaged) {
    QFile file(SettingsStore::fileName());
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        *damaged = false;
        return {};
    }
    return SettingsStore::parse(file.readAll(), damaged);
}

// Writes the whole store; a damaged file is kept beside it instead of being lost.
bool writeStore(const QJsonObject& root, bool damaged) {
    const QString name = SettingsStore::fileName();
    if (!QDir().mkpath(QFileInfo(name).absolutePath()))
        return false;
    if (damaged) {
        const QString aside = name + QStringLiteral(".damaged");
        QFile::remove(aside);
        QFile::rename(name, aside);
    }
    // QSaveFile replaces the file only when commit succeeds, so a failed write does not leave a
    // half-written file under the name.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return file.commit();
}

// A read-modify-write of the whole file. The damaged flag is passed on so that the unreadable
// original is moved aside rather than overwritten.
bool changeStore(const QStringList& path, const std::function<void(QJsonObject&)>& change) {
    bool damaged = false;
    const QJsonObject root = readStore(&damaged);
    return writeStore(withKey(root, path, 0, change), damaged);
}

ERegistryException registryError(const char* pattern, const QString& name) {
    return ERegistryException(QString::fromLatin1(pattern).arg(name));
}
} // namespace

namespace SettingsStore {
QString fileName() {
    if (!fileNameOverride().isEmpty())
        return fileNameOverride();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("kolemdokola/settings.json"));
}

void setFileName(const QString& name) {
    fileNameOverride() = name;
}

// Invalid JSON and a top level that is not an object are both treated as damaged and give an empty
// object. damaged may be null.
QJsonObject parse(const QByteArray& bytes, bool* damaged) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    const bool bad = error.error != QJsonParseError::NoError || !doc.isObject();
    if (damaged)
        *damaged = bad;
    return bad ? QJsonObject() : doc.object();
}

bool keyIn(const QJsonObject& root, const QStringList& keyPath) {
    return keyAt(root, keyPath).has_value();
}

// Returns nullopt when the key or the name is missing. A present entry of an unknown shape comes
// back as a default Value. A known entry is an object with exactly one member: "text", or "binary"
// holding an even number of hex digits, so "0a1F" gives the two bytes 0x0a and 0x1f.
std::optional<Value> valueIn(const QJsonObject& root, const QStringList& keyPath, const QString& name) {
    const std::optional<QJsonObject> key = keyAt(root, keyPath);
    if (!key)
        return std::nullopt;
    const QJsonValue values = key->value(kValues);
    if (!values.isObject() || !values.toObject().contains(name))
        return std::nullopt;
    const QJsonValue entry = values.toObject().value(name);
    Value value;
    if (!entry.isObject())
        return value; // present, of no type we know
    const QJsonObject o = entry.toObject();
    if (o.size() == 1 && o.value(kText).isString()) {
        value.type = ValueType::Text;
        value.data = o.value(kText).toString().toUtf8();
    } else if (o.size() == 1 && o.value(kBinary).isString()) {
        const QByteArray hex = o.value(kBinary).toString().toLatin1();
        const bool isHex = hex.size() % 2 == 0 && std::all_of(hex.begin(), hex.end(),
                                                              [](char c) { return std::isxdigit(uchar(c)); });
        if (isHex) {
            value.type = ValueType::Binary;
            value.data = QByteArray::fromHex(hex);
        }
    }
    return value;
}
} // namespace SettingsStore

// ---- SettingsAccess

QStringList SettingsAccess::path(const QString& key) const {
    // Names are separated by backslashes, and empty ones are dropped. A leading backslash starts
    // from the root; otherwise the names extend the current key. With current ["Software"], "X\Y"
    // gives Software, X, Y and "\X" gives X.
    QStringList names = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (key.startsWith(QLatin1Char('\\')))
        return names;
    return current_ + names;
}

bool SettingsAccess::KeyExists(const QString& key) const {
    bool damaged = false;
    return SettingsStore::keyIn(readStore(&damaged), path(key));
}

// A missing key is created by a change that does nothing, since withKey creates every key on the
// way. The current path moves only on success.
bool SettingsAccess::OpenKey(const QString& key, bool canCreate) {
    const QStringList target = path(key);
    if (!KeyExists(key)) {
        if (!canCreate || !changeStore(target, [](QJsonObject&) {}))
            return false;
    }
    current_ = target;
    open_ = true;
    return true;
}

std::optional<SettingsStore::Value> SettingsAccess::GetData(const QString& name) const {
    bool damaged = false;
    return SettingsStore::valueIn(readStore(&damaged), current_, name);
}

bool SettingsAccess::ValueExists(const QString& name) const {
    return GetData(name).has_value();
}

// The stored value must be binary and exactly size bytes long; anything else throws.
QByteArray SettingsAccess::ReadBinaryData(const QString& name, int size) const {
    const std::optional<SettingsStore::Value> value = GetData(name);
    if (!value)
        throw registryError("Failed to get data for '%1'", name);
    if (value->type != SettingsStore::ValueType::Binary || value->data.size() != size)
        throw registryError("Invalid data type for '%1'", name);
    return value->data;
}

// A missing value gives the default, and a non-text value throws. The trimmed text is read as hex
// after a 0x or -0x prefix in any case, else as decimal. " 42 " gives 42, "0x1F" gives 31 and
// "-0x10" gives -16. Text that fails to parse, overflow included, gives the default.
int SettingsAccess::ReadIntegerText(const QString& name, int defaultValue) const {
    const std::optional<SettingsStore::Value> value = GetData(name);
    if (!value)
        return defaultValue;
    if (value->type != SettingsStore::ValueType::Text)
        throw registryError("Invalid data type for '%1'", name);
    const QString text = QString::fromUtf8(value->data).trimmed();
    bool ok = false;
    int n = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = text.mid(2).toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive))
        n = -text.mid(3).toInt(&ok, 16);
    else
        n = text.toInt(&ok, 10);
    return ok ? n : defaultValue;
}

// The entry is replaced whole by a one-member object; binary data is stored as lowercase hex.
// During an update, only the in-memory copy changes, and the first name written is kept for
// EndUpdate's error message.
void SettingsAccess::write(const QString& name, const SettingsStore::Value& value) {
    const auto change = [&](QJsonObject& key) {
        QJsonObject values = key.value(kValues).toObject();
        QJsonObject entry;
        if (value.type == SettingsStore::ValueType::Text)
            entry.insert(kText, QString::fromUtf8(value.data));
        else
            entry.insert(kBinary, QString::fromLatin1(value.data.toHex()));
        values.insert(name, entry);
        key.insert(kValues, values);
    };
    if (!open_)
        throw registryError("Failed to set data for '%1'", name);
    if (update_) {
        update_->root = withKey(update_->root, current_, 0, change);
        if (update_->firstName.isEmpty())
            update_->firstName = name;
        return;
    }
    if (!changeStore(current_, change))
        throw registryError("Failed to set data for '%1'", name);
}

// Takes a snapshot of the file. Calling it again replaces any pending, unwritten changes.
void SettingsAccess::BeginUpdate() {
    Update update;
    update.root = readStore(&update.damaged);
    update_ = update;
}

// update_ is cleared before writing, so a failed write still ends the update. The file is written
// only when a name was recorded.
void SettingsAccess::EndUpdate() {
    if (!update_)
        return;
    const Update update = *update_;
    update_.reset();
    if (!update.firstName.isEmpty() && !writeStore(update.root, update.damaged))
        throw registryError("Failed to set data for '%1'", update.firstName);
}

void SettingsAccess::WriteString(const QString& name, const QString& value) {
    write(name, {SettingsStore::ValueType::Text, value.toUtf8()});
}

void SettingsAccess::WriteBinaryData(const QString& name, const QByteArray& data) {
    write(name, {SettingsStore::ValueType::Binary, data});
}
