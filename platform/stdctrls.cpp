/*
 * Implements the standard controls and registers them with the component registry under their
 * class names. TPanel paints its own background and bevels, and TImageList loads pixmaps by
 * resource name. TTreeView builds its nodes from a JSON array, switches icons between each node's
 * image and selected-image index on every selection change, and reshapes keyboard and mouse
 * handling. TStatusBar lays out and paints panels. drawBevel is the shared edge painter used by
 * the panel and the status bar.
 */
#include "platform/stdctrls.h"

#include "platform/components.h"
#include "platform/graphics.h"

#include <QHeaderView>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

void registerStandardControls() {
    auto& r = ComponentRegistry::instance();
    r.add<TPanel>("TPanel");
    r.add<TImageList>("TImageList");
    r.add<TTreeView>("TTreeView");
    r.add<TStatusBar>("TStatusBar");
}

// Draws four one-pixel lines on the rectangle's outermost pixels: top and left in one colour,
// right and bottom in the other, with the colours swapped between raised and lowered.
void drawBevel(QPainter& p, const QRect& r, bool raised) {
    const QColor light = systemColor(SysColor::BtnHighlight), dark = systemColor(SysColor::BtnShadow);
    p.setPen(raised ? light : dark);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(raised ? dark : light);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// ---- TPanel

TPanel::TPanel(QWidget* parent) : QFrame(parent) { setAutoFillBackground(false); }

void TPanel::SetColor(uint c) {
    color_ = c;
    update();
}

QRect TPanel::paintFrame(QPainter& p) {
    QRect r = rect();
    p.fillRect(r, resolveColor(color_));
    // Each bevel step draws one edge and shrinks the rectangle by a pixel on every side. bvSpace
    // shrinks without drawing, so a bevel width of 2 takes 2 pixels from each side either way.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        for (int i = 0; i < bevelWidth_; ++i) {
            if (cut != bvSpace)
                drawBevel(p, r, cut == bvRaised);
            r.adjust(1, 1, -1, -1);
        }
    };
    // The order is outer bevel, border gap, inner bevel. With bevel width 1, border 2 and both
    // bevels set, the returned rectangle is 4 pixels in from each edge.
    bevel(outer_);
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    bevel(inner_);
    return r;
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect inner = paintFrame(p);
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inner, Qt::AlignCenter, caption_);
    }
}

// ---- TImageList

void TImageList::SetBitmaps(const QStringList& names) {
    names_ = names;
    images_.clear();
    // One pixmap per name, in the same order, so a position in the list is the image index that
    // tree nodes refer to.
    for (const QString& n : names)
        images_.append(keyedByLowerLeft(loadBitmapResource(n)));
}

// ---- TTreeView

TTreeView::TTreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setItemsExpandable(true);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    // Icons are redrawn before OnChange is raised, so handlers already see the selected node's
    // selected image.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        refreshIcons();
        emit OnChange();
    });
}

void TTreeView::SetHideSelection(bool on) {
    hideSelection_ = on;
    QPalette pal = palette();
    // With HideSelection on, the palette keeps its own inactive highlight colours.
    if (!on) {
        // Keep the selection looking the same while the tree has no focus.
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     pal.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(pal);
}

void TTreeView::SetFont(const FontSpec& f) {
    font_ = f;
    setFont(makeFont(f));
    QPalette pal = palette();
    // The font spec's colour becomes the palette's text colour, so node text follows the font.
    pal.setColor(QPalette::Text, resolveColor(f.color));
    setPalette(pal);
}

void TTreeView::SetImages(TImageList* images) {
    images_ = images;
    if (images_)
        setIconSize(QSize(16, 16));
    refreshIcons();
}

namespace {
// Item data roles above Qt::UserRole hold each node's image indices and its Data value from the
// JSON.
enum Role { ImageRole = Qt::UserRole + 1, SelectedRole, StateRole, OverlayRole, DataRole };
}

// Recursively creates one item per JSON object, under parent or at top level when parent is null.
// Missing indices read as -1 and Data as 0, and each node's Items array becomes its children.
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
    // Signals are blocked while the tree is cleared and rebuilt, so OnChange does not fire for
    // removed items. The tree then starts fully collapsed.
    const QSignalBlocker block(this);
    clear();
    addNodes(nullptr, items);
    collapseAll();
    refreshIcons();
}

void TTreeView::refreshIcons() {
    if (!images_)
        return;
    QTreeWidgetItem* sel = Selected();
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        // The selected node shows its SelectedIndex image and every other node its ImageIndex. An
        // index outside the image list gives a null pixmap, which clears the icon.
        const int idx = (*it)->data(0, *it == sel ? SelectedRole : ImageRole).toInt();
        (*it)->setIcon(0, QIcon(images_->Image(idx)));
    }
}

