/*
 * Exposes a TDecoPopupForm to assistive technology through a factory that Qt consults by class
 * name. The form becomes a PopupAccessible whose children are RowAccessible objects, created on
 * first request, one per layout row, and registered with QAccessible so each keeps an id. A row
 * reads its caption, shortcut, hint, geometry and state from the form's layout on every call, so
 * it follows layout changes instead of caching them. Rows hold the form through a QPointer and
 * report themselves invalid once it is gone.
 */
#include "menus/popupaccessible.h"

#include "menus/decopopupform.h"
#include "menus/decopopupmenu.h"
#include "platform/menuitems.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(TDecoPopupForm* form, int row) : form_(form), row_(row) {}
    // A row is valid only while the form lives, has a layout and the index is below the layout's
    // count; rows past the end of a shrunk layout turn invalid rather than reading out of range.
    bool isValid() const override { return form_ && form_->Layout() && row_ < form_->Layout()->Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return form_ ? form_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(form_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override {
        // The entry is read only after isValid succeeds; an invalid row reports MenuItem.
        return isValid() && entry().separator ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const MenuEntry& e = entry();
        if (t == QAccessible::Name)
            return e.separator ? QString() : QString(e.caption()).remove(QLatin1Char('&'));
        if (t == QAccessible::Accelerator)
            return e.shortcut();
        if (t == QAccessible::Description && e.item)
            return e.item->Hint();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // The row's strip spans the form's full width at the layout's row top and height, in form
        // coordinates, then its corner is mapped to the screen: row top 20, height 18 and form
        // width 150 give a 150×18 rectangle whose top left is the global position of form point
        // (0, 20).
        const QRect r(0, form_->Layout()->RowTop(row_), form_->width(), form_->Layout()->RowHeight(row_));
        return QRect(form_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const MenuEntry& e = entry();
        s.disabled = !e.enabled;
        s.focusable = !e.separator;
        s.selectable = !e.separator;
        // The selected row counts as both focused and selected.
        s.focused = s.selected = form_->Selected() == row_;
        s.checkable = e.checked;
        s.checked = e.checked;
        s.hasPopup = e.hasSubmenu;
        // Every row takes its visibility from the form's.
        s.invisible = !form_->isVisible();
        return s;
    }

private:
    const MenuEntry& entry() const { return form_->Layout()->Entry(row_); }
    QPointer<TDecoPopupForm> form_;
    int row_;
};

// The popup's interface: rows_ maps a row index to the id returned when that row's interface was
// registered, and the destructor releases each id it holds.
class PopupAccessible : public QAccessibleWidget {
public:
    explicit PopupAccessible(TDecoPopupForm* form) : QAccessibleWidget(form, QAccessible::PopupMenu) {}
    ~PopupAccessible() override {
        for (QAccessible::Id id : std::as_const(rows_))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return form()->Layout() ? form()->Layout()->Count() : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (!rows_.contains(index))
            rows_.insert(index, QAccessible::registerAccessibleInterface(new RowAccessible(form(), index)));
        return QAccessible::accessibleInterface(rows_.value(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only rows already handed out by child can match; any other pointer yields -1.
        for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Rows are tested in order, creating their interfaces as needed; x and y are screen
        // coordinates, like the rectangles from rect.
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
    // Selected() goes straight to child, so a selection outside the rows, such as -1, gives no
    // focus child.
    QAccessibleInterface* focusChild() const override { return child(form()->Selected()); }

private:
    TDecoPopupForm* form() const { return static_cast<TDecoPopupForm*>(widget()); }
    mutable QHash<int, QAccessible::Id> rows_;
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // The cast confirms the object really is a TDecoPopupForm before an interface is built for it.
    if (className == QLatin1String("TDecoPopupForm"))
        if (auto* form = qobject_cast<TDecoPopupForm*>(object))
            return new PopupAccessible(form);
    return nullptr;
}

} // namespace

void installPopupAccessibility() {
    static bool installed = false;
    // Calls after the first do nothing.
    if (!installed) {
        installed = true;
        QAccessible::installFactory(factory);
    }
}
