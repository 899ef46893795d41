#include "platform/menuitems.h"

#include "platform/components.h"
#include "platform/graphics.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

QList<TMenuItem*> TMenuItem::Items() const { return findChildren<TMenuItem*>(QString(), Qt::FindDirectChildrenOnly); }

QString TMenuItem::PlainCaption() const {
    QString s = caption_;
    s.replace(QLatin1String("&&"), QLatin1String("\x01"));
    s.remove('&');
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return s;
}

QList<TMenuItem*> TMenu::Items() const { return findChildren<TMenuItem*>(QString(), Qt::FindDirectChildrenOnly); }

TMenuItem* TMenu::FindItem(const QString& caption) const {
    for (TMenuItem* item : findChildren<TMenuItem*>())
        if (item->PlainCaption() == caption)
            return item;
    return nullptr;
}

QString actionText(const TMenuItem* item) {
    QString text = item->Caption();
    if (!item->ShortCut().isEmpty())
        text += QLatin1Char('\t') + item->ShortCut().toString(QKeySequence::NativeText);
    return text;
}

void populateMenu(QMenu* menu, const QList<TMenuItem*>& items, const std::function<void(const QString&)>& onHover) {
    for (TMenuItem* item : items) {
        if (!item->Visible())
            continue;
        if (item->IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (!item->Items().isEmpty()) {
            QMenu* sub = menu->addMenu(item->Caption());
            populateMenu(sub, item->Items(), onHover);
            action = sub->menuAction();
        } else {
            action = menu->addAction(actionText(item));
            QObject::connect(action, &QAction::triggered, item, &TMenuItem::Click);
        }
        action->setEnabled(item->Enabled());
        if (!item->Bitmap().isNull())
            action->setIcon(QIcon(keyedByLowerLeft(item->Bitmap())));
        if (onHover) {
            const QString hint = item->Hint();
            QObject::connect(action, &QAction::hovered, menu, [onHover, hint] { onHover(hint); });
        }
    }
}

QMenu* TPopupMenu::Menu(QWidget* parentWidget) {
    if (!menu_) {
        menu_ = new QMenu(parentWidget);
        menu_->setObjectName(objectName() + QLatin1String("Menu"));
        menu_->setSeparatorsCollapsible(false);
        populateMenu(menu_, Items());
    }
    return menu_;
}

void registerMenuComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<TMenuItem>("TMenuItem");
    r.add<TMainMenu>("TMainMenu");
    r.add<TPopupMenu>("TPopupMenu");
}
