/*
 * A single-selection tree whose nodes are built from a JSON array of node objects, each with Text,
 * ImageIndex, SelectedIndex, StateIndex, OverlayIndex, Data and nested Items. Each node keeps its
 * indexes as item data, and refreshIcons gives the selected node its selected image and every
 * other node its normal image. Nodes can be found by their position in a pre-order walk of the
 * whole tree. The widget can paint its own dotted branch lines, offers typed characters to
 * OnKeyPress, and shows a caption that is cut short as a hint.
 */
#include "platform/treeview.h"

#include "platform/graphics.h"

#include <QHeaderView>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

TTreeView::TTreeView(QWidget* parent) : QTreeWidget(parent), TControl(this) {
    setDefaultColor(clWindow);
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setItemsExpandable(true);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    // Icons are refreshed before OnChange is emitted, so handlers already see the new selected
    // image.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        refreshIcons();
        emit OnChange();
    });
}

void TTreeView::SetHideSelection(bool on) {
    hideSelection_ = on;
    QPalette pal = palette();
    // When HideSelection is on, the current palette is applied unchanged.
    if (!on) {
        // Keep the selection looking the same while the tree has no focus.
        pal.setColor(QPalette::Inactive, QPalette::Highlight,
                     pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     pal.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(pal);
}

void TTreeView::SetImages(TImageList* images) {
    images_ = images;
    // A null list turns refreshIcons into a no-op, so the nodes keep whatever icons they already
    // had.
    if (images_)
        setIconSize(QSize(16, 16));
    refreshIcons();
}

namespace {
// Each node keeps its indexes in column 0 under these roles, which start just above Qt::UserRole.
enum Role { ImageRole = Qt::UserRole + 1, SelectedRole, StateRole, OverlayRole, DataRole };
}

// Builds the tree depth-first, with a null parent giving top-level nodes. A missing index reads as
// -1 and a missing Data as 0. A non-object entry still makes a node, with empty text. A missing or
// non-array Items gives an empty array, which ends the recursion.
void TTreeView::addNodes(QTreeWidgetItem* parent, const QJsonArray& nodes) {
    for (const QJsonValue& v : nodes) {
        const QJsonObject n = v.toObject();
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, n.value("Text").toString());
        item->setData(0, ImageRole, n.value("ImageIndex").toInt(-1));
        item->setData(0, SelectedRole, n.value("SelectedIndex").toInt(-1));
        item->setData(0, StateRole, n.value("StateIndex").toInt(-1));
        item->setData(0, OverlayRole, n.value("OverlayIndex").toInt(-1));
        item->setData(0, DataRole, n.value("Data").toInt(0));
        addNodes(item, n.value("Items").toArray());
    }
}

void TTreeView::SetItems(const QJsonArray& items) {
    itemsJson_ = items;
    // Blocks itemSelectionChanged while clear() runs, so no OnChange fires. Icons are therefore
    // refreshed by hand afterwards.
    const QSignalBlocker block(this);
    clear();
    addNodes(nullptr, items);
    collapseAll();
    refreshIcons();
}

// Walks every node, including collapsed ones. A node with ImageIndex 3 and SelectedIndex 4 shows
// image 4 while it is selected and image 3 otherwise.
void TTreeView::refreshIcons() {
    if (!images_)
        return;
    QTreeWidgetItem* sel = Selected();
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const int idx = (*it)->data(0, *it == sel ? SelectedRole : ImageRole).toInt();
        (*it)->setIcon(0, QIcon(images_->Image(idx)));
    }
}

QTreeWidgetItem* TTreeView::Selected() const {
    const QList<QTreeWidgetItem*> sel = selectedItems();
    // Single selection leaves at most one item in the list.
    return sel.isEmpty() ? nullptr : sel.first();
}

void TTreeView::Select(QTreeWidgetItem* item) {
    // ClearAndSelect makes the item the current and only selection. Both branches fire
    // itemSelectionChanged, and with it OnChange.
    if (item)
        setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    else
        clearSelection();
}

int TTreeView::AbsoluteIndex(const QTreeWidgetItem* item) const {
    if (!item)
        return -1;
    int index = 0;
    // The iterator walks in pre-order whether nodes are expanded or not. For roots A (children B,
    // C) and D, the indexes are A=0, B=1, C=2, D=3. An item from another tree gives -1.
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it, ++index)
        if (*it == item)
            return index;
    return -1;
}

QTreeWidgetItem* TTreeView::ItemByAbsoluteIndex(int index) const {
    if (index < 0)
        return nullptr;
    // Counts the index down as it walks, making this the inverse of AbsoluteIndex. An index at or
    // past TotalCount() gives null.
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it, --index)
        if (index == 0)
            return *it;
    return nullptr;
}

int TTreeView::TotalCount() const {
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it)
        ++n;
    return n;
}

void TTreeView::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    // A tree that gets the focus without a selection selects its first node.
    if (!Selected() && topLevelItemCount() > 0)
        Select(topLevelItem(0));
}

