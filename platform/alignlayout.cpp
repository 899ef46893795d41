#include "platform/alignlayout.h"

#include <QWidget>

namespace {
const char* const kAlignProperty = "kdlAlign";
const char* const kExtentProperty = "kdlExtent";

// The size a control asked for; strips keep it while the window resizes.
QSize extentOf(const QWidget* w) {
    const QVariant v = w->property(kExtentProperty);
    return v.isValid() ? v.toSize() : w->size();
}
}

void setAlignedExtent(QWidget* control, QSize size) {
    control->setProperty(kExtentProperty, size);
    if (auto* parent = control->parentWidget(); parent && parent->layout())
        parent->layout()->invalidate();
}

void setAlign(QWidget* control, TAlign align) {
    control->setProperty(kAlignProperty, int(align));
    if (!control->property(kExtentProperty).isValid())
        control->setProperty(kExtentProperty, control->size());
    if (control->parentWidget()) {
        AlignLayout* layout = AlignLayout::of(control->parentWidget());
        if (layout->indexOf(control) < 0)
            layout->addWidget(control);
        layout->invalidate();
    }
}

TAlign alignOf(const QWidget* control) {
    const QVariant v = control->property(kAlignProperty);
    return v.isValid() ? TAlign(v.toInt()) : alNone;
}

AlignLayout::AlignLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AlignLayout::~AlignLayout() { qDeleteAll(items_); }

AlignLayout* AlignLayout::of(QWidget* container) {
    if (auto* existing = dynamic_cast<AlignLayout*>(container->layout()))
        return existing;
    return new AlignLayout(container);
}

void AlignLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* AlignLayout::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }

QLayoutItem* AlignLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize AlignLayout::sizeHint() const {
    if (auto* w = parentWidget())
        return w->size();
    return {0, 0};
}

void AlignLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    QRect rest = contentsRect();
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (QLayoutItem* item : items_) {
            QWidget* w = item->widget();
            if (!w || w->isHidden() || alignOf(w) != kind)
                continue;
            switch (kind) {
            case alTop: {
                const int h = std::min(extentOf(w).height(), rest.height());
                w->setGeometry(rest.left(), rest.top(), rest.width(), h);
                rest.setTop(rest.top() + h);
                break;
            }
            case alBottom: {
                const int h = std::min(extentOf(w).height(), rest.height());
                w->setGeometry(rest.left(), rest.bottom() + 1 - h, rest.width(), h);
                rest.setBottom(rest.bottom() - h);
                break;
            }
            case alLeft: {
                const int wd = std::min(extentOf(w).width(), rest.width());
                w->setGeometry(rest.left(), rest.top(), wd, rest.height());
                rest.setLeft(rest.left() + wd);
                break;
            }
            case alRight: {
                const int wd = std::min(extentOf(w).width(), rest.width());
                w->setGeometry(rest.right() + 1 - wd, rest.top(), wd, rest.height());
                rest.setRight(rest.right() - wd);
                break;
            }
            case alClient: w->setGeometry(rest); break;
            default: break;
            }
        }
    }
}
