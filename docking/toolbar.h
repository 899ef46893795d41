// Toolbars: dockable windows that line up small controls (buttons,
// separators) themselves, in one line docked and in wrapped lines floating,
// and size themselves to them.
#pragma once

#include "docking/dock.h"
#include "docking/toolbarlayout.h"

class TToolbarSep;

class TCustomToolbar : public TCustomToolWindow {
    Q_OBJECT
public:
    explicit TCustomToolbar(QWidget* parent = nullptr);

    // Wrap width of the floating layout; 0 lays every control in one line.
    int FloatRightX() const { return floatRightX_; }
    void SetFloatRightX(int x);

    int DockedSize(bool vertical) const override;
    QSize ClientSizeFor(TDock* dock) const override;
    // The controls in the toolbar's order (the order they were inserted).
    QVector<QWidget*> OrderList() const;
    // The lines drawn between wrapped floating lines.
    QVector<toolbarlayout::LineSeparator> LineSeparators() const { return lineSeparators_; }
    // Sizes of the distinct floating layouts a resize steps through.
    QVector<toolbarlayout::FloatingChoice> FloatingChoices() const;
    // Two controls standing for each other: the first shows only in a vertical
    // layout, the second only in a horizontal or floating one.
    void AddPairedControls(QWidget* verticalOnly, QWidget* horizontalOnly);
    void ResizeFloating(const QSize& client, const QPoint& topLeft) override;

protected:
    void doArrange() override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void AfterLoad() override;

private:
    // The layout for `dock` (or floating), and whether it applies it to the controls.
    toolbarlayout::Result layoutFor(TDock* dock, bool apply) const;
    QVector<toolbarlayout::Item> items(bool vertical) const;
    // 1: shown only in a vertical layout, 0: only horizontally or floating, -1: not paired.
    int pairedShownWhen(const QWidget* w) const;
    QWidget* clientFiller() const;

    QVector<QPointer<QWidget>> order_;
    QVector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> pairs_;
    mutable QVector<toolbarlayout::LineSeparator> lineSeparators_;
    int floatRightX_ = 0;
};

class TToolbar : public TCustomToolbar {
    Q_OBJECT
public:
    explicit TToolbar(QWidget* parent = nullptr);
};

// A gap between groups of a toolbar's controls, with an etched line unless blank.
class TToolbarSep : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(bool Blank READ Blank WRITE SetBlank)
    Q_PROPERTY(int SizeHorz READ SizeHorz WRITE SetSizeHorz)
    Q_PROPERTY(int SizeVert READ SizeVert WRITE SetSizeVert)
public:
    explicit TToolbarSep(QWidget* parent = nullptr);
    bool Blank() const { return blank_; }
    void SetBlank(bool on);
    int SizeHorz() const { return sizeHorz_; }
    void SetSizeHorz(int v);
    int SizeVert() const { return sizeVert_; }
    void SetSizeVert(int v);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void relayout();
    bool blank_ = false;
    int sizeHorz_ = 6, sizeVert_ = 6;
};
