// Builds a window from its layout: a JSON component tree with property
// values. Components are created by class name from the ComponentRegistry,
// properties are applied in each class's declaration order, references to
// other components are resolved by name once all exist, event properties
// ("OnClick": "Tiskni2Click") are bound to the root's handler slots by name,
// and every component that implements LoadedNotify is told it is loaded.
//
//   { "class": "TForm1", "name": "Form1", "properties": {...},
//     "children": [ { "class": "TPanel", "name": "Panel1", "properties": {...}, "children": [...] } ] }
//
// A missing class, property, handler or reference throws ELayoutError naming
// the layout and the item.
#pragma once

#include "platform/types.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class QObject;

namespace LayoutLoader {
// Loads the layout resource or file `path` onto `root` (the form, already constructed).
void load(QObject* root, const QString& path);
void loadJson(QObject* root, const QByteArray& json, const QString& layoutName);
// A font as layouts store it ({"Name", "Height", "Charset", "Color", "Style": ["fsBold", ...]});
// false, with `error` saying why, when a colour or style is unknown.
bool parseFont(const QJsonObject& json, FontSpec* font, QString* error);
} // namespace LayoutLoader

// Connects `sender`'s signal `signalIndex` to `receiver`'s method
// `methodIndex`; the call runs inside the application's default error report,
// so an exception leaving a handler never unwinds through the toolkit.
void connectGuarded(QObject* sender, int signalIndex, QObject* receiver, int methodIndex);
