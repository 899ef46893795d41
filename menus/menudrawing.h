// How a decorated popup lays out and paints its rows and its title band into
// an off-screen image. The popup window (decopopupform) shows the image; the
// menu bar's drop-downs and the system menu use the same drawing.
#pragma once

#include "menus/menuoptions.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>

class QPainter;
class TMenuItem;

// One row of a popup, read from a visible menu item.
struct MenuEntry {
    QPointer<TMenuItem> item;
    QString name;
    QString text; // caption, and after a TAB the shortcut text
    bool separator = false, checked = false, isDefault = false, enabled = true, radio = false;
    bool hasSubmenu = false;
    QPixmap checkedPicture, uncheckedPicture;

    QString caption() const { return text.section(QLatin1Char('\t'), 0, 0); }
    QString shortcut() const { return text.section(QLatin1Char('\t'), 1); }
    bool placeholder() const { return caption().startsWith(QLatin1String("::")); }
};

// The rows for the visible children of `root` (a menu or a menu item).
QList<MenuEntry> menuEntries(const QObject* root);
QList<TMenuItem*> visibleChildren(const QObject* root);

// The bitmap resource "MNU_" + the letters of `text` (upper-cased; everything
// else dropped); null when there is none.
QPixmap pictureByName(const QString& text);
QString pictureResourceName(const QString& text);
// The shared check mark and radio dot pictures.
QPixmap checkMarkPicture();
QPixmap radioItemPicture();
// The 8×8 checker pattern of checked rows, in the current system colours.
QBrush checkerBrush();

// A 16×16 picture with its lower-left pixel's colour left out.
void drawTransparentPicture(QPainter& p, int x, int y, const QPixmap& picture);
// Only the dark pixels of a 16×16 picture, embossed (light one pixel down-right, then shadow).
void drawEmbossedPicture(QPainter& p, int x, int y, const QPixmap& picture);

// Where the band text starts in a band of `band` size, for text T wide and
// `textHeight` high and a band picture B high (0: none).
QPoint titleTextOrigin(const TTitle& title, const QSize& band, int T, int textHeight, int B);
// The title band into `image` (the band's rectangle is taken from the image's size).
void drawTitleBand(QImage& image, const TTitle& title);

class MenuLayout {
public:
    MenuLayout(const TBaseOptions& options, const QFont& font, QList<MenuEntry> entries, bool firstLevel);

    // Measures the content; the window and its image are Size() big.
    int ContentWidth() const { return contentWidth_; }
    int ContentHeight() const { return contentHeight_; }
    QSize Size() const;
    int CaptionWidth() const { return captionWidth_; }
    int Count() const { return int(entries_.size()); }
    const MenuEntry& Entry(int row) const { return entries_[row]; }
    const QList<MenuEntry>& Entries() const { return entries_; }
    const TBaseOptions& Options() const { return options_; }
    int RowHeight(int row) const;
    // The row under a point in window coordinates, or -1. Hits count from the
    // top of the window without its 3-pixel border.
    int ItemAt(const QPoint& point) const;
    // The top of row `row` as it is drawn.
    int RowTop(int row) const;
    bool BandShown() const { return options_.Title.Visible; }
    // A visible band takes its width from the rows in submenus too, so that
    // it never covers their captions.
    bool BandMakesRoom() const { return options_.Title.Visible; }
    bool FirstLevel() const { return firstLevel_; }

    // The whole image, or only the given rows.
    void PaintAll(QImage& image, int selected, bool keyboardSelection) const;
    void PaintRows(QImage& image, const QList<int>& rows, int selected, bool keyboardSelection) const;

private:
    void paintRow(QPainter& p, int row, int y, int width, bool selected, bool keyboardSelection) const;
    int leftOffset() const;
    int rightLimit(int width) const;

    TBaseOptions options_;
    QFont font_;
    QList<MenuEntry> entries_;
    bool firstLevel_;
    int captionWidth_ = 0, shortcutWidth_ = 0, contentWidth_ = 0, contentHeight_ = 0;
};
