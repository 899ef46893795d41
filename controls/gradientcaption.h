// TGradientCaption: the painted title bar of a form, coloured text pieces
// over a gradient. For now the pieces' text becomes the title of the frame
// the window manager draws.
#pragma once

#include "platform/components.h"
#include "platform/types.h"

#include <QJsonArray>
#include <QObject>

class TGradientCaption : public QObject, public LoadedNotify {
    Q_OBJECT
    Q_PROPERTY(uint StartColor MEMBER startColor_)
    Q_PROPERTY(bool GradientInactive MEMBER gradientInactive_)
    Q_PROPERTY(QJsonArray Captions READ Captions WRITE SetCaptions)
public:
    explicit TGradientCaption(QObject* parent = nullptr) : QObject(parent) {}
    QJsonArray Captions() const { return captions_; }
    void SetCaptions(const QJsonArray& c) { captions_ = c; }
    QString Text() const;
    void Loaded() override;

private:
    uint startColor_ = clWindowText;
    bool gradientInactive_ = false;
    QJsonArray captions_;
};
