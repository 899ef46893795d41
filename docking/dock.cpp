/*
 * Lays out dockable tool windows along a form edge. TDock keeps weak pointers to its docked
 * windows in bars_ and places them in rows through docklayout::arrangeBars. It sets its own
 * thickness to fit and paints a tiled background and bound lines. A TCustomToolWindow is the child
 * of either a TDock or its own TFloatParent; moveTo switches between the two, keeps bars_ in step,
 * and re-arranges both docks involved. A drag runs through a DockDrag, and finishDrag turns the
 * drop outline into a dock row and position or into a floating position. Dock and windows each
 * guard against re-entry with arranging_. The updating_ and updateCount_ counters hold arrangement
 * back until the matching EndUpdate call.
 */
#include "docking/dock.h"

#include "docking/dockdrag.h"
#include "docking/docklayout.h"
#include "docking/floatparent.h"
#include "docking/toolbarbutton.h"
#include "platform/alignlayout.h"
#include "platform/components.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/tform.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// The walk up the parents starts at the widget itself and returns the first TForm found, or null.
TForm* formOf(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(w))
            return form;
    return nullptr;
}

// The form itself or its client area: where controls "directly on the form" live.
bool isFormArea(const QWidget* widget) {
    // A form counts, and so does the form's client widget.
    if (qobject_cast<const TForm*>(widget))
        return true;
    const TForm* form = formOf(widget);
    return form && form->ClientWidget() == widget;
}

QRect workArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the work area is an empty rectangle.
    return screen ? screen->availableGeometry() : QRect();
}

// kFrame is the docked border on every side. kGrip is the extra depth on the leading edge when a
// drag grip shows.
constexpr int kFrame = 2, kGrip = 9;

// Hidden on purpose, not merely not shown yet (a window created after its form was shown).
bool explicitlyHidden(const QWidget* w) {
    // WA_WState_ExplicitShowHide is set only after show or hide was called. A widget that has
    // never been shown is hidden but lacks the flag, so it still counts as visible here.
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

} // namespace

// ---- TDock ----

TDock::TDock(QWidget* parent) : TCustomControl(parent) {
    // A null parent is allowed; any other parent must sit under a form.
    if (parent && !formOf(parent))
        throw EInvalidOperation(QStringLiteral("TDock must be owned by a form"));
    // The parent itself is checked too, not only its ancestors.
    for (QWidget* w = parent; w; w = w->parentWidget())
        if (qobject_cast<TDock*>(w) || qobject_cast<TCustomToolWindow*>(w))
            throw EInvalidOperation(
                QStringLiteral("A TDock control cannot be placed inside a tool window or another TDock"));
    // Every new dock starts at the top with alTop alignment.
    SetPosition(dpTop);
}

TDock::~TDock() {
    // The windows go with the dock; they must not call back into it.
    for (const QPointer<TCustomToolWindow>& w : std::as_const(bars_))
        if (w)
            w->dockedTo_ = nullptr;
    bars_.clear();
}

void TDock::setVisible(bool visible) {
    // Only hiding is refused; showing passes through.
    if (!visible)
        throw EInvalidOperation(QStringLiteral("Cannot hide a TDock"));
    TCustomControl::setVisible(visible);
}

void TDock::SetAllowDrag(bool on) {
    if (allowDrag_ == on)
        return;
    allowDrag_ = on;
    // Each window re-arranges first, because its grip margin depends on AllowDrag; the rows are
    // laid out after that.
    for (TCustomToolWindow* w : DockList())
        w->Arrange();
    ArrangeBars();
}

void TDock::SetBackground(const QPixmap& picture) {
    background_ = picture;
    // The cached transparent version is dropped so that the next paint rebuilds it from the new
    // picture.
    preparedBackground_ = QPixmap();
    update();
    for (TCustomToolWindow* w : DockList())
        w->update();
}

void TDock::SetBackgroundOnToolbars(bool on) {
    backgroundOnToolbars_ = on;
    for (TCustomToolWindow* w : DockList())
        w->update();
}

void TDock::SetBackgroundTransparent(bool on) {
    backgroundTransparent_ = on;
    preparedBackground_ = QPixmap();
    update();
}

void TDock::SetBoundLines(TDockBoundLines lines) {
    if (boundLines_ == lines)
        return;
    boundLines_ = lines;
    ArrangeBars();
    update();
}

void TDock::SetFixAlign(bool on) {
    fixAlign_ = on;
    ArrangeBars();
}

void TDock::SetLimitToOneRow(bool on) {
    limitToOneRow_ = on;
    ArrangeBars();
}