void TTreeView::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool character = !text.isEmpty() && (text[0].isPrint() || text[0] == '\r' || text[0] == '\n' ||
                                               text[0] == '\b' || text[0] == '\t' || text[0] == QChar(27));
    // Unmodified characters other than Tab are offered to OnKeyPress, with LF passed as CR. A
    // handler that sets the key to null swallows it. The base class still receives the original
    // event, not the key a handler changed.
    if (character && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text[0] != '\t') {
        QChar key = text[0] == '\n' ? QChar('\r') : text[0];
        emit OnKeyPress(&key);
        if (key.isNull())
            return;
        // The tree never searches by typed letters.
        if (key.isPrint())
            return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TTreeView::mousePressEvent(QMouseEvent* event) {
    // A click on empty space keeps the selection.
    if (!indexAt(event->position().toPoint()).isValid())
        return;
    QTreeWidget::mousePressEvent(event);
}

void TTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    if (!showLines_) {
        QTreeWidget::drawBranches(painter, rect, index);
        return;
    }
    QTreeWidgetItem* item = itemFromIndex(index);
    if (!item)
        return;
    // The chain from the node up to (not including) the levels that get no column.
    QList<QTreeWidgetItem*> chain;
    for (QTreeWidgetItem* i = item; i; i = i->parent())
        chain.prepend(i);
    // Without root decoration, top-level nodes get no column. For a top-level node the chain is
    // then empty and nothing is drawn.
    if (!rootIsDecorated())
        chain.removeFirst();
    if (chain.isEmpty())
        return;
    const int indent = indentation();
    const int midY = rect.top() + rect.height() / 2;
    auto hasLaterSibling = [this](QTreeWidgetItem* i) {
        QTreeWidgetItem* parent = i->parent();
        const int count = parent ? parent->childCount() : topLevelItemCount();
        const int at = parent ? parent->indexOfChild(i) : indexOfTopLevelItem(i);
        return at + 1 < count;
    };
    painter->save();
    painter->setPen(systemColor(SysColor::BtnShadow));
    // Dotted: every other pixel, starting on even coordinates so that lines of
    // neighbouring rows join.
    auto vline = [&](int x, int y1, int y2) {
        // Parity is taken from absolute coordinates, so y1=5 gives points at 6, 8, 10 … and rows
        // stay in phase.
        for (int y = y1 + ((y1 & 1) ? 1 : 0); y <= y2; y += 2)
            painter->drawPoint(x, y);
    };
    auto hline = [&](int x1, int x2, int y) {
        for (int x = x1 + ((x1 & 1) ? 1 : 0); x <= x2; x += 2)
            painter->drawPoint(x, y);
    };
    const int columns = int(chain.size());
    const int firstLeft = rect.right() + 1 - columns * indent;
    for (int k = 0; k < columns; ++k) {
        const int left = firstLeft + k * indent;
        const int midX = left + indent / 2;
        QTreeWidgetItem* level = chain[k];
        const bool later = hasLaterSibling(level);
        // An ancestor's column only carries a line through the row when that ancestor has a later
        // sibling below.
        if (k + 1 < columns) {
            if (later)
                vline(midX, rect.top(), rect.bottom());
            continue;
        }
        vline(midX, rect.top(), later ? rect.bottom() : midY);
        hline(midX, left + indent - 1, midY);
        if (item->childCount() > 0) {
            // The outline of an 8×8 QRect spans 9 pixels, so the fill is grown by one pixel to
            // cover it.
            const QRect box(midX - 4, midY - 4, 8, 8);
            painter->fillRect(box.adjusted(0, 0, 1, 1), systemColor(SysColor::Window));
            painter->setPen(systemColor(SysColor::BtnShadow));
            painter->drawRect(box);
            painter->setPen(systemColor(SysColor::WindowText));
            painter->drawLine(midX - 2, midY, midX + 2, midY);
            if (!item->isExpanded())
                painter->drawLine(midX, midY - 2, midX, midY + 2);
        }
    }
    painter->restore();
}

bool TTreeView::ShowOwnHint(const QPoint& globalPos, QWidget* at) {
    if (at != viewport())
        return false;
    const QPoint local = viewport()->mapFromGlobal(globalPos);
    QTreeWidgetItem* item = itemAt(local);
    if (!item)
        return false;
    const QRect shown = visualItemRect(item);
    // The text is assumed to start 4 px after the icon. With row left 40, a 16 px icon and 300 px
    // of text in a 320 px viewport, 60+300 > 320, so the hint is shown.
    const int textLeft = shown.left() + (item->icon(0).isNull() ? 0 : iconSize().width()) + 4;
    if (textLeft + QFontMetrics(font()).horizontalAdvance(item->text(0)) <= viewport()->width())
        return false;
    QToolTip::showText(globalPos, item->text(0), viewport(), shown);
    return true;
}
