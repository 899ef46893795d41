/*
 * Implements AlignLayout, a QLayout that docks child widgets by a per-widget alignment, plus free
 * functions that reach a control's layout through its parent. Alignment and extent live in
 * entries_, keyed by widget, beside the items_ list QLayout manages; setAlign puts a widget in
 * both and takeAt removes it from both. setGeometry makes one pass per alignment kind, each docked
 * widget cutting a strip off the remaining rectangle.
 */
#include "platform/alignlayout.h"

#include <QWidget>

namespace {
AlignLayout* layoutAround(const QWidget* control) {
    // Only an AlignLayout on the parent counts; a parentless control or one under another layout
    // gets null, and callers then do nothing or report alNone.
    QWidget* parent = control->parentWidget();
    return parent ? dynamic_cast<AlignLayout*>(parent->layout()) : nullptr;
}
} // namespace

void setAlignedExtent(QWidget* control, QSize size) {
    if (AlignLayout* layout = layoutAround(control))
        layout->setExtent(control, size);
}

void setAlign(QWidget* control, TAlign align) {
    // Unlike setAlignedExtent, this installs an AlignLayout on the parent when it has none.
    if (!control->parentWidget())
        return;
    AlignLayout::of(control->parentWidget())->setAlign(control, align);
}

TAlign alignOf(const QWidget* control) {
    const AlignLayout* layout = layoutAround(control);
    return layout ? layout->alignOf(control) : alNone;
}

void AlignLayout::setAlign(QWidget* control, TAlign align) {
    if (indexOf(control) < 0)
        addWidget(control);
    Entry& e = entries_[control];
    e.align = align;
    // The first alignment records the control's current size as its extent, so the layout resizing
    // the widget later does not change the strip it asks for; an extent already stored is kept.
    if (!e.extent.isValid())
        e.extent = control->size();
    invalidate();
}

void AlignLayout::setExtent(QWidget* control, QSize size) {
    auto it = entries_.find(control);
    // Extents are stored only for controls that already have an entry; for others the call is
    // ignored.
    if (it == entries_.end())
        return;
    it->extent = size;
    invalidate();
}

TAlign AlignLayout::alignOf(const QWidget* control) const {
    auto it = entries_.find(control);
    return it == entries_.end() ? alNone : it->align;
}

QSize AlignLayout::extentOf(const QWidget* control) const {
    auto it = entries_.find(control);
    return it == entries_.end() || !it->extent.isValid() ? control->size() : it->extent;
}

AlignLayout::AlignLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AlignLayout::~AlignLayout() {
    // The layout owns its items and deletes them with itself.
    qDeleteAll(items_);
}

AlignLayout* AlignLayout::of(QWidget* container) {
    if (auto* existing = dynamic_cast<AlignLayout*>(container->layout()))
        return existing;
    return new AlignLayout(container);
}

void AlignLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* AlignLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* AlignLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    // Taking the item out also forgets its widget's alignment and extent.
    if (item->widget())
        entries_.remove(item->widget());
    return item;
}

QSize AlignLayout::sizeHint() const {
    if (auto* w = parentWidget())
        return w->size();
    return {0, 0};
}

void AlignLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    QRect rest = contentsRect();
    // Kinds are placed in this fixed order whatever the item order, and within a kind in item
    // order, so the first top control is outermost. Example: in a 100×80 area, a top control with
    // extent height 20 and a left control with width 30 give top (0,0,100,20), left (0,20,30,60)
    // and client (30,20,70,60).
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (QLayoutItem* item : items_) {
            QWidget* w = item->widget();
            // Hidden widgets take no space, and alNone widgets are never moved.
            if (!w || w->isHidden() || alignOf(w) != kind)
                continue;
            switch (kind) {
            case alTop: {
                // The strip is clipped to what remains, so later strips shrink to zero rather than
                // going negative.
                const int h = std::min(extentOf(w).height(), rest.height());
                w->setGeometry(rest.left(), rest.top(), rest.width(), h);
                rest.setTop(rest.top() + h);
                break;
            }
            case alBottom: {
                const int h = std::min(extentOf(w).height(), rest.height());
                // QRect's bottom is inclusive, hence the +1: with rows 0 to 79 remaining and h 20,
                // the control starts at row 60 and the rest ends at row 59.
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
            case alClient:
                // Each client control gets the same remaining rectangle, so several would overlap.
                w->setGeometry(rest);
                break;
            default:
                break;
            }
        }
    }
}