void TDock::SetPosition(TDockPosition p) {
    // The position can still be set to its current value when windows are docked.
    if (p != position_ && !DockList().isEmpty())
        throw EInvalidOperation(
            QStringLiteral("Cannot change Position of a TDock if it already contains controls"));
    position_ = p;
    // The table is indexed by the position: top, bottom, left, right in that order.
    static const kdl::TAlign aligns[] = {kdl::alTop, kdl::alBottom, kdl::alLeft, kdl::alRight};
    SetAlign(aligns[p]);
}

QVector<TCustomToolWindow*> TDock::DockList() const {
    QVector<TCustomToolWindow*> list;
    // Entries whose windows were deleted read null and are left out.
    for (const QPointer<TCustomToolWindow>& w : bars_)
        if (w)
            list.append(w);
    return list;
}

QMargins TDock::boundMargins() const {
    // A dock less than 2 pixels in either direction has no bound lines and no margins.
    if (width() < 2 || height() < 2)
        return {};
    return {boundLines_.testFlag(blLeft) ? 1 : 0, boundLines_.testFlag(blTop) ? 1 : 0,
            boundLines_.testFlag(blRight) ? 1 : 0, boundLines_.testFlag(blBottom) ? 1 : 0};
}

QRect TDock::DockClientRect() const {
    return rect().marginsRemoved(boundMargins());
}

void TDock::EndUpdate() {
    // Only the call that brings the count back to zero arranges; extra calls at zero do nothing.
    if (updating_ > 0 && --updating_ == 0)
        ArrangeBars();
}

void TDock::insertBar(TCustomToolWindow* window) {
    // A window that is already listed is not added twice, but the bars are still arranged and the
    // signal still emitted.
    if (!DockList().contains(window))
        bars_.append(window);
    ArrangeBars();
    emit OnInsertRemoveBar(this, true, window);
}

void TDock::removeBar(TCustomToolWindow* window) {
    bars_.removeAll(window);
    ArrangeBars();
    emit OnInsertRemoveBar(this, false, window);
}

void TDock::childEvent(QChildEvent* event) {
    TCustomControl::childEvent(event);
    if (event->type() == QEvent::ChildRemoved) {
        // A window destroyed while docked leaves a null entry behind.
        const qsizetype before = bars_.size();
        bars_.removeAll(nullptr);
        // Any QPointer entry cleared by the deletion is dropped. The rearrangement is deferred to
        // the event loop so that it runs after the removal has finished.
        if (bars_.size() != before)
            QTimer::singleShot(0, this, [this] { ArrangeBars(); });
    }
}

void TDock::ArrangeBars() {
    // The bars are not arranged while updates are held, while loading, or from within an
    // arrangement already running.
    if (updating_ > 0 || IsLoading() || arranging_)
        return;
    arranging_ = true;
    // The dock is raised above its siblings on each pass.
    raise();
    // Docked windows are placed by the rows, never by an alignment in the dock.
    if (auto* aligned = dynamic_cast<AlignLayout*>(layout()))
        for (TCustomToolWindow* w : DockList())
            if (aligned->indexOf(w) >= 0)
                aligned->removeWidget(w);
    const bool vertical = Vertical();
    QVector<TCustomToolWindow*> windows;
    QVector<docklayout::Bar> bars;
    for (TCustomToolWindow* w : DockList()) {
        // Explicitly hidden windows take no room but keep their stored row and position.
        if (explicitlyHidden(w))
            continue;
        docklayout::Bar b;
        b.row = w->dockRow_;
        b.pos = w->dockPos_;
        const QSize outer = w->OuterSizeFor(this);
        b.length = vertical ? outer.height() : outer.width();
        b.dockedSize = w->DockedSize(vertical);
        b.fullSize = w->fullSize_;
        // id indexes windows, so each bar can be matched to its window after arrangeBars reorders
        // the list.
        b.id = int(windows.size());
        windows.append(w);
        bars.append(b);
    }
    const QMargins current = boundMargins();
    // The length available excludes the bound lines the dock has now.
    const int length =
        vertical ? height() - current.top() - current.bottom() : width() - current.left() - current.right();
    QVector<docklayout::Bar>& ordered = bars;
    const docklayout::Arrangement a =
        docklayout::arrangeBars(ordered, std::max(0, length), vertical, limitToOneRow_, fixAlign_);
    rowSizes_ = a.rowSizes;

    // New thickness first, so that the bound lines and the client area are known.
    const QMargins lines =
        a.thickness >= 2
            ? QMargins(boundLines_.testFlag(blLeft) ? 1 : 0, boundLines_.testFlag(blTop) ? 1 : 0,
                       boundLines_.testFlag(blRight) ? 1 : 0, boundLines_.testFlag(blBottom) ? 1 : 0)
            : QMargins();
    // A horizontal dock with thickness 26 and top and bottom lines becomes 28 high.
    const int total = a.thickness + (vertical ? lines.left() + lines.right() : lines.top() + lines.bottom());
    const QSize oldSize = size();
    if (vertical && width() != total)
        SetWidth(total);
    else if (!vertical && height() != total)
        SetHeight(total);

    const bool mirrored = position_ == dpBottom || position_ == dpRight;
    for (int i = 0; i < ordered.size(); ++i) {
        TCustomToolWindow* w = windows[ordered[i].id];
        const docklayout::Bar& b = ordered[i];
        w->dockRow_ = b.row;
        w->dockPos_ = b.pos;
        QRect r = b.bounds;
        // With thickness 50, a row spanning 0 to 25 moves to 50 - 25 - 1 = 24, so it spans 24 to
        // 49.
        if (mirrored) {
            // Rows count outwards from the form's edge: the bottom and right docks lay them backwards.
            if (vertical)
                r.moveLeft(a.thickness - r.right() - 1);
            else
                r.moveTop(a.thickness - r.bottom() - 1);
        }
        r.translate(lines.left(), lines.top());
        // The window's arranging_ flag keeps its resizeEvent from calling Arrange while the dock
        // sets its geometry; Arrange is then called once on its own.
        w->arranging_ = true;
        w->setGeometry(r);
        w->arranging_ = false;
        w->Arrange();
    }
    arranging_ = false;
    // OnResize is emitted only when the thickness actually changed.
    if (size() != oldSize)
        emit OnResize();
    update();
}

