/*
 * Implements menu items and menus as trees of QObjects. Each setter that really changes a value
 * reports it through Changed, on the item and on the nearest TMenu above it, with a flag saying
 * whether the menu's structure changed. Shortcut lookup walks the item tree depth-first, skips
 * disabled or hidden branches, and clicks the first match. populateMenu turns the items into plain
 * QMenu actions. TPopupMenu caches that QMenu and deletes it when its items change while it is
 * hidden, so the next Menu call builds it again.
 */
#include "platform/menuitems.h"

#include "platform/graphics.h"

#include <QAction>
#include <QActionGroup>
#include <QChildEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>

// ---- TMenuItem

void TMenuItem::notify(bool rebuild) {
    // The item emits first and its menu second, so listeners on either one see every change. An
    // item under no TMenu emits only its own signal.
    emit Changed(this, rebuild);
    if (TMenu* menu = Menu())
        emit menu->Changed(this, rebuild);
}

void TMenuItem::SetBreak(TMenuBreak b) {
    if (b == break_)
        return;
    break_ = b;
    notify(true);
}

void TMenuItem::SetCaption(const QString& c) {
    if (c == caption_)
        return;
    // Only a change into or out of "-" alters the structure: "Copy" to "Paste" is a change of
    // look, while "Copy" to "-" asks for a rebuild.
    const bool structure = IsSeparator() != (c == QLatin1String("-"));
    caption_ = c;
    notify(structure);
}

void TMenuItem::SetChecked(bool on) {
    if (on == checked_)
        return;
    checked_ = on;
    // Radio exclusion covers siblings with the same parent and GroupIndex. Each sibling's field is
    // cleared directly and notified without going through SetChecked, so no checking cascades.
    if (on && radioItem_) {
        const QList<QObject*> siblings = parent() ? parent()->children() : QList<QObject*>{};
        for (QObject* o : siblings) {
            auto* other = qobject_cast<TMenuItem*>(o);
            if (other && other != this && other->radioItem_ && other->groupIndex_ == groupIndex_ &&
                other->checked_) {
                other->checked_ = false;
                other->notify(false);
            }
        }
    }
    notify(false);
}

void TMenuItem::SetDefault(bool on) {
    if (on == default_)
        return;
    default_ = on;
    notify(false);
}

void TMenuItem::SetEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    notify(false);
}

void TMenuItem::SetGroupIndex(int index) {
    if (index == groupIndex_)
        return;
    groupIndex_ = index;
    // A menu bar orders and replaces its buttons by group.
    notify(true);
}

void TMenuItem::SetHint(const QString& hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    notify(false);
}

void TMenuItem::SetRadioItem(bool on) {
    if (on == radioItem_)
        return;
    radioItem_ = on;
    notify(false);
}

void TMenuItem::SetShortCutText(const QString& text) {
    // The text is parsed before comparing, so two spellings of the same key cause no notify. Text
    // that does not parse gives an empty sequence, which clears the shortcut.
    const QKeySequence key(text, QKeySequence::PortableText);
    if (key == shortCut_)
        return;
    shortCut_ = key;
    notify(false);
}

void TMenuItem::SetVisible(bool on) {
    if (on == visible_)
        return;
    visible_ = on;
    notify(true);
}

// There is no equality check here: every assignment notifies, even of the same pixmap.
void TMenuItem::SetBitmap(const QPixmap& p) {
    bitmap_ = p;
    notify(false);
}

// The base handler runs first, and then any add or remove of a child, of whatever type, asks the
// menu for a rebuild.
void TMenuItem::childEvent(QChildEvent* event) {
    QObject::childEvent(event);
    // A removed child is no longer a TMenuItem by the time it is reported; any
    // change of the children is a change of the structure.
    if (event->added() || event->removed())
        notify(true);
}

QList<TMenuItem*> TMenuItem::Items() const {
    return findChildren<TMenuItem*>(QString(), Qt::FindDirectChildrenOnly);
}

TMenu* TMenuItem::Menu() const {
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* menu = qobject_cast<TMenu*>(p))
            return menu;
    return nullptr;
}

QChar captionAccelerator(const QString& caption) {
    // The loop stops one character short, so a trailing "&" marks nothing. A "&&" pair skips both
    // characters: "A&&&B" skips the pair at 1 and 2, then finds "&B" and returns 'B'.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] != QLatin1Char('&'))
                return caption[i + 1].toUpper();
            ++i;
        }
    }
    return {};
}

QString TMenuItem::PlainCaption() const {
    QString s = caption_;
    // A "&&" pair is parked as \x01 so that removing the single marks spares it, and is then
    // restored as one "&": "Save && &Quit" becomes "Save & Quit".
    s.replace(QLatin1String("&&"), QLatin1String("\x01"));
    s.remove('&');
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return s;
}

TMenuItem* TMenuItem::FindShortCut(const QKeySequence& key) {
    // A disabled or hidden item hides itself and its whole subtree from the search. Separators
    // never match, even with a shortcut set.
    if (!enabled_ || !visible_)
        return nullptr;
    if (!IsSeparator() && !shortCut_.isEmpty() && shortCut_ == key)
        return this;
    for (TMenuItem* child : Items())
        if (TMenuItem* found = child->FindShortCut(key))
            return found;
    return nullptr;
}

