/*
 * Lays a toolbar's child controls out in one line when docked and in wrapped lines when floating,
 * sizes the toolbar to them, and draws the lines between wrapped rows. childEvent records each
 * child widget in order_ in insertion order and installs an event filter, so a child's resize,
 * show or hide re-runs Arrange. items turns OrderList into layout items index by index, layoutFor
 * passes them with the dock's options to toolbarlayout::layout and optionally moves the controls,
 * and doArrange applies the result and asks the dock to re-place its bars when the outer size no
 * longer matches. Paired controls swap visibility between vertical and horizontal layouts.
 */
#include "docking/toolbar.h"

#include "docking/floatparent.h"
#include "platform/alignlayout.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"

#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

TCustomToolbar::TCustomToolbar(QWidget* parent) : TCustomToolWindow(parent) {}

void TCustomToolbar::SetFloatRightX(int x) {
    // Negative values clamp to 0, which means one unwrapped line, and the new width is laid out at
    // once.
    floatRightX_ = std::max(0, x);
    Arrange();
}

QWidget* TCustomToolbar::clientFiller() const {
    // Answers the first live control in order aligned alClient; it never becomes a line item and
    // only sets a minimum size.
    for (const QPointer<QWidget>& w : order_)
        if (w && alignOf(w) == kdl::alClient)
            return w;
    return nullptr;
}

QVector<QWidget*> TCustomToolbar::OrderList() const {
    QVector<QWidget*> list;
    // Skips destroyed controls and ones reparented elsewhere, so items, blanks and widgets built
    // from this list share indexes.
    for (const QPointer<QWidget>& w : order_)
        if (w && w->parentWidget() == this)
            list.append(w);
    return list;
}

void TCustomToolbar::childEvent(QChildEvent* event) {
    TCustomToolWindow::childEvent(event);
    if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType()) {
        auto* w = static_cast<QWidget*>(event->child());
        // A widget seen again keeps its place and is not filtered twice.
        if (!order_.contains(w)) {
            order_.append(w);
            w->installEventFilter(this);
        }
        Arrange();
    } else if (event->type() == QEvent::ChildRemoved) {
        // The child may be half destroyed: compare addresses only.
        const QObject* child = event->child();
        // Also drops entries whose widget is already gone.
        order_.removeIf(
            [child](const QPointer<QWidget>& w) { return !w || static_cast<QObject*>(w.data()) == child; });
        Arrange();
    }
}

bool TCustomToolbar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // Only direct children re-arrange the bar; the event is always passed on, never consumed
        // here.
        if (watched->parent() == this)
            Arrange();
        break;
    default:
        break;
    }
    return TCustomToolWindow::eventFilter(watched, event);
}

void TCustomToolbar::AddPairedControls(QWidget* verticalOnly, QWidget* horizontalOnly) {
    // QPointers let a destroyed control simply stop matching its pair.
    pairs_.append(std::make_pair(QPointer<QWidget>(verticalOnly), QPointer<QWidget>(horizontalOnly)));
    Arrange();
}

int TCustomToolbar::pairedShownWhen(const QWidget* w) const {
    // Answers for the first pair naming w, scanning in the order pairs were added.
    for (const auto& pair : pairs_) {
        if (pair.first == w)
            return 1;
        if (pair.second == w)
            return 0;
    }
    return -1;
}

QVector<toolbarlayout::Item> TCustomToolbar::items(bool vertical) const {
    QVector<toolbarlayout::Item> list;
    for (QWidget* w : OrderList()) {
        toolbarlayout::Item item;
        // A control added while the toolbar is shown counts as shown unless hidden on purpose.
        const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        // The client-filling control is never part of the line; it only raises the size.
        item.visible = !hidden && alignOf(w) != kdl::alClient;
        if (const int shownWhenVertical = pairedShownWhen(w); shownWhenVertical >= 0)
            item.visible = (shownWhenVertical == 1) == vertical;
        if (auto* sep = qobject_cast<TToolbarSep*>(w)) {
            item.separator = true;
            item.sizeHorz = sep->SizeHorz();
            item.sizeVert = sep->SizeVert();
        } else {
            item.size = w->size();
        }
        list.append(item);
    }
    return list;
}

int TCustomToolbar::DockedSize(bool vertical) const {
    // For example, controls giving a row thickness of 22 and a horizontal filler hinting 19x25
    // give 25.
    int t = toolbarlayout::rowThickness(items(vertical), vertical);
    // A control filling the toolbar (the menu bar's) asks for its own height.
    if (QWidget* filler = clientFiller(); filler && !filler->isHidden())
        t = std::max(t, vertical ? filler->sizeHint().width() : filler->sizeHint().height());
    return t;
}