QPixmap TDock::PreparedBackground() const {
    // Without transparency, the picture is used as it is.
    if (background_.isNull() || !backgroundTransparent_)
        return background_;
    if (preparedBackground_.isNull()) {
        QImage image = background_.toImage().convertToFormat(QImage::Format_RGB32);
        // In RGB32 every pixel carries full alpha, so pixels equal to the lower-left one are
        // replaced by the dock colour. The result is cached until the picture or the transparency
        // setting changes.
        const QRgb key = image.pixel(0, image.height() - 1);
        const QRgb fill = resolveColor(Color()).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == key)
                    line[x] = fill;
        }
        preparedBackground_ = QPixmap::fromImage(image);
    }
    return preparedBackground_;
}

void TDock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The dock colour fills everything first, so the bound-line areas and any space not covered by
    // the tiles show it.
    p.fillRect(rect(), resolveColor(Color()));
    const QRect client = DockClientRect();
    const QPixmap tile = PreparedBackground();
    // Tiles start at the client area's top-left, inside the bound lines.
    if (!tile.isNull() && client.width() > 0 && client.height() > 0)
        p.drawTiledPixmap(client, tile);
    if (width() < 2 || height() < 2)
        return;
    // The top and left lines are drawn in shadow and the bottom and right lines in highlight, so
    // the dock looks sunken.
    const QColor shadow = systemColor(SysColor::BtnShadow), light = systemColor(SysColor::BtnHighlight);
    if (boundLines_.testFlag(blTop))
        p.fillRect(0, 0, width(), 1, shadow);
    if (boundLines_.testFlag(blLeft))
        p.fillRect(0, 0, 1, height(), shadow);
    if (boundLines_.testFlag(blBottom))
        p.fillRect(0, height() - 1, width(), 1, light);
    if (boundLines_.testFlag(blRight))
        p.fillRect(width() - 1, 0, 1, height(), light);
}

void TDock::contextMenuEvent(QContextMenuEvent* event) {
    // With no popup menu, the event is ignored so that the parent can handle it.
    if (popupMenu_) {
        popupMenu_->Popup(event->globalPos());
        event->accept();
    } else {
        event->ignore();
    }
}

void TDock::resizeEvent(QResizeEvent* event) {
    TCustomControl::resizeEvent(event);
    // Only a change along the dock's length re-arranges the bars, since thickness changes come
    // from ArrangeBars itself.
    const bool lengthChanged = Vertical() ? event->size().height() != event->oldSize().height()
                                          : event->size().width() != event->oldSize().width();
    if (lengthChanged && !arranging_)
        ArrangeBars();
}

// ---- TCustomToolWindow ----

