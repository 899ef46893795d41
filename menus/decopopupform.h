// TDecoPopupForm: the borderless, never-activated window that shows the
// children of one menu item, animates open and closed, follows the pointer
// and, through the application-wide key hook, the keyboard. Submenus open in
// further windows of the same kind.
#pragma once

#include "menus/menudrawing.h"
#include "menus/menuoptions.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class TDecoPopupMenu;
class TMenuItem;

// Time for the opening animation: tests substitute a clock that records.
class MenuClock {
public:
    virtual ~MenuClock() = default;
    virtual qint64 Now() = 0;
    virtual void Sleep(int ms) = 0;
};

// Where a popup opens besides its point: a button it drops down from (the menu bar's).
struct PopupAnchor {
    int buttonLeft = 0; // screen x of the button's left edge; 0: none
    int buttonWidth = 0;
    int controlHeight = 0;       // height of the control the menu drops from; 0: none
    bool verticalButton = false; // the button sits on a vertical bar
};

class TDecoPopupForm : public QWidget {
    Q_OBJECT
public:
    struct AnimationStep {
        qint64 time;
        QRect bounds;
    };

    TDecoPopupForm(TDecoPopupMenu* menu, TDecoPopupForm* parentPopup);
    ~TDecoPopupForm() override;

    // What to show: the children of `root` (a menu or a menu item) in `font`.
    void Prepare(QObject* root, const QFont& font, TOptions::TAnimation open, TOptions::TAnimation close);
    void SetAnchor(const PopupAnchor& anchor) { anchor_ = anchor; }
    void SetSkipNextMove(bool on) { skipNextMove_ = on; }

    // Measures, places at `screenPoint` and animates open; false when aborted.
    bool Open(const QPoint& screenPoint);
    // Animates closed, then hides.
    void CloseAnimated();
    // Hides at once: no selection, no hover timer, no submenu window.
    void HideMenu();
    // Selects row `row` (separators are skipped in the direction of the move;
    // from the keyboard the selection wraps round).
    void SelectRow(int row, bool keyboard);
    void OpenSubmenu();
    // Runs the selected row as a click on it would.
    void ActivateSelected();
    // A key while this is the deepest open window; false when not ours.
    bool HandleKey(int key, const QString& text, Qt::KeyboardModifiers modifiers);

    int Selected() const { return selected_; }
    bool KeyboardSelection() const { return keyboardSelection_; }
    TMenuItem* ItemOfRow(int row) const;
    // The same, raising "Cannot find menu item." when there is none.
    TMenuItem* FindItemOfRow(int row) const;
    TDecoPopupForm* ChildPopup() const { return child_; }
    TDecoPopupForm* ParentPopup() const { return parentPopup_; }
    TDecoPopupMenu* Menu() const { return menu_; }
    QObject* Root() const { return root_; }
    const MenuLayout* Layout() const { return layout_.get(); }
    const QImage& Image() const { return image_; }
    bool IsAnimating() const { return animating_; }
    bool IsClosing() const { return closing_; }
    void SetClosing(bool on) { closing_ = on; }
    bool GrowsUpwards() const { return growsUp_; }
    bool GrowsLeftwards() const { return growsLeft_; }
    int HorizontalStep() const { return hStep_; }
    int VerticalStep() const { return vStep_; }
    TOptions::TAnimation OpenAnimation() const { return openAnimation_; }
    const QList<AnimationStep>& OpeningSteps() const { return openingSteps_; }
    int ClosingStepCount() const { return closingSteps_; }

    // The 250 ms hover delay; tests fire it without waiting.
    bool HoverTimerActive() const { return hoverTimer_.isActive(); }
    void HoverTimerFired();
    void StopHoverTimer() { hoverTimer_.stop(); }

    static void SetClock(MenuClock* clock);
    static MenuClock& Clock();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void paintImage(bool full, const QList<int>& rows = {});
    void showImage();
    void releaseChild();
    void chooseItem(TMenuItem* item);
    void rowReleased(int row);
    bool menuStillOpen() const;
    void raiseChain();
    void accelerator(const QString& text);
    int submenuTop() const;

    QPointer<TDecoPopupMenu> menu_;
    QPointer<TDecoPopupForm> parentPopup_;
    QPointer<TDecoPopupForm> child_;
    QPointer<QObject> root_;
    QFont font_;
    std::unique_ptr<MenuLayout> layout_;
    QImage image_;
    PopupAnchor anchor_;
    QTimer hoverTimer_;
    int selected_ = -1, previous_ = -1;
    int hStep_ = 1, vStep_ = 1;
    TOptions::TAnimation openAnimation_ = TOptions::anVSlide, closeAnimation_ = TOptions::anVSlide;
    bool pending_ = false, keyboardSelection_ = false, skipNextMove_ = false;
    bool animating_ = false, closing_ = false, growsUp_ = false, growsLeft_ = false;
    QList<AnimationStep> openingSteps_;
    int closingSteps_ = 0;
};
