// Dock areas on a window's edges and the tool windows that live in them.
#pragma once

#include "platform/stdctrls.h"

#include <QWidget>

class TDock : public QWidget {
    Q_OBJECT
public:
    enum TDockPosition { dpTop, dpBottom, dpLeft, dpRight };
    Q_ENUM(TDockPosition)
    Q_PROPERTY(TDockPosition Position READ Position WRITE SetPosition)

    explicit TDock(QWidget* parent = nullptr);
    TDockPosition Position() const { return position_; }
    void SetPosition(TDockPosition p);

private:
    TDockPosition position_ = dpTop;
};

// A tool window docked in a dock area. For now a plain container with a
// 2-pixel border around its client controls; dragging and floating come later.
class TToolWindow : public QWidget {
    Q_OBJECT
public:
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool CloseButton MEMBER closeButton_)
    Q_PROPERTY(QStringList DockableTo MEMBER dockableTo_)
    Q_PROPERTY(bool FullSize MEMBER fullSize_)
    Q_PROPERTY(int MinClientWidth MEMBER minClientWidth_)
    Q_PROPERTY(int MinClientHeight MEMBER minClientHeight_)
    Q_PROPERTY(int ClientAreaWidth MEMBER clientWidth_)
    Q_PROPERTY(int ClientAreaHeight MEMBER clientHeight_)

    explicit TToolWindow(QWidget* parent = nullptr);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) { caption_ = c; setWindowTitle(c); }

private:
    QString caption_;
    bool closeButton_ = true, fullSize_ = false;
    QStringList dockableTo_;
    int minClientWidth_ = 0, minClientHeight_ = 0, clientWidth_ = 0, clientHeight_ = 0;
};

void registerDockingComponents();