TCustomToolWindow::TCustomToolWindow(QWidget* parent) : TCustomControl(parent) {
    // A null parent is allowed; otherwise the parent must be a dock or the form's area.
    if (parent) {
        TForm* form = formOf(parent);
        if (!form)
            throw EInvalidOperation(QStringLiteral("Tool windows must be owned by a form"));
        if (!qobject_cast<TDock*>(parent) && !isFormArea(parent))
            throw EInvalidOperation(
                QStringLiteral("A tool window can only be placed on a TDock or directly on the form"));
    }
    // The whole rectangle is painted by paintDockedFrame, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The floating window exists from the start, even for a window that is docked.
    floatParent_ = new TFloatParent(this, formOf(parent));
    // The form's showing, hiding, minimising and moving show or hide the floating window.
    if (TForm* form = formOf(parent)) {
        formWatched_ = form;
        form->installEventFilter(this);
    }
    // The application's active state drives the caption shading and HideWhenInactive.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { UpdateFloatingVisibility(state == Qt::ApplicationActive); });
    // A window created on a dock is docked there once its layout is applied (or right away).
    if (auto* dock = qobject_cast<TDock*>(parent))
        QTimer::singleShot(0, this, [this, dock = QPointer<TDock>(dock)] {
            if (dock && !dockedTo_ && parentWidget() == dock)
                SetDockedTo(dock);
        });
}

TCustomToolWindow::~TCustomToolWindow() {
    // The drag is deleted before any state it may read goes away.
    delete drag_;
    drag_ = nullptr;
    if (TDock* dock = dockedTo_) {
        dockedTo_ = nullptr;
        // The dock list is updated directly, and the dock's rearrangement is deferred until this
        // window is fully gone.
        dock->bars_.removeAll(this);
        QTimer::singleShot(0, dock, [dock] { dock->ArrangeBars(); });
    }
    // The floating window may be this window's parent (floating) or a sibling
    // owned by the form; when it goes first it clears floatParent_ itself.
    if (TFloatParent* fp = floatParent_) {
        // The window is detached from the floating window before that is deleted, so deleting it
        // does not delete this window a second time.
        if (parentWidget() == fp)
            setParent(nullptr);
        delete fp;
    }
}

void TCustomToolWindow::floatParentDestroyed() {
    floatParent_ = nullptr;
}

bool TCustomToolWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only undocked windows follow the form's show, hide, state, move and resize events.
    if (watched == formWatched_ && !dockedTo_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::Move:
        case QEvent::Resize:
            UpdateFloatingVisibility(qApp->applicationState() == Qt::ApplicationActive);
            break;
        default:
            break;
        }
    }
    return TCustomControl::eventFilter(watched, event);
}

TForm* TCustomToolWindow::OwnerForm() const {
    if (TForm* f = formOf(this))
        return f;
    // A floating window is not under its form, so the form is reached through the floating
    // window's parent.
    return floatParent_ ? formOf(floatParent_->parentWidget()) : nullptr;
}

void TCustomToolWindow::AfterLoad() {
    if (!dockedTo_) {
        if (auto* dock = qobject_cast<TDock*>(parentWidget()))
            SetDockedTo(dock);
        else if (TForm* form = OwnerForm()) {
            // A floating window's stored place is relative to its form.
            floatingPos_ =
                docklayout::pullIntoWorkArea(QRect(form->mapToGlobal(floatingPos_), OuterSizeFor(nullptr)),
                                             workArea(), true)
                    .topLeft();
            // A window not on a dock is floated at its converted position.
            SetDockedTo(nullptr);
        }
    }
    Arrange();
}

void TCustomToolWindow::SetCaption(const QString& c) {
    caption_ = c;
    setWindowTitle(c);
    if (floatParent_) {
        floatParent_->setWindowTitle(c);
        floatParent_->update();
    }
}

void TCustomToolWindow::SetCloseButton(bool on) {
    closeButton_ = on;
    if (floatParent_)
        floatParent_->update();
}

void TCustomToolWindow::SetDockPos(int pos) {
    dockPos_ = pos;
    if (dockedTo_)
        dockedTo_->ArrangeBars();
}

void TCustomToolWindow::SetDockRow(int row) {
    dockRow_ = row;
    if (dockedTo_)
        dockedTo_->ArrangeBars();
}

void TCustomToolWindow::SetDragHandle(bool on) {
    dragHandle_ = on;
    Arrange();
    if (dockedTo_)
        dockedTo_->ArrangeBars();
}

