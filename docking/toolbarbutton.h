// The small windowless push button of toolbars: a picture and a caption, flat
// until the pointer is over it, optionally one of an exclusive group, a
// repeating button, or the opener of a drop-down menu (from the whole button
// or from a separate arrow part at its right end).
#pragma once

#include "platform/control.h"
#include "platform/menuitems.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>

// Only pointers to these two are held (repeatTimer_ and accelerator_), so forward declarations are
// enough here.
class QTimer;
class QShortcut;

// Where a button's picture, caption and drop-down arrow go inside its content rectangle.
struct ButtonContent {
    // Three rectangles in the content rectangle's own coordinates, all produced together by one
    // call of layoutButtonContent.
    QRect glyph, caption, arrow;
};
// The side of the content the picture takes, in the form layoutButtonContent expects; it has the
// same four cases as TButtonLayout.
enum class GlyphLayout { Left, Right, Top, Bottom };
// `contentSize` is the content rectangle's size; positions are relative to it.
ButtonContent layoutButtonContent(const QSize& contentSize, const QSize& glyph, const QSize& caption,
                                  bool arrow, GlyphLayout layout, int margin, int spacing);

// A TCustomControl whose settings are published as Qt properties, so each can be read and written
// by name through the meta-object system as well as through the accessors; the enums are
// registered with Q_ENUM so those properties convert to and from their value names.
class TToolbarButton : public TCustomControl {
    Q_OBJECT
public:
    // What a paint shows: picture and caption, only the picture, or only the caption; dmBoth is
    // the default.
    enum TButtonDisplayMode { dmBoth, dmGlyphOnly, dmTextOnly };
    Q_ENUM(TButtonDisplayMode)
    enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    Q_ENUM(TButtonLayout)
    enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive, bsHot };
    // The current look, held in state_ (bsUp at start) and read through State(); StatePicture
    // takes one of these to choose which picture to draw.
    Q_ENUM(TButtonState)

    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(TButtonDisplayMode DisplayMode READ DisplayMode WRITE SetDisplayMode)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool DropdownArrow READ DropdownArrow WRITE SetDropdownArrow)
    Q_PROPERTY(bool DropdownCombo READ DropdownCombo WRITE SetDropdownCombo)
    Q_PROPERTY(TPopupMenu* DropdownMenu READ DropdownMenu WRITE SetDropdownMenu)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(QPixmap GlyphMask READ GlyphMask WRITE SetGlyphMask)
    Q_PROPERTY(TButtonLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool NoBorder READ NoBorder WRITE SetNoBorder)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(bool OldDisabledStyle READ OldDisabledStyle WRITE SetOldDisabledStyle)
    Q_PROPERTY(bool Opaque READ Opaque WRITE SetOpaque)
    Q_PROPERTY(bool Repeating READ Repeating WRITE SetRepeating)
    Q_PROPERTY(int RepeatDelay READ RepeatDelay WRITE SetRepeatDelay)
    Q_PROPERTY(int RepeatInterval READ RepeatInterval WRITE SetRepeatInterval)
    Q_PROPERTY(bool ShowBorderWhenInactive READ ShowBorderWhenInactive WRITE SetShowBorderWhenInactive)
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

