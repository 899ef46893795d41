/*
 * Supplies the option groups' defaults, their copy rules and the per-submenu lookup. A popup's
 * drawing options come from effectiveOptions: the last TSubMenus entry whose MenuItem is the
 * popup's item, or else the general options.
 */
#include "menus/menuoptions.h"

#include "platform/exceptions.h"
#include "platform/menuitems.h"

TTitle::TTitle() {
    Font.name = QStringLiteral("Arial");
    Font.height = 24;
    Font.bold = true;
    Font.color = clWhite;
}

void TBaseOptions::Assign(const TBaseOptions& other) {
    // TireAwayable is saved before the whole copy and then restored.
    const bool own = TireAwayable;
    *this = other;
    TireAwayable = own;
}

void TOptions::Assign(const TOptions& other) {
    TBaseOptions::Assign(other);
    OpenAnimation = other.OpenAnimation;
    CloseAnimation = other.CloseAnimation;
    Timeout = other.Timeout;
    DoubleSpeed = other.DoubleSpeed;
}

void TSubmenuOptions::Assign(const TSubmenuOptions& other) {
    TBaseOptions::Assign(other);
    ShowHint = other.ShowHint;
    ParentFont = other.ParentFont;
    font_ = other.font_;
    item_ = other.item_;
}

void TSubmenuOptions::SetFont(const FontSpec& font) {
    font_ = font;
    // Only a pixel height (negative) says how tall the text is.
    if (font.height < 0 && ItemHeight < 8 - font.height)
        ItemHeight = 8 - font.height;
}

void TSubmenuOptions::SetMenuItem(TMenuItem* item) {
    if (item == item_)
        return;
    // The throw comes before the assignment, so a childless item leaves item_ unchanged.
    if (item && item->Items().isEmpty())
        throw Exception(item->objectName() + QStringLiteral(" doesn't contains any submenu items"));
    item_ = item;
}

QString TSubmenuOptions::DisplayName() const {
    return item_ ? item_->Caption().remove(QLatin1Char('&')) : QString();
}

const TSubmenuOptions* TSubMenus::Find(const TMenuItem* item) const {
    if (!item)
        return nullptr;
    // Searching from the end makes the most recently added entry for an item win over earlier
    // ones.
    for (auto it = items_.crbegin(); it != items_.crend(); ++it)
        if (it->MenuItem() == item)
            return &*it;
    return nullptr;
}

const TBaseOptions& effectiveOptions(const TOptions& options, const TSubMenus& submenus,
                                     const TMenuItem* item) {
    if (const TSubmenuOptions* own = submenus.Find(item))
        return *own;
    return options;
}