void TCustomToolWindow::SetFullSize(bool on) {
    fullSize_ = on;
    Arrange();
    if (dockedTo_)
        dockedTo_->ArrangeBars();
}

void TCustomToolWindow::SetHideWhenInactive(bool on) {
    hideWhenInactive_ = on;
    UpdateFloatingVisibility(qApp->applicationState() == Qt::ApplicationActive);
}

bool TCustomToolWindow::ShowsGrip() const {
    // The grip shows only when the window is docked, the dock allows dragging, and the drag handle
    // is on.
    return dockedTo_ && dockedTo_->AllowDrag() && dragHandle_;
}

QMargins TCustomToolWindow::DockedFrame(const TDock* dock) const {
    QMargins m(kFrame, kFrame, kFrame, kFrame);
    // A horizontal dock that allows dragging gives margins of 11 on the left and 2 on the other
    // sides.
    if (dock && dock->AllowDrag() && dragHandle_) {
        if (dock->Vertical())
            m.setTop(m.top() + kGrip);
        else
            m.setLeft(m.left() + kGrip);
    }
    return m;
}

int TCustomToolWindow::FloatingBorder() const {
    const auto* tw = qobject_cast<const TToolWindow*>(this);
    // Windows that are not TToolWindow are treated as resizable.
    const bool resizable = !tw || tw->Resizable();
    return systemMetric(resizable ? Metric::FrameWidth : Metric::DialogFrameWidth);
}

QMargins TCustomToolWindow::FloatingFrame() const {
    const int b = FloatingBorder();
    // The top margin also includes the small caption height.
    return {b, b + systemMetric(Metric::SmallCaptionHeight), b, b};
}

QSize TCustomToolWindow::OuterSizeFor(TDock* dock) const {
    const QSize client = ClientSizeFor(dock);
    const QMargins m = dock ? DockedFrame(dock) : FloatingFrame();
    // A 100 by 20 client with 2-pixel frames and no grip gives 104 by 24.
    return {client.width() + m.left() + m.right(), client.height() + m.top() + m.bottom()};
}

QRect TCustomToolWindow::ClientRect() const {
    return dockedTo_ ? rect().marginsRemoved(DockedFrame(dockedTo_)) : rect();
}

QString TCustomToolWindow::ShownCaption() const {
    if (!floatParent_)
        return caption_;
    QFontMetrics metrics(makeFont(FontSpec{QStringLiteral("MS Sans Serif"), -11}));
    QRect bar = floatParent_->CaptionRect();
    // The close button is taken as a square of the caption height: a 120 by 14 bar with a close
    // button leaves 104 pixels for the text.
    int width = bar.width() - 2;
    if (closeButton_)
        width -= bar.height();
    return docklayout::shortenCaption(caption_, metrics, width);
}

void TCustomToolWindow::EndUpdate() {
    // Arrange runs at the end only if it was requested while updates were held.
    if (updateCount_ > 0 && --updateCount_ == 0 && arrangePending_)
        Arrange();
}

void TCustomToolWindow::Arrange() {
    // While updates are held, the call is only recorded. arranging_ then stops doArrange from
    // re-entering itself.
    if (updateCount_ > 0) {
        arrangePending_ = true;
        return;
    }
    arrangePending_ = false;
    if (arranging_)
        return;
    arranging_ = true;
    doArrange();
    arranging_ = false;
}

void TCustomToolWindow::SetDockedTo(TDock* dock) {
    // During loading the window is only reparented, and docking is finished in AfterLoad.
    if (IsLoading()) {
        // The layout's own parent is the dock; docking waits for the end of loading.
        dockedTo_ = nullptr;
        if (dock && parentWidget() != dock)
            setParent(dock);
        return;
    }
    moveTo(dock);
}