toolbarlayout::Result TCustomToolbar::layoutFor(TDock* dock, bool apply) const {
    toolbarlayout::Options o;
    o.vertical = dock && dock->Vertical();
    QVector<toolbarlayout::Item> list = items(o.vertical);
    o.floating = !dock;
    o.floatRightX = floatRightX_;
    // Only the dock the bar sits in has a row for it; for any other dock the thickness starts at
    // 0.
    if (dock && dock == DockedTo()) {
        const QVector<int> rows = dock->RowSizes();
        if (DockRow() >= 0 && DockRow() < rows.size())
            o.dockRowThickness = rows[DockRow()];
    }
    // A menu-bar style toolbar with nothing from the dock falls back to its own docked size.
    if (o.dockRowThickness == 0 && clientFiller())
        o.dockRowThickness = DockedSize(o.vertical);
    // One flag per control, parallel to list, telling the layout which separators are blank.
    QVector<bool> blanks;
    for (QWidget* w : OrderList()) {
        auto* sep = qobject_cast<TToolbarSep*>(w);
        blanks.append(sep && sep->Blank());
    }
    toolbarlayout::Result r = toolbarlayout::layout(list, o, blanks);
    // A control filling the toolbar (the menu bar's) needs at least its own size.
    if (QWidget* filler = clientFiller(); filler && !filler->isHidden())
        r.clientSize = r.clientSize.expandedTo(filler->sizeHint());
    if (dock) {
        // Docked: as thick as the row, and as long as the dock when full-size.
        const QMargins frame = DockedFrame(dock);
        QSize s = r.clientSize;
        if (o.vertical) {
            s.setWidth(std::max(s.width(), o.dockRowThickness));
            if (FullSize())
                s.setHeight(std::max(0, dock->DockClientRect().height() - frame.top() - frame.bottom()));
        } else {
            s.setHeight(std::max(s.height(), o.dockRowThickness));
            if (FullSize())
                s.setWidth(std::max(0, dock->DockClientRect().width() - frame.left() - frame.right()));
        }
        r.clientSize = s;
    }
    if (apply) {
        const QVector<QWidget*> widgets = OrderList();
        // Docked controls are offset by the frame's top-left so they sit inside it.
        const QPoint origin = dock ? QPoint(DockedFrame(dock).left(), DockedFrame(dock).top()) : QPoint();
        for (int i = 0; i < widgets.size(); ++i) {
            // Paired controls switch first.
            if (pairedShownWhen(widgets[i]) >= 0)
                widgets[i]->setVisible(list[i].visible);
        }
        // Hidden items get no geometry; only visible ones are moved.
        for (int i = 0; i < widgets.size(); ++i)
            if (list[i].visible) {
                widgets[i]->setGeometry(list[i].bounds.translated(origin));
                // Shown once the control is fully built (this may run while it is being added).
                if (widgets[i]->isHidden())
                    QTimer::singleShot(0, widgets[i], [w = widgets[i]] {
                        if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                            w->show();
                    });
            }
        // Docked bars keep no line separators; the member is mutable so this const method can
        // store them.
        lineSeparators_ = dock ? QVector<toolbarlayout::LineSeparator>() : r.lineSeparators;
    }
    return r;
}

QSize TCustomToolbar::ClientSizeFor(TDock* dock) const {
    // A dry run: without apply, neither controls nor lineSeparators_ change.
    return layoutFor(dock, false).clientSize;
}

QVector<toolbarlayout::FloatingChoice> TCustomToolbar::FloatingChoices() const {
    // The available width is the larger of the current width and the floating client width.
    return toolbarlayout::floatingChoices(items(false), std::max(width(), ClientSizeFor(nullptr).width()));
}

void TCustomToolbar::doArrange() {
    TDock* dock = DockedTo();
    // Nothing to do while neither docked nor inside its float parent.
    if (!dock && parentWidget() != FloatParent())
        return;
    const toolbarlayout::Result r = layoutFor(dock, true);
    if (auto* layout = dynamic_cast<AlignLayout*>(this->layout()))
        layout->setContentsMargins(dock ? DockedFrame(dock) : QMargins());
    if (dock) {
        const QSize outer = OuterSizeFor(dock);
        // Skipped while the dock is already arranging, so the two never recurse; a full-size bar
        // compares only its thickness since its length follows the dock.
        if (!dock->arranging_ &&
            (FullSize() ? (dock->Vertical() ? outer.width() != width() : outer.height() != height())
                        : outer != size()))
            dock->ArrangeBars();
    } else {
        placeFloating();
    }
    update();
}