// ---- TMenu

QList<TMenuItem*> TMenu::Items() const {
    return findChildren<TMenuItem*>(QString(), Qt::FindDirectChildrenOnly);
}

TMenuItem* TMenu::FindItem(const QString& caption) const {
    // Unlike Items, this searches every descendant, in findChildren order, and compares the
    // caption without its accelerator marks.
    for (TMenuItem* item : findChildren<TMenuItem*>())
        if (item->PlainCaption() == caption)
            return item;
    return nullptr;
}

bool TMenu::IsShortCut(const QKeySequence& key) {
    for (TMenuItem* item : Items()) {
        if (TMenuItem* found = item->FindShortCut(key)) {
            // The first match in depth-first order wins, so later items with the same shortcut
            // never run from a key.
            found->Click();
            return true;
        }
    }
    return false;
}

void TMenu::childEvent(QChildEvent* event) {
    QObject::childEvent(event);
    // A null item tells listeners that the menu's own list of children changed.
    if (event->added() || event->removed())
        emit Changed(nullptr, true);
}

// ---- plain Qt menus from items

QString actionText(const TMenuItem* item) {
    QString text = item->Caption();
    if (!item->ShortCut().isEmpty())
        text += QLatin1Char('\t') + item->ShortCut().toString(QKeySequence::NativeText);
    return text;
}

void populateMenu(QMenu* menu, const QList<TMenuItem*>& items,
                  const std::function<void(const QString&)>& onHover) {
    for (TMenuItem* item : items) {
        if (!item->Visible())
            continue;
        if (item->IsSeparator()) {
            menu->addSeparator()->setProperty("kdlSeparator", true);
            continue;
        }
        QAction* action = nullptr;
        // An item with children becomes a filled submenu. Its own OnClick is not connected and its
        // shortcut text is not shown.
        if (!item->Items().isEmpty()) {
            QMenu* sub = menu->addMenu(item->Caption());
            populateMenu(sub, item->Items(), onHover);
            action = sub->menuAction();
        } else {
            action = menu->addAction(actionText(item));
            QObject::connect(action, &QAction::triggered, item, &TMenuItem::Click);
        }
        action->setEnabled(item->Enabled());
        // Radio items are always checkable so they can show a state; plain items become checkable
        // only while checked.
        if (item->Checked() || item->RadioItem()) {
            action->setCheckable(true);
            action->setChecked(item->Checked());
        }
        if (item->Default()) {
            QFont f = action->font();
            f.setBold(true);
            action->setFont(f);
        }
        if (!item->Bitmap().isNull())
            action->setIcon(QIcon(keyedByLowerLeft(item->Bitmap())));
        if (onHover) {
            const QString hint = item->Hint();
            // The hint is copied when the menu is built, so a later SetHint shows only after a
            // rebuild. The menu is the connection's context, so the link ends with it.
            QObject::connect(action, &QAction::hovered, menu, [onHover, hint] { onHover(hint); });
        }
    }
}

namespace {
// Qt leaves out a separator at the very top of a menu; this menu keeps room
// for it and draws it.
class LeadingSeparatorMenu : public QMenu {
public:
    using QMenu::QMenu;

    void updateLeadingSeparator() {
        // Room is reserved only when the first action is a separator; paintEvent draws the line
        // only when that room exists.
        const bool leading = !actions().isEmpty() && actions().first()->isSeparator();
        setContentsMargins(0, leading ? kHeight : 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QMenu::paintEvent(event);
        if (contentsMargins().top() < kHeight)
            return;
        QStyleOption option;
        option.initFrom(this);
        const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, &option, this);
        const int y = frame + kHeight / 2;
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        // A dark line above a light one, centred in the reserved band and inset from the frame,
        // gives an etched separator.
        p.drawLine(frame + 4, y - 1, width() - frame - 5, y - 1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(frame + 4, y, width() - frame - 5, y);
    }

private:
    static constexpr int kHeight = 8;
};
} // namespace

// ---- TPopupMenu

TPopupMenu::TPopupMenu(QObject* parent) : TMenu(parent) {
    // The shown menu follows the items: it is built again at the next showing.
    connect(this, &TMenu::Changed, this, [this] {
        // A visible menu is left alone, so changes made while it is shown appear only after a
        // later change arrives while it is hidden. QPointer clears menu_ on delete, which makes
        // Menu rebuild.
        if (menu_ && !menu_->isVisible())
            delete menu_;
    });
}

TPopupMenu::~TPopupMenu() {
    delete menu_;
}

QMenu* TPopupMenu::Menu() {
    if (!menu_) {
        // The menu has no parent widget, so this object owns it and deletes it in the destructor.
        // Non-collapsible separators keep a leading one as an action.
        auto* menu = new LeadingSeparatorMenu();
        menu_ = menu;
        menu_->setObjectName(objectName() + QLatin1String("Menu"));
        menu_->setSeparatorsCollapsible(false);
        populateMenu(menu_, Items());
        menu->updateLeadingSeparator();
    }
    return menu_;
}

void TPopupMenu::Popup(const QPoint& screenPoint) {
    // OnPopup comes before Menu(), so handlers can change the items and, the cached menu being
    // hidden, get a freshly built one.
    emit OnPopup();
    Menu()->popup(screenPoint);
}