void TCustomToolWindow::moveTo(TDock* dock) {
    TDock* old = dockedTo_;
    const bool changing = old != dock;
    if (changing)
        emit OnDockChanging();
    // Visibility is read before the reparenting, because setParent leaves the widget hidden.
    const bool wasVisible = !explicitlyHidden(this);
    if (!dock && !floatParent_)
        return; // the form is going away
    QWidget* newParent = dock ? static_cast<QWidget*>(dock) : floatParent_;
    if (old && old != dock) {
        dockedTo_ = nullptr;
        // The window leaves the old dock's list before anything is arranged.
        old->bars_.removeAll(this);
    }
    if (parentWidget() != newParent) {
        emit OnRecreating();
        try {
            hide();
            setParent(newParent);
        } catch (...) {
            // If reparenting throws, dockedTo_ is restored to match whatever parent the window
            // actually has.
            dockedTo_ = qobject_cast<TDock*>(parentWidget());
            throw;
        }
        emit OnRecreated();
    }
    dockedTo_ = dock;
    // In the dock's list before any layout pass runs, so that its row is not taken for empty.
    if (dock && !dock->bars_.contains(this))
        dock->bars_.append(this);
    // A docked window's layout keeps clear of its frame and grip, while a floating one uses the
    // whole client.
    if (auto* layout = dynamic_cast<AlignLayout*>(this->layout()))
        layout->setContentsMargins(dock ? DockedFrame(dock) : QMargins());
    if (!dock) {
        // Only the first float takes its position from where the window is now; a later float
        // reuses the stored place.
        if (!floatingPosSet_) {
            floatingPos_ = old ? old->mapToGlobal(pos()) : QPoint(0, 0);
            floatingPosSet_ = true;
        }
        // Inside the floating window, the tool window sits just past the border and caption.
        move(FloatingFrame().left(), FloatingFrame().top());
    }
    if (wasVisible)
        show();
    Arrange();
    // The old dock closes the gap only after the window has left its list.
    if (old && old != dock) {
        old->ArrangeBars();
        emit old->OnInsertRemoveBar(old, false, this);
    }
    if (dock) {
        dock->ArrangeBars();
        if (changing)
            emit dock->OnInsertRemoveBar(dock, true, this);
    }
    if (!dock) {
        placeFloating();
        UpdateFloatingVisibility(qApp->applicationState() == Qt::ApplicationActive);
    } else if (floatParent_) {
        // The floating window is hidden while the window is docked.
        floatParent_->hide();
    }
    dockChanged();
    if (changing)
        emit OnDockChanged();
}

void TCustomToolWindow::placeFloating() {
    if (!floatParent_)
        return;
    const QSize outer = OuterSizeFor(nullptr);
    // The stored position is updated to the pulled-in place, so later placements start from it.
    const QRect r = docklayout::pullIntoWorkArea(QRect(floatingPos_, outer), workArea());
    floatingPos_ = r.topLeft();
    floatParent_->setGeometry(r);
    const QMargins m = FloatingFrame();
    // arranging_ keeps the resize caused by setGeometry from calling Arrange, which would come
    // back here.
    arranging_ = true;
    setGeometry(QRect(QPoint(m.left(), m.top()), ClientSizeFor(nullptr)));
    arranging_ = false;
}

void TCustomToolWindow::UpdateFloatingVisibility(bool applicationActive) {
    // The inactive caption is used only when the application is inactive and the window stays
    // visible; it is set even for a docked window.
    captionInactive_ = !applicationActive && !hideWhenInactive_;
    if (dockedTo_ || !floatParent_)
        return;
    const TForm* form = OwnerForm();
    bool visible = !explicitlyHidden(this);
    // A hidden or minimised form hides its floating windows.
    if (form && (!form->isVisible() || form->isMinimized()))
        visible = false;
    if (hideWhenInactive_ && !applicationActive)
        visible = false;
    floatParent_->setVisible(visible);
    floatParent_->update();
}

void TCustomToolWindow::BeginDrag(const QPoint& cursor, bool ctrl) {
    // Only one drag runs at a time, and none starts from a dock that forbids dragging.
    if (drag_)
        return;
    if (dockedTo_ && !dockedTo_->AllowDrag())
        return;
    drag_ = new DockDrag(this, cursor, ctrl);
}