public:
    // The parent may be null.
    explicit TToolbarButton(QWidget* parent = nullptr);
    ~TToolbarButton() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool on);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    TButtonDisplayMode DisplayMode() const { return displayMode_; }
    // Setters that change only the look store the value and call update(), which schedules a
    // repaint rather than painting at once, so several changes in a row cost one paint.
    void SetDisplayMode(TButtonDisplayMode m) {
        displayMode_ = m;
        update();
    }
    bool Down() const { return down_; }
    void SetDown(bool on);
    bool DropdownArrow() const { return dropdownArrow_; }
    void SetDropdownArrow(bool on) {
        dropdownArrow_ = on;
        update();
    }
    bool DropdownCombo() const { return dropdownCombo_; }
    void SetDropdownCombo(bool on);
    TPopupMenu* DropdownMenu() const { return menu_; }
    void SetDropdownMenu(TPopupMenu* menu);
    bool Flat() const { return flat_; }
    void SetFlat(bool on) {
        flat_ = on;
        update();
    }
    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);
    QPixmap GlyphMask() const { return glyphMask_; }
    void SetGlyphMask(const QPixmap& mask) {
        glyphMask_ = mask;
        update();
    }
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout l) {
        layout_ = l;
        update();
    }
    int Margin() const { return margin_; }
    void SetMargin(int m) {
        margin_ = m;
        update();
    }
    int ModalResult() const { return modalResult_; }
    // Stored only, with no repaint: this setter does not touch painting.
    void SetModalResult(int r) { modalResult_ = r; }
    bool NoBorder() const { return noBorder_; }
    void SetNoBorder(bool on) {
        noBorder_ = on;
        update();
    }
    int NumGlyphs() const { return numGlyphs_; }
    // The count of state cells the glyph picture is split into (1 at start); StatePicture cuts a
    // state's cell from the glyph.
    void SetNumGlyphs(int n);
    bool OldDisabledStyle() const { return oldDisabledStyle_; }
    void SetOldDisabledStyle(bool on) {
        oldDisabledStyle_ = on;
        update();
    }
    bool Opaque() const { return opaque_; }
    void SetOpaque(bool on) {
        opaque_ = on;
        update();
    }
    bool Repeating() const { return repeating_; }
    // This setter and the repeat timing setters below only store values; none of them touches
    // repeatTimer_ or repaints.
    void SetRepeating(bool on) { repeating_ = on; }
    int RepeatDelay() const { return repeatDelay_; }
    // Milliseconds, 400 at start; RepeatInterval is also in milliseconds, 100 at start.
    void SetRepeatDelay(int ms) { repeatDelay_ = ms; }
    int RepeatInterval() const { return repeatInterval_; }
    void SetRepeatInterval(int ms) { repeatInterval_ = ms; }
    bool ShowBorderWhenInactive() const { return showBorderWhenInactive_; }
    // Also stored without update(), so a change shows only at the next repaint that has some other
    // cause.
    void SetShowBorderWhenInactive(bool on) { showBorderWhenInactive_ = on; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int s) {
        spacing_ = s;
        update();
    }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on) {
        wordWrap_ = on;
        update();
    }

    // Read-only views of the run-time state kept below; they have no setters and no Q_PROPERTY.
    TButtonState State() const { return state_; }
    bool MouseInControl() const { return mouseInControl_; }
    bool MenuIsDown() const { return menuIsDown_; }
    // The button the pointer is over (at most one at a time), or null.
    static TToolbarButton* UnderPointer();
    // The picture of a state: its cell of the glyph, or the generated disabled picture.
    QPixmap StatePicture(TButtonState state) const;
    // The disabled picture made from a picture: embossed in highlight and shadow.
    // With a mask, only pixels that are black in the mask can be drawn.
    static QImage DisabledPicture(const QImage& cell, bool oldStyle, const QImage& mask = {});
    // The 8 × 8 checker of button-face and highlight pixels exclusive buttons show.
    static QBrush CheckerBrush();

    void Click() override;

Q_SIGNALS:
    // Signals, not event handlers, despite the On prefix: receivers connect to them with
    // QObject::connect.
    void OnMouseEnter();
    void OnMouseExit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The general event dispatch, overridden alongside the specific handlers above, so events
    // without a dedicated virtual handler can be seen here too.
    bool event(QEvent* event) override;

private:
    // The hover tracker may call the private pointer methods below (pointerMoved, enterHover,
    // leaveHover) and read the fields directly.
    friend class ButtonHoverTracker;
    void pointerMoved();
    void enterHover();
    void leaveHover();
    bool insideForDrag(const QPoint& p) const;
    void repeatTick();
    void menuClosed();
    void groupPressed(int group, TToolbarButton* sender);
    QList<TToolbarButton*> groupMembers() const;
    void setState(TButtonState s);
    // menu_ is a QPointer, so this is false both when no menu is set and once the set menu has
    // been destroyed.
    bool hasMenu() const { return menu_ != nullptr; }

    QString caption_;
    // Defaults: the drop-down arrow shown, flat and opaque; the other switches off.
    bool allowAllUp_ = false, down_ = false, dropdownArrow_ = true, dropdownCombo_ = false, flat_ = true;
    bool noBorder_ = false, oldDisabledStyle_ = false, opaque_ = true, repeating_ = false;
    bool showBorderWhenInactive_ = false, wordWrap_ = false;
    // margin_ starts at -1, groupIndex_ at 0 and numGlyphs_ at 1.
    int groupIndex_ = 0, margin_ = -1, modalResult_ = 0, numGlyphs_ = 1;
    int repeatDelay_ = 400, repeatInterval_ = 100, spacing_ = 4;
    TButtonDisplayMode displayMode_ = dmBoth;
    TButtonLayout layout_ = blGlyphLeft;
    QPixmap glyph_, glyphMask_;
    // A guarded pointer: it clears itself when the menu object is deleted, so the button does not
    // hold a dangling menu.
    QPointer<TPopupMenu> menu_;

    TButtonState state_ = bsUp;
    // Run-time flags with no property behind them; all start false.
    bool mouseInControl_ = false, dragging_ = false, inClick_ = false, menuIsDown_ = false;
    bool swallowPress_ = false;
    // Both start null and are plain pointers, not QPointer.
    QTimer* repeatTimer_ = nullptr;
    QShortcut* accelerator_ = nullptr;
};
