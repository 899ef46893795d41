// TStatusBar: a status bar with panels; the last panel reaches to the right edge.
#pragma once

#include "platform/control.h"
#include <QJsonArray>
#include <QList>

class TStatusBar : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(QJsonArray Panels READ Panels WRITE SetPanels)
    Q_PROPERTY(bool SimplePanel MEMBER simplePanel_)
    Q_PROPERTY(bool SizeGrip MEMBER sizeGrip_)

public:
    enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
    Q_ENUM(TStatusPanelBevel)
    struct Panel {
        QString text;
        int width = 50;
        TStatusPanelBevel bevel = pbLowered;
    };

    explicit TStatusBar(QWidget* parent = nullptr);
    QJsonArray Panels() const;
    void SetPanels(const QJsonArray& panels);

    int PanelCount() const { return int(panels_.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    TStatusPanelBevel PanelBevel(int index) const { return panels_.value(index).bevel; }
    // The panel's rectangle in the bar's coordinates (the last one reaches the right edge).
    QRect PanelRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Panel> panels_;
    bool simplePanel_ = false, sizeGrip_ = true;
};