void TCustomToolWindow::finishDrag(bool accepted) {
    DockDrag* drag = drag_;
    // drag_ is cleared before the delete, so code reached from it sees no drag.
    drag_ = nullptr;
    if (!drag)
        return;
    // The target and the outline are read before the drag, which owns the controller, is deleted.
    const DragController& c = drag->Controller();
    TDock* target = drag->TargetDock();
    const QRect outline = c.outline();
    delete drag;
    if (!accepted)
        return;
    // A drop with no target floats the window at the outline's top-left.
    if (!target) {
        floatingPos_ = outline.topLeft();
        floatingPosSet_ = true;
        if (dockedTo_)
            moveTo(nullptr);
        else
            placeFloating();
        return;
    }
    // The row from the outline's centre across the dock, counted from the form's edge.
    const QRect client = target->DockClientRect();
    const QPoint centre = target->mapFromGlobal(outline.center()) - client.topLeft();
    const bool vertical = target->Vertical();
    const int thickness = vertical ? client.width() : client.height();
    int across = vertical ? centre.x() : centre.y();
    // For bottom and right docks, the offset is mirrored so that it counts from the form's edge.
    if (target->Position() == TDock::dpBottom || target->Position() == TDock::dpRight)
        across = thickness - 1 - across;
    const QVector<int> rowSizes = target->DockList().isEmpty() ? QVector<int>() : target->RowSizes();
    // Rows are counted from the other visible windows only, not this one.
    QVector<int> counts(rowSizes.size(), 0);
    for (TCustomToolWindow* w : target->DockList())
        if (w != this && !explicitlyHidden(w) && w->dockRow_ >= 0 && w->dockRow_ < counts.size())
            ++counts[w->dockRow_];
    bool newRow = false;
    const int row = docklayout::dropRow(rowSizes, counts, across, fullSize_, &newRow);
    // When a new row is opened, every other window in that row or after it moves out by one row.
    if (newRow)
        for (TCustomToolWindow* w : target->DockList())
            if (w != this && w->dockRow_ >= row)
                ++w->dockRow_;
    const QPoint topLeft = target->mapFromGlobal(outline.topLeft()) - client.topLeft();
    dockRow_ = row;
    // The position along the dock comes from the outline's top-left.
    dockPos_ = vertical ? topLeft.y() : topLeft.x();
    // A drop on the window's own dock only needs that dock re-arranged.
    if (dockedTo_ == target)
        target->ArrangeBars();
    else
        moveTo(target);
}

void TCustomToolWindow::paintDockedFrame(QPainter& p) {
    const QColor face = resolveColor(Color());
    const QRect r = rect();
    const TDock* dock = dockedTo_;
    // The dock's tiles are offset by this window's place in the dock, so the pattern continues
    // across the toolbar.
    const bool backgroundShows = dock && dock->BackgroundOnToolbars() && !dock->Background().isNull();
    if (backgroundShows)
        p.drawTiledPixmap(r, dock->PreparedBackground(),
                          mapTo(dock, QPoint(0, 0)) - dock->DockClientRect().topLeft());
    else
        p.fillRect(r, face);
    if (!dock)
        return;
    // 1-pixel raised edge, then a line in the window colour inside it.
    drawBevel(p, r, true);
    p.setPen(face);
    p.drawRect(r.adjusted(1, 1, -2, -2));
    if (!ShowsGrip())
        return;
    const bool vertical = dock->Vertical();
    const QColor light = systemColor(SysColor::BtnHighlight);
    // Both grip bars start within the 11-pixel leading margin, 4 and 7 pixels in.
    for (int start : {4, 7}) {
        // Two bars 3 pixels deep across the window's length, each ending in a highlight pixel.
        QRect bar = vertical ? QRect(2, start, r.width() - 4, 3) : QRect(start, 2, 3, r.height() - 4);
        drawBevel(p, bar, true);
        p.fillRect(bar.adjusted(1, 1, -1, -1), face);
        p.setPen(light);
        if (vertical)
            p.drawPoint(bar.right(), bar.top() + 1);
        else
            p.drawPoint(bar.left() + 1, bar.bottom());
    }
    // Over a plain face, the strips before and after the grip are repainted in the face colour.
    if (!backgroundShows) {
        if (vertical) {
            p.fillRect(QRect(2, 2, r.width() - 4, 2), face);
            p.fillRect(QRect(2, 10, r.width() - 4, 1), face);
        } else {
            p.fillRect(QRect(2, 2, 2, r.height() - 4), face);
            p.fillRect(QRect(10, 2, 1, r.height() - 4), face);
        }
    }
}

void TCustomToolWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintDockedFrame(p);
}

bool TCustomToolWindow::StartsDrag(const QPoint& pos) const {
    // Child controls keep their presses; separators pass theirs on.
    QWidget* child = childAt(pos);
    return !child || qobject_cast<TToolbarSep*>(child);
}

void TCustomToolWindow::mousePressEvent(QMouseEvent* event) {
    TCustomControl::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && StartsDrag(event->position().toPoint())) {
        // Holding Ctrl at the press is passed on to the drag.
        BeginDrag(event->globalPosition().toPoint(), event->modifiers().testFlag(Qt::ControlModifier));
        event->accept();
    }
}

void TCustomToolWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !StartsDrag(event->position().toPoint()))
        return TCustomControl::mouseDoubleClickEvent(event);
    // A double-click cancels any drag that is pending and then docks or floats the window.
    if (drag_)
        finishDrag(false);
    ToggleDocked();
}

