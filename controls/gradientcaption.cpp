#include "controls/gradientcaption.h"

#include <QJsonObject>
#include <QWidget>

QString TGradientCaption::Text() const {
    QString text;
    for (const QJsonValue& v : captions_)
        text += v.toObject().value("Caption").toString();
    return text;
}

void TGradientCaption::Loaded() {
    if (auto* w = qobject_cast<QWidget*>(parent()))
        w->setWindowTitle(Text().simplified());
}
