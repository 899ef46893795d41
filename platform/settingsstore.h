// The per-user settings store: keys and subkeys holding named values typed as
// text or binary, in one file under the user's configuration folder. Every
// access reads the file; every change rewrites it atomically, so a crash while
// writing leaves the previous file, and a damaged file reads as empty.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace SettingsStore {
enum class ValueType { Text, Binary, Unknown };
struct Value {
    ValueType type = ValueType::Unknown;
    QByteArray data; // text in UTF-8 without its terminating zero, or the binary bytes
};

// The store's file: kolemdokola/settings.json in the configuration folder.
QString fileName();
// Points the store at another file (tests); an empty name restores the default.
void setFileName(const QString& fileName);

// The store's content as read from its bytes; damaged input gives an empty
// store and sets *damaged.
QJsonObject parse(const QByteArray& bytes, bool* damaged = nullptr);
// A value under the key path (names from the root), if present.
std::optional<Value> valueIn(const QJsonObject& root, const QStringList& keyPath, const QString& name);
bool keyIn(const QJsonObject& root, const QStringList& keyPath);
} // namespace SettingsStore

// Access to the store as a tree of keys, one open key at a time under the
// current user's root. Errors are ERegistryException with the value's name.
class SettingsAccess {
public:
    // Opens `key` (a path with "\\" between names) below the root; creates the
    // missing keys when `canCreate`. False when it does not exist or cannot be made.
    bool OpenKey(const QString& key, bool canCreate);
    void CloseKey() { current_.clear(), open_ = false; }
    bool KeyExists(const QString& key) const;
    bool ValueExists(const QString& name) const;
    std::optional<SettingsStore::Value> GetData(const QString& name) const;

    // "Failed to get data for '%s'" when missing, "Invalid data type for '%s'"
    // when not binary or not exactly `size` bytes long.
    QByteArray ReadBinaryData(const QString& name, int size) const;
    // An integer from a text value: "0x"/"0X" reads hexadecimal; a missing value
    // or a text that is no integer gives `defaultValue`; a value of another type
    // raises "Invalid data type for '%s'".
    int ReadIntegerText(const QString& name, int defaultValue) const;

    // "Failed to set data for '%s'" when the store cannot be written.
    void WriteString(const QString& name, const QString& value);
    void WriteBinaryData(const QString& name, const QByteArray& data);

    // Values written between these two reach the file together, in one
    // atomic write at EndUpdate, so that a crash never keeps half of them.
    // EndUpdate raises "Failed to set data for '%s'" with the first value's name.
    void BeginUpdate();
    void EndUpdate();

private:
    QStringList path(const QString& key) const;
    void write(const QString& name, const SettingsStore::Value& value);

    QStringList current_;
    bool open_ = false;
    struct Update {
        QJsonObject root;
        bool damaged = false;
        QString firstName;
    };
    std::optional<Update> update_;
};
