// Decorative controls of the main window: the wallpapered panel, the hover
// label, the status bar's rich-text label and the painted title bar.
#pragma once

#include "platform/components.h"
#include "platform/stdctrls.h"
#include "platform/types.h"

#include <QJsonArray>
#include <QWidget>

class QTextDocument;

// A panel with bevels and a tiled wallpaper picture.
class TAdvancedPanel : public TPanel {
    Q_OBJECT
    Q_PROPERTY(QPixmap Wallpaper READ WallpaperPixmap WRITE SetWallpaper)
    Q_PROPERTY(bool Tile MEMBER tile_)
public:
    QPixmap WallpaperPixmap() const { return wallpaper_; }
    void SetWallpaper(const QPixmap& p) { wallpaper_ = p; }
    explicit TAdvancedPanel(QWidget* parent = nullptr) : TPanel(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap wallpaper_;
    bool tile_ = true;
};

// A label whose font colour changes while the pointer is over it.
class TMFLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(FontSpec Font READ Font WRITE SetFont)
    Q_PROPERTY(uint HoverColor MEMBER hoverColor_)
    Q_PROPERTY(bool Transparent MEMBER transparent_)
    Q_PROPERTY(bool Centered MEMBER centered_)
public:
    explicit TMFLabel(QWidget* parent = nullptr);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) { caption_ = c; update(); }
    FontSpec Font() const { return font_; }
    void SetFont(const FontSpec& f);
    bool IsHot() const { return hot_; }

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
    FontSpec font_;
    uint hoverColor_ = clRed;
    bool transparent_ = true, centered_ = true, hot_ = false;
};

// A small label that shows an RTF document.
class TRTFLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString RichText READ RichText WRITE SetRichText)
    Q_PROPERTY(bool Transparent MEMBER transparent_)
public:
    explicit TRTFLabel(QWidget* parent = nullptr);
    ~TRTFLabel() override;
    QString RichText() const { return rtf_; }
    void SetRichText(const QString& rtf);
    QString PlainText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString rtf_;
    QTextDocument* doc_;
    bool transparent_ = true;
};

// The painted title bar: coloured text pieces over a gradient. For now the
// pieces' text becomes the window title of the frame the desktop draws.
class TGradientCaption : public QObject, public LoadedNotify {
    Q_OBJECT
    Q_PROPERTY(uint StartColor MEMBER startColor_)
    Q_PROPERTY(bool GradientInactive MEMBER gradientInactive_)
    Q_PROPERTY(QJsonArray Captions READ Captions WRITE SetCaptions)
public:
    explicit TGradientCaption(QObject* parent = nullptr) : QObject(parent) {}
    QJsonArray Captions() const { return captions_; }
    void SetCaptions(const QJsonArray& c) { captions_ = c; }
    QString Text() const;
    void Loaded() override;

private:
    uint startColor_ = clBlack;
    bool gradientInactive_ = false;
    QJsonArray captions_;
};

void registerDecorativeControls();
