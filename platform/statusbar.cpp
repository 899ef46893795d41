/*
 * Keeps a status bar's panels, converts them to and from a JSON array with each bevel stored by
 * its enum key name, lays them out left to right, and paints them with bevels, text and an
 * optional corner grip. SetPanels and SetPanelText schedule repaints, and paintEvent asks
 * PanelRect for each panel's box.
 */
#include "platform/statusbar.h"

#include "platform/exceptions.h"
#include "platform/graphics.h"
#include <QJsonObject>
#include <QMetaEnum>
#include <QPainter>

TStatusBar::TStatusBar(QWidget* parent) : TCustomControl(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QJsonArray TStatusBar::Panels() const {
    // Bevel names come from the Q_ENUM metadata, so an array written here reads back through
    // SetPanels unchanged.
    const QMetaEnum bevels = QMetaEnum::fromType<TStatusPanelBevel>();
    QJsonArray a;
    for (const Panel& p : panels_)
        a.append(QJsonObject{{"Text", p.text},
                             {"Width", p.width},
                             {"Bevel", QString::fromLatin1(bevels.valueToKey(p.bevel))}});
    return a;
}

void TStatusBar::SetPanels(const QJsonArray& panels) {
    panels_.clear();
    // Missing fields take defaults (width 50, bevel pbLowered). An unknown bevel name throws and
    // leaves in place the panels read before it, with no repaint.
    for (const QJsonValue& v : panels) {
        const QJsonObject o = v.toObject();
        Panel p;
        p.text = o.value("Text").toString();
        p.width = o.value("Width").toInt(50);
        bool known = false;
        const int bevel = QMetaEnum::fromType<TStatusPanelBevel>().keyToValue(
            o.value("Bevel").toString(QStringLiteral("pbLowered")).toLatin1(), &known);
        if (!known)
            throw ELayoutError(QStringLiteral("bad panel bevel '%1'").arg(o.value("Bevel").toString()));
        p.bevel = TStatusPanelBevel(bevel);
        panels_.append(p);
    }
    update();
}

QString TStatusBar::PanelText(int index) const {
    return panels_.value(index).text;
}

void TStatusBar::SetPanelText(int index, const QString& text) {
    // Out-of-range indices are ignored and an unchanged text skips the repaint. Only that panel's
    // rectangle is invalidated.
    if (index < 0 || index >= panels_.size() || panels_[index].text == text)
        return;
    panels_[index].text = text;
    update(PanelRect(index));
}

// Panels end at the running sum of their widths (the last one at the bar's
// right edge); each after the first starts 2 pixels after the previous end.
QRect TStatusBar::PanelRect(int index) const {
    constexpr int kGap = 2;
    int previousEnd = 0;
    // Widths 100 and 80 in a 300-pixel bar: panel 0 spans 0 to 100, and panel 1, the last, starts
    // at 102 and ends at 300, so it is 198 wide.
    for (int i = 0; i < panels_.size(); ++i) {
        const bool last = i == panels_.size() - 1;
        const int end = last ? width() : previousEnd + panels_[i].width;
        const int left = i == 0 ? 0 : previousEnd + kGap;
        if (i == index)
            return QRect(left, 2, std::max(0, end - left), height() - 2);
        previousEnd = end;
    }
    return {};
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // With WA_OpaquePaintEvent nothing is cleared beforehand, so the whole bar is filled first.
    p.fillRect(rect(), systemColor(SysColor::BtnFace));
    p.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < panels_.size(); ++i) {
        const QRect r = PanelRect(i);
        if (panels_[i].bevel != pbNone)
            drawBevel(p, r, panels_[i].bevel == pbRaised);
        p.setPen(systemColor(SysColor::BtnText));
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   panels_[i].text);
    }
    if (sizeGrip_) {
        // A small diagonal grip in the corner, as desktop status bars draw it.
        const QRect g(width() - 13, height() - 13, 12, 12);
        // Three groups of parallel diagonals, each group 4 pixels further toward the corner: one
        // highlight line, then two shadow lines.
        for (int k = 0; k < 3; ++k) {
            const int o = 4 * k;
            p.setPen(systemColor(SysColor::BtnHighlight));
            p.drawLine(g.right() - 9 + o, g.bottom(), g.right(), g.bottom() - 9 + o);
            p.setPen(systemColor(SysColor::BtnShadow));
            p.drawLine(g.right() - 8 + o, g.bottom(), g.right(), g.bottom() - 8 + o);
            p.drawLine(g.right() - 7 + o, g.bottom(), g.right(), g.bottom() - 7 + o);
        }
    }
}