void TCustomToolWindow::ToggleDocked() {
    if (dockedTo_) {
        moveTo(nullptr);
    } else if (defaultDock_) {
        // The window is re-docked into the first row at the fixed position set here.
        dockRow_ = 0;
        dockPos_ = -8;
        moveTo(defaultDock_);
    }
}

void TCustomToolWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (popupMenu_) {
        popupMenu_->Popup(event->globalPos());
        event->accept();
    } else {
        event->ignore();
    }
}

void TCustomToolWindow::resizeEvent(QResizeEvent* event) {
    TCustomControl::resizeEvent(event);
    // Resizes made by an arrangement are not arranged again.
    if (!arranging_)
        Arrange();
    emit OnResize();
}

void TCustomToolWindow::setVisible(bool visible) {
    TCustomControl::setVisible(visible);
    // Showing a floating window whose floating window is still hidden recomputes its visibility.
    if (visible && !dockedTo_ && floatParent_ && parentWidget() == floatParent_ && !floatParent_->isVisible())
        UpdateFloatingVisibility(qApp->applicationState() == Qt::ApplicationActive);
}

void TCustomToolWindow::showEvent(QShowEvent* event) {
    TCustomControl::showEvent(event);
    // Show events sent by the window system are ignored.
    if (event->spontaneous())
        return;
    if (dockedTo_ && !inDockPass())
        dockedTo_->ArrangeBars();
    if (!dockedTo_ && floatParent_ && !floatParent_->isVisible())
        UpdateFloatingVisibility(qApp->applicationState() == Qt::ApplicationActive);
    emit OnVisibleChanged();
}

void TCustomToolWindow::hideEvent(QHideEvent* event) {
    TCustomControl::hideEvent(event);
    if (!isHidden())
        return; // an ancestor hid, not the window itself
    if (dockedTo_ && !inDockPass())
        dockedTo_->ArrangeBars();
    if (!dockedTo_ && floatParent_ && parentWidget() == floatParent_)
        floatParent_->hide();
    emit OnVisibleChanged();
}

bool TCustomToolWindow::inDockPass() const {
    // True while the dock's own pass is placing windows, so a nested ArrangeBars is avoided.
    return dockedTo_ && dockedTo_->arranging_;
}

// ---- TToolWindow ----

TToolWindow::TToolWindow(QWidget* parent) : TCustomToolWindow(parent) {
    // The layout starts with no margins; moveTo and doArrange set them later.
    AlignLayout::of(this)->setContentsMargins(0, 0, 0, 0);
}

void TToolWindow::SetResizable(bool on) {
    resizable_ = on;
    // The floating frame's border width depends on Resizable, so a floating window is placed
    // again.
    if (!Docked())
        placeFloating();
}

void TToolWindow::SetClientWidth(int v) {
    // Negative sizes are clamped to 0.
    clientWidth_ = std::max(0, v);
    Arrange();
}

void TToolWindow::SetClientHeight(int v) {
    clientHeight_ = std::max(0, v);
    Arrange();
}

void TToolWindow::doArrange() {
    if (TDock* dock = DockedTo()) {
        if (auto* layout = dynamic_cast<AlignLayout*>(this->layout()))
            layout->setContentsMargins(DockedFrame(dock));
        // A docked window asks its dock to re-arrange unless the dock's pass is the caller.
        if (!dock->arranging_)
            dock->ArrangeBars();
    } else if (FloatParent() && parentWidget() == FloatParent()) {
        if (auto* layout = dynamic_cast<AlignLayout*>(this->layout()))
            layout->setContentsMargins(QMargins());
        placeFloating();
    }
}

// Adds the docking types to the component registry under their class names.
void registerDockingComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<TDock>("TDock");
    r.add<TToolWindow>("TToolWindow");
    r.add<TToolbar>("TToolbar");
    r.add<TToolbarSep>("TToolbarSep");
    r.add<TToolbarButton>("TToolbarButton");
}

void TCustomToolWindow::ResizeFloating(const QSize& client, const QPoint& topLeft) {
    // The base class ignores the client size and only moves the floating window.
    Q_UNUSED(client);
    floatingPos_ = topLeft;
    floatingPosSet_ = true;
    placeFloating();
}

void TToolWindow::ResizeFloating(const QSize& client, const QPoint& topLeft) {
    // The requested size is held at or above the minimum client size before the base class places
    // the window.
    clientWidth_ = std::max(client.width(), minClientWidth_);
    clientHeight_ = std::max(client.height(), minClientHeight_);
    TCustomToolWindow::ResizeFloating(client, topLeft);
}