QTreeWidgetItem* TTreeView::Selected() const {
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

void TTreeView::Select(QTreeWidgetItem* item) {
    if (item)
        setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    else
        clearSelection();
}

// Counts items in QTreeWidgetItemIterator's pre-order, collapsed ones included. Each lookup walks
// from the first node.
int TTreeView::AbsoluteIndex(const QTreeWidgetItem* item) const {
    if (!item)
        return -1;
    int index = 0;
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it, ++index)
        if (*it == item)
            return index;
    return -1;
}

QTreeWidgetItem* TTreeView::ItemByAbsoluteIndex(int index) const {
    if (index < 0)
        return nullptr;
    // index is counted down while walking. For index 2 the third item visited is returned, and an
    // index past the end gives null.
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
    // Character keys are printable characters plus carriage return, newline, backspace, tab and
    // escape.
    const bool character = !text.isEmpty() && (text[0].isPrint() || text[0] == '\r' || text[0] == '\n' ||
                                               text[0] == '\b' || text[0] == '\t' || text[0] == QChar(27));
    // Tab and Control or Alt combinations skip OnKeyPress. A newline is passed as a carriage
    // return, and a handler that clears the key swallows it. Other non-printable characters such
    // as Enter, Backspace and Escape go on to QTreeWidget.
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
    // The press is recorded before the empty-space check, so a left press on empty space followed
    // by a release still raises OnClick.
    leftPressed_ = event->button() == Qt::LeftButton;
    // A click on empty space keeps the selection.
    if (!indexAt(event->position().toPoint()).isValid())
        return;
    QTreeWidget::mousePressEvent(event);
}

void TTreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    // OnClick follows only a left press seen by this tree, and comes after the base class has
    // updated the selection.
    if (event->button() == Qt::LeftButton && leftPressed_) {
        leftPressed_ = false;
        emit OnClick();
    }
}

// ---- TStatusBar

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QJsonArray TStatusBar::Panels() const {
    QJsonArray a;
    for (const Panel& p : panels_)
        a.append(QJsonObject{{"Text", p.text}, {"Width", p.width}, {"Bevel", int(p.bevel)}});
    return a;
}

void TStatusBar::SetPanels(const QJsonArray& panels) {
    panels_.clear();
    for (const QJsonValue& v : panels) {
        const QJsonObject o = v.toObject();
        Panel p;
        p.text = o.value("Text").toString();
        p.width = o.value("Width").toInt(50);
        const QString bevel = o.value("Bevel").toString("pbLowered");
        // Any name other than pbNone or pbRaised, and any Bevel that is not a string, gives
        // pbLowered.
        p.bevel = bevel == "pbNone" ? pbNone : bevel == "pbRaised" ? pbRaised : pbLowered;
        panels_.append(p);
    }
    update();
}

void TStatusBar::SetFont(const FontSpec& f) {
    // The spec is kept so the Font property reads back what was set.
    font_ = f;
    setFont(makeFont(f));
}

QString TStatusBar::PanelText(int index) const { return panels_.value(index).text; }

void TStatusBar::SetPanelText(int index, const QString& text) {
    if (index < 0 || index >= panels_.size() || panels_[index].text == text)
        return;
    panels_[index].text = text;
    update(PanelRect(index));
}

// Each panel starts where the previous panel's width ends, with no gap, and its rectangle is 2
// pixels narrower than its slot. With widths 100 and 80 in a 300-pixel bar, panel 0 is 98 wide at
// x 0 and the last panel is 198 wide at x 100.
QRect TStatusBar::PanelRect(int index) const {
    int x = 0;
    for (int i = 0; i < panels_.size(); ++i) {
        const bool last = i == panels_.size() - 1;
        const int w = last ? std::max(0, width() - x) : panels_[i].width;
        if (i == index)
            return QRect(x, 2, w - 2, height() - 2);
        x += panels_[i].width;
    }
    return {};
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // With WA_OpaquePaintEvent set, the whole bar is filled before the panels are drawn over it.
    p.fillRect(rect(), systemColor(SysColor::BtnFace));
    p.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < panels_.size(); ++i) {
        const QRect r = PanelRect(i);
        if (panels_[i].bevel != pbNone)
            drawBevel(p, r, panels_[i].bevel == pbRaised);
        p.setPen(systemColor(SysColor::BtnText));
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, panels_[i].text);
    }
    if (sizeGrip_) {
        // A small diagonal grip in the corner, as desktop status bars draw it.
        const QRect g(width() - 13, height() - 13, 12, 12);
        // Three groups of diagonals, each 4 pixels further toward the corner, with one highlight
        // line above two shadow lines.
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