void TCustomToolbar::AfterLoad() {
    // Loaded controls keep the order of their stored positions in the dock's direction.
    const bool vertical = DockedTo() ? DockedTo()->Vertical()
                                     : (qobject_cast<TDock*>(parentWidget()) &&
                                        static_cast<TDock*>(parentWidget())->Vertical());
    // Stable, so controls at equal positions keep their insertion order; loaded order follows y
    // when vertical, x otherwise.
    std::stable_sort(order_.begin(), order_.end(),
                     [vertical](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
                         if (!a || !b)
                             return false;
                         return vertical ? a->y() < b->y() : a->x() < b->x();
                     });
    TCustomToolWindow::AfterLoad();
}

void TCustomToolbar::paintEvent(QPaintEvent* event) {
    TCustomToolWindow::paintEvent(event);
    if (DockedTo())
        return;
    QPainter p(this);
    for (const toolbarlayout::LineSeparator& line : std::as_const(lineSeparators_)) {
        if (line.blank)
            continue;
        // Each non-blank line is a shadow row then a highlight row just above the line's position,
        // inset one pixel on each side.
        p.fillRect(QRect(1, line.across - 4, width() - 2, 1), systemColor(SysColor::BtnShadow));
        p.fillRect(QRect(1, line.across - 3, width() - 2, 1), systemColor(SysColor::BtnHighlight));
    }
}

void TCustomToolbar::ResizeFloating(const QSize& client, const QPoint& topLeft) {
    // A toolbar steps through the layouts its wrap widths give: the widest that fits.
    const QVector<toolbarlayout::FloatingChoice> choices =
        toolbarlayout::floatingChoices(items(false), std::max(client.width(), width()));
    if (!choices.isEmpty()) {
        toolbarlayout::FloatingChoice chosen = choices.last();
        // Takes the first choice, in list order, whose width fits the request, else the last one;
        // with widths 200, 120, 60 in that order and a request of 130 it picks 120.
        for (const toolbarlayout::FloatingChoice& c : choices)
            if (c.clientSize.width() <= client.width()) {
                chosen = c;
                break;
            }
        floatRightX_ = chosen.floatRightX;
    }
    TCustomToolWindow::ResizeFloating(client, topLeft);
    Arrange();
}

TToolbar::TToolbar(QWidget* parent) : TCustomToolbar(parent) {}

// ---- TToolbarSep ----

TToolbarSep::TToolbarSep(QWidget* parent) : TCustomControl(parent) {
    // The default null parent also throws, so a separator is always built on a toolbar.
    if (!qobject_cast<TCustomToolbar*>(parent))
        throw EInvalidOperation(QStringLiteral("TToolbarSep can only be placed on a TToolbar"));
    // Starts sizeHorz_ wide and 8 high.
    resize(sizeHorz_, 8);
}

void TToolbarSep::SetBlank(bool on) {
    blank_ = on;
    update();
}

void TToolbarSep::SetSizeHorz(int v) {
    // Negative sizes clamp to 0; the toolbar re-lays out because these sizes feed its items.
    sizeHorz_ = std::max(0, v);
    relayout();
}

void TToolbarSep::SetSizeVert(int v) {
    sizeVert_ = std::max(0, v);
    relayout();
}

void TToolbarSep::relayout() {
    if (auto* bar = qobject_cast<TCustomToolbar*>(parentWidget()))
        bar->Arrange();
}

void TToolbarSep::paintEvent(QPaintEvent*) {
    if (blank_)
        return;
    QPainter p(this);
    auto* bar = qobject_cast<TCustomToolbar*>(parentWidget());
    // Floating and horizontal docks draw a vertical line; only a vertical dock draws a horizontal
    // one.
    const bool vertical = bar && bar->DockedTo() && bar->DockedTo()->Vertical();
    const QColor shadow = systemColor(SysColor::BtnShadow), light = systemColor(SysColor::BtnHighlight);
    if (vertical) {
        p.fillRect(QRect(0, height() / 2 - 1, width(), 1), shadow);
        p.fillRect(QRect(0, height() / 2, width(), 1), light);
    } else {
        // Shadow then highlight, centred: a width of 6 puts them at x=2 and x=3.
        p.fillRect(QRect(width() / 2 - 1, 0, 1, height()), shadow);
        p.fillRect(QRect(width() / 2, 0, 1, height()), light);
    }
}

void TToolbarSep::mousePressEvent(QMouseEvent* event) {
    // The toolbar's drag starts on its separators too.
    event->ignore();
}

void TToolbarSep::mouseDoubleClickEvent(QMouseEvent* event) {
    // Double clicks pass through to the toolbar as well.
    event->ignore();
}
